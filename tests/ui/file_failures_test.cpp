// File failures met through the window: each gives its message, and no
// existing file loses a byte.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>

#include "ui/memo.h"
#include "window_fixture.h"

namespace zelt::test {

// Provokes file-system failures behind a running window and then compares what the recorder took
// down with what is left on disk and in the editor. Setup writes the files through the fixture's
// directory, starts the window and fills the editor; the recorded messages are cleared just before
// the action under test, so that those of the setup do not count. Saving goes the user's way,
// through the name box and the button, while loading calls the list's double-click handler.
class FileFailuresTest : public QObject {
  Q_OBJECT

  static std::vector<std::u16string> EditorLines(const TWindowFixture& w) {
    return w.Editor()->Lines().Lines;
  }

  // Saves the editor under `name` with the save button, answering Yes.
  static void Save(const TWindowFixture& w, const QString& name) {
    // The answer has to be waiting before the click, because the question about replacing comes up
    // while click() runs. Targets that raise no question leave it unused.
    w.Recorder->Answers = {true};
    w.NewName()->setText(name);
    w.SaveButton()->click();
  }

 private slots:
  void sourceRemovedBetweenListingAndLoading() {
    TWindowFixture w;
    w.Dir.Write("x.txt", "x\r\n");
    QVERIFY(w.Start({.Schemes = false}));
    w.Window->New1Click();
    // This text shows at the end that a failed load leaves the editor as it was.
    w.Editor()->setPlainText("kept");
    auto* list = w.Files();
    QTRY_VERIFY(!list->findItems("x.txt", Qt::MatchExactly).isEmpty());
    list->setCurrentItem(list->findItems("x.txt", Qt::MatchExactly).front());
    QCOMPARE(w.NameBox()->text(), QStringLiteral("x.txt"));
    // Removed after its row is selected, so the double click acts on a listing that is out of
    // date.
    QVERIFY(QFile::remove(w.Dir.PathOf("x.txt")));
    w.Recorder->Records.clear();
    w.Window->FileListBox1DblClick();
    QCOMPARE(w.Recorder->Records, QStringList{Msg("File x.txt does not Exist!")});
    QCOMPARE(EditorLines(w), std::vector<std::u16string>{u"kept"});
  }

  void savingFailures_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("a directory counts as no file")
        << "sub" << QStringList{Msg("Cannot create sub")};
    QTest::newRow("a missing directory")
        << "nodir/new.txt" << QStringList{Msg("Cannot create nodir/new.txt")};
    // /proc takes no new files even from root, so this row fails for whichever user runs the
    // tests.
    QTest::newRow("a directory nothing can be created in")
        << "/proc/zelt-new.txt" << QStringList{Msg("Cannot create /proc/zelt-new.txt")};
    // The save goes through the link: link.txt stays a link and real.txt ends up holding "new" and
    // a line end.
    QTest::newRow("a symbolic link: asked, and the file it names replaced")
        << "link.txt"
        << QStringList{Warn("link.txt already exists! Replace it?"),
                       Msg("link.txt succesfully created!")};
  }

  void savingFailures() {
    QFETCH(QString, target);
    QFETCH(QStringList, messages);
    TWindowFixture w;
    w.Dir.Write("real.txt", "real\r\n");
    w.Dir.MakeDir("sub");
    QVERIFY(QFile::link("real.txt", w.Dir.PathOf("link.txt")));
    QVERIFY(w.Start({.Schemes = false}));
    w.Editor()->setPlainText("new");
    w.Recorder->Records.clear();
    Save(w, target);
    QCOMPARE(w.Recorder->Records, messages);
    QCOMPARE(QFileInfo(w.Dir.PathOf("link.txt")).isSymLink(), true);
    QCOMPARE(w.Dir.Read("real.txt"),
             std::optional<QByteArray>(target == "link.txt" ? "new\r\n" : "real\r\n"));
    QVERIFY(QDir(w.Dir.PathOf("sub")).isEmpty());
    // The full listing, hidden entries included, would also show a temporary file left behind.
    QCOMPARE(QDir(w.Dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"link.txt", "real.txt", "sub"}));
  }

  void fullDiskKeepsTheOldFile() {
    TWindowFixture w;
    QByteArray old;
    for (int i = 0; i < 100'000; ++i) old.append(static_cast<char>('a' + i % 26));
    w.Dir.Write("precious.txt", old);
    QVERIFY(w.Start({.Schemes = false}));
    std::vector<std::u16string> lines(20'000, u"a line to fill the disk with");
    w.Editor()->SetLines(lines, true);
    w.Recorder->Records.clear();

    // A lowered file-size limit stands in for a full disk; only the soft
    // limit is lowered, so it can be put back.
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process; ignored, it lets the write past the limit
    // fail with an error.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit low = saved;
    // 65,536 bytes, while the text needs about 600,000: 20,000 lines of 28 characters and a
    // two-byte line end.
    low.rlim_cur = 64 << 10;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &low), 0);
    // No check stands between this save and the restoring calls: a failed QCOMPARE returns at once
    // and would leave the low limit to later tests.
    Save(w, "precious.txt");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    QCOMPARE(w.Recorder->Records, (QStringList{Warn("precious.txt already exists! Replace it?"),
                                               Msg("Cannot write to file.")}));
    QVERIFY(w.Dir.Read("precious.txt") == old);
    QCOMPARE(QDir(w.Dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"precious.txt"});
    QCOMPARE(EditorLines(w).size(), lines.size());
  }
};

}  // namespace zelt::test

QTEST_MAIN(zelt::test::FileFailuresTest)
#include "file_failures_test.moc"
