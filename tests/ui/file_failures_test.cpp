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

class FileFailuresTest : public QObject {
  Q_OBJECT

  static std::vector<std::u16string> EditorLines(const TWindow& w) {
    return w.template operator()<TMemo>("Memo1")->Lines().Lines;
  }

  // Saves the editor under `name` with the save button, answering Yes.
  static void Save(const TWindow& w, const QString& name) {
    w.recorder->answers = {true};
    w.template operator()<QLineEdit>("Edit2")->setText(name);
    w.template operator()<QAbstractButton>("btnSave")->click();
  }

 private slots:
  void sourceRemovedBetweenListingAndLoading() {
    TWorkDir dir;
    dir.Write("x.txt", "x\r\n");
    TWindow w;
    QVERIFY(w.ShowActive());
    w.window->New1Click();
    w.template operator()<TMemo>("Memo1")->setPlainText("kept");
    auto* list = w.template operator()<QListWidget>("FileListBox1");
    QTRY_VERIFY(!list->findItems("x.txt", Qt::MatchExactly).isEmpty());
    list->setCurrentItem(list->findItems("x.txt", Qt::MatchExactly).front());
    QCOMPARE(w.template operator()<QLineEdit>("Edit1")->text(), QStringLiteral("x.txt"));
    QVERIFY(QFile::remove(dir.PathOf("x.txt")));
    w.recorder->records.clear();
    w.window->FileListBox1DblClick();
    QCOMPARE(w.recorder->records, QStringList{Msg("File x.txt does not Exist!")});
    QCOMPARE(EditorLines(w), std::vector<std::u16string>{u"kept"});
  }

  void savingFailures_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("a directory counts as no file")
        << "sub" << QStringList{Msg("Cannot create sub")};
    QTest::newRow("a missing directory")
        << "nodir/new.txt" << QStringList{Msg("Cannot create nodir/new.txt")};
    QTest::newRow("a directory nothing can be created in")
        << "/proc/zelt-new.txt" << QStringList{Msg("Cannot create /proc/zelt-new.txt")};
    QTest::newRow("a symbolic link: asked, and the file it names replaced")
        << "link.txt"
        << QStringList{Warn("link.txt already exists! Replace it?"),
                       Msg("link.txt succesfully created!")};
  }

  void savingFailures() {
    QFETCH(QString, target);
    QFETCH(QStringList, messages);
    TWorkDir dir;
    dir.Write("real.txt", "real\r\n");
    dir.MakeDir("sub");
    QVERIFY(QFile::link("real.txt", dir.PathOf("link.txt")));
    TWindow w;
    QVERIFY(w.ShowActive());
    w.template operator()<TMemo>("Memo1")->setPlainText("new");
    w.recorder->records.clear();
    Save(w, target);
    QCOMPARE(w.recorder->records, messages);
    QCOMPARE(QFileInfo(dir.PathOf("link.txt")).isSymLink(), true);
    QCOMPARE(dir.Read("real.txt"),
             std::optional<QByteArray>(target == "link.txt" ? "new\r\n" : "real\r\n"));
    QVERIFY(QDir(dir.PathOf("sub")).isEmpty());
    QCOMPARE(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"link.txt", "real.txt", "sub"}));
  }

  void fullDiskKeepsTheOldFile() {
    TWorkDir dir;
    QByteArray old;
    for (int i = 0; i < 100'000; ++i) old.append(static_cast<char>('a' + i % 26));
    dir.Write("precious.txt", old);
    TWindow w;
    QVERIFY(w.ShowActive());
    std::vector<std::u16string> lines(20'000, u"a line to fill the disk with");
    w.template operator()<TMemo>("Memo1")->SetLines(lines, true);
    w.recorder->records.clear();

    // A lowered file-size limit stands in for a full disk; only the soft
    // limit is lowered, so it can be put back.
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit low = saved;
    low.rlim_cur = 64 << 10;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &low), 0);
    Save(w, "precious.txt");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    QCOMPARE(w.recorder->records, (QStringList{Warn("precious.txt already exists! Replace it?"),
                                               Msg("Cannot write to file.")}));
    QVERIFY(dir.Read("precious.txt") == old);
    QCOMPARE(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"precious.txt"});
    QCOMPARE(EditorLines(w).size(), lines.size());
  }
};

}  // namespace zelt::test

QTEST_MAIN(zelt::test::FileFailuresTest)
#include "file_failures_test.moc"
