// The file list's commands driven through the window: renaming, concatenating
// (with the order of their checks, messages and questions, and the list read
// again afterwards) and the file-type filter.
#include <signal.h>
#include <sys/resource.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "ui/file_browser.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;

// Qt's meta-type system must know this type before the "target" column of concatenate_data() can
// carry it. The macro has to stand outside any namespace, hence its place above the anonymous one.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// Expected texts, compared word for word. The first three are bare and get wrapped in Msg() where
// they are used; kDeleteSources already carries its "confirm: " prefix and is compared with the
// recorder's entry as it stands.
const QString kNoName = QStringLiteral("You have not defined a New Name yet!");
const QString kLessThan2 = QStringLiteral("Less than 2 files selected!");
const QString kCannotRename = QStringLiteral("Cannot Rename File");
const QString kDeleteSources = QStringLiteral("confirm: Delete Source (Concatenated) files?");

// Walks the rows instead of asking for selectedItems(), so the names come in list order whatever
// the order of the clicks, and two snapshots can be compared directly.
QStringList Selected(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) names << list->item(i)->text();
  return names;
}

// Every entry under `root`, subdirectories included, by relative path.
QStringList Tree(const QString& root) {
  QStringList names;
  // Hidden entries are included so that a leftover dot file would fail the comparison too.
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) names << QDir(root).relativeFilePath(it.next());
  // The iterator promises no order, so the expected trees can only be compared after sorting. They
  // have to be written in the same order, for example "sub" before "sub/n.txt".
  names.sort();
  return names;
}

// The plain files among the top-level entries of `tree`, which is sorted.
QStringList RootFiles(const TWorkDir& dir, const QStringList& tree) {
  // A slash marks an entry of a subdirectory, and isFile() drops directories: {"b.txt", "n.txt",
  // "sub"} gives {"b.txt", "n.txt"}. The disk is asked at the time of the call, so a source that
  // was turned into a directory is left out as well.
  QStringList names;
  for (const QString& name : tree)
    if (!name.contains('/') && QFileInfo(dir.PathOf(name)).isFile()) names << name;
  return names;
}

// Clicks the entries named in `clicks`: the first alone, the others with Ctrl
// (which adds an entry, or takes it away again).
void Select(QListWidget* files, const QStringList& clicks) {
  for (qsizetype i = 0; i < clicks.size(); ++i) {
    const QList<QListWidgetItem*> found = files->findItems(clicks[i], Qt::MatchExactly);
    // Also guards found.front() below. A failure here returns only from this helper, so the
    // callers have to ask currentTestFailed() before they go on.
    QCOMPARE(found.size(), 1);
    // The click goes to the viewport because visualItemRect() gives viewport coordinates. Clicking
    // "a.txt", "b.txt", "b.txt" selects a, adds b and takes b away again, which leaves a selected
    // although b was clicked last.
    QTest::mouseClick(files->viewport(), Qt::LeftButton,
                      i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                      files->visualItemRect(found.front()).center());
  }
}

// Puts the focus on "Find", so that a move to "New Name" shows.
void FocusElsewhere(const TWindowFixture& w) {
  auto* find = w.FindBox();
  find->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), find);
}

// Gives an empty name when nothing has the focus, so that a comparison fails with a readable
// message instead of following a null pointer.
QString FocusName() {
  return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

}  // namespace

// Each test builds its own work directory and window, so rows share no state. The files are
// written before Start(), then entries are clicked, the command is run, and the outcome is read
// from the recorder, the disk and the widgets. The recorder keeps messages and questions in one
// list, which is how their relative order is checked. A slot ending in _data supplies the rows for
// the slot of the same name; its columns must match the QFETCH types exactly.
class FileCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  // ---- Rename ----

  void rename_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("tree");  // afterwards
    QTest::addColumn<bool>("renamed");
    // What a refused rename must leave on disk: the starting files, with nothing moved or
    // overwritten.
    const QStringList untouched{"a.txt", "b.txt", "sub"};
    const QStringList cannot{Msg(kCannotRename)};

    QTest::newRow("a plain rename") << QStringList{"a.txt"} << "n.txt" << QStringList{}
                                    << QStringList{"b.txt", "n.txt", "sub"} << true;
    QTest::newRow("a directory part moves the file")
        << QStringList{"a.txt"} << "sub/n.txt" << QStringList{}
        << QStringList{"b.txt", "sub", "sub/n.txt"} << true;
    // The name box follows the last click, so b.txt becomes n.txt and a.txt stays although it is
    // selected too.
    QTest::newRow("several selected: the one clicked last")
        << QStringList{"a.txt", "b.txt"} << "n.txt" << QStringList{}
        << QStringList{"a.txt", "n.txt", "sub"} << true;
    QTest::newRow("the new name exists")
        << QStringList{"a.txt"} << "b.txt" << cannot << untouched << false;
    QTest::newRow("the new name is a directory")
        << QStringList{"a.txt"} << "sub" << cannot << untouched << false;
    QTest::newRow("no new name") << QStringList{"a.txt"} << "" << cannot << untouched << false;
    QTest::newRow("nothing selected: the name box shows the mask")
        << QStringList{} << "n.txt" << cannot << untouched << false;
    // The second click on b.txt deselects it. a.txt is still selected, yet the command must refuse
    // and not fall back to it.
    QTest::newRow("the entry clicked last was deselected")
        << QStringList{"a.txt", "b.txt", "b.txt"} << "n.txt" << cannot << untouched << false;
  }

  void rename() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, newName);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, tree);
    QFETCH(bool, renamed);

    TWindowFixture w;
    w.Dir.Write("a.txt", "A");
    w.Dir.Write("b.txt", "B");
    w.Dir.MakeDir("sub");
    QVERIFY(w.Start({.Schemes = false}));
    w.Recorder->Records.clear();  // no scheme file here
    auto* files = w.Files();
    auto* edit1 = w.NameBox();
    auto* edit2 = w.NewName();
    Select(files, clicks);
    if (QTest::currentTestFailed()) return;
    const QStringList selected = Selected(files);
    const QString from = edit1->text();
    // Read before the rename, under the name the box shows. Comparing these bytes with the new
    // file afterwards proves that the right file moved: with a.txt and b.txt selected they are
    // "B", not "A".
    const std::optional<QByteArray> bytes = w.Dir.Read(from);
    edit2->setText(newName);
    FocusElsewhere(w);

    w.RenameButton()->click();
    QCOMPARE(w.Recorder->Records, messages);
    QCOMPARE(Tree(w.Dir.Path()), tree);
    // After a refusal the focus goes to "New Name", while the typed name, the selection and the
    // name box stay as they were, ready for another try.
    if (!renamed) {
      QCOMPARE(FocusName(), QStringLiteral("Edit2"));
      QCOMPARE(edit2->text(), newName);
      QCOMPARE(Selected(files), selected);
      QCOMPARE(edit1->text(), from);
      return;
    }
    QCOMPARE(w.Dir.Read(newName), bytes);
    // Success empties "New Name" and leaves the focus where FocusElsewhere() put it.
    QCOMPARE(edit2->text(), QString());
    QCOMPARE(FocusName(), QStringLiteral("Edit4"));
    // The list is read again: nothing is selected, so a second rename fails.
    QCOMPARE(Items(files), RootFiles(w.Dir, tree));
    QVERIFY(files->selectedItems().isEmpty());
    QCOMPARE(edit1->text(), QStringLiteral("*.*"));
    edit2->setText(QStringLiteral("again.txt"));
    w.RenameButton()->click();
    // Rows that rename expect no message from the first click, so this one must be the only
    // record.
    QCOMPARE(w.Recorder->Records, QStringList{Msg(kCannotRename)});
  }

  // ---- Concatenate ----

  void concatenate_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("newName");
    // Selected files that become directories before the command runs, so that
    // they cannot be read.
    QTest::addColumn<QStringList>("unreadable");
    // Replies for the questions, queued before the click. Rows that must stop before the question
    // leave the list empty.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("tree");  // afterwards
    // An empty optional means that no file can be read under the new name, either because nothing
    // is there or because it is a directory, as with "sub".
    QTest::addColumn<std::optional<QByteArray>>("target");
    QTest::addColumn<bool>("done");  // New Name emptied and the list read again

    const QStringList all{"a.txt",      "b.txt", "c.txt", "d.txt", "e.txt",
                          "exists.txt", "f.txt", "g.txt", "sub"};
    const QStringList none;
    const std::optional<QByteArray> noTarget;
    // Builds the expected tree from `all` and sorts it again to match Tree(). with({"t.txt"},
    // {"a.txt", "b.txt"}) drops the two sources and puts t.txt last, after "sub".
    const auto with = [&all](const QStringList& added, const QStringList& removed = {}) {
      QStringList names = all + added;
      for (const QString& name : removed) names.removeAll(name);
      names.sort();
      return names;
    };

    // The refusal rows fix the order of the checks: empty name, number of files, existing target,
    // then creating it. Where two conditions hold at once, the single expected message tells which
    // is tested first.
    QTest::newRow("no New Name") << QStringList{"a.txt", "b.txt"} << "" << none << QList<bool>{}
                                 << QStringList{Msg(kNoName)} << all << noTarget << false;
    QTest::newRow("no New Name and one file: the name is checked first")
        << QStringList{"a.txt"} << "" << none << QList<bool>{} << QStringList{Msg(kNoName)} << all
        << noTarget << false;
    QTest::newRow("one file") << QStringList{"a.txt"} << "t.txt" << none << QList<bool>{}
                              << QStringList{Msg(kLessThan2)} << all << noTarget << false;
    QTest::newRow("no file and New Name exists: the count is checked first")
        << QStringList{} << "exists.txt" << none << QList<bool>{} << QStringList{Msg(kLessThan2)}
        << all << std::optional<QByteArray>("old") << false;
    QTest::newRow("New Name exists")
        << QStringList{"a.txt", "b.txt"} << "exists.txt" << none << QList<bool>{}
        << QStringList{Msg("exists.txt already exists! Cannot continue.")} << all
        << std::optional<QByteArray>("old") << false;
    // A directory is not reported as already existing; the command gets as far as creating the
    // file and fails there.
    QTest::newRow("New Name is a directory")
        << QStringList{"a.txt", "b.txt"} << "sub" << none << QList<bool>{}
        << QStringList{Msg("Cannot create file sub")} << all << noTarget << false;
    QTest::newRow("New Name in a missing directory")
        << QStringList{"a.txt", "b.txt"} << "none/t.txt" << none << QList<bool>{}
        << QStringList{Msg("Cannot create file none/t.txt")} << all << noTarget << false;
    // b.txt is clicked first, but a.txt comes first in the target. a.txt holds "1\r\n2" and b.txt
    // holds "3", both without a final line end; one is added after each, so that 2 and 3 do not
    // run together.
    QTest::newRow("answer No: in list order, sources kept")
        << QStringList{"b.txt", "a.txt"} << "t.txt" << none << QList<bool>{false}
        << QStringList{kDeleteSources} << with({"t.txt"})
        << std::optional<QByteArray>("1\r\n2\r\n3\r\n") << true;
    QTest::newRow("answer Yes: sources deleted")
        << QStringList{"a.txt", "b.txt"} << "t.txt" << none << QList<bool>{true}
        << QStringList{kDeleteSources} << with({"t.txt"}, {"a.txt", "b.txt"})
        << std::optional<QByteArray>("1\r\n2\r\n3\r\n") << true;
    // Line ends are kept per source: "3" gets a CRLF, while "x\ny\n" is copied with its LFs, so
    // the target mixes both.
    QTest::newRow("an LF source keeps LF")
        << QStringList{"c.txt", "b.txt"} << "t.txt" << none << QList<bool>{false}
        << QStringList{kDeleteSources} << with({"t.txt"})
        << std::optional<QByteArray>("3\r\nx\ny\n") << true;
    // d.txt already ends in CRLF, so no second one is added. The target shows in the tree but not
    // in the file list, which covers only the top level.
    QTest::newRow("New Name in a subdirectory")
        << QStringList{"a.txt", "d.txt"} << "sub/t.txt" << none << QList<bool>{false}
        << QStringList{kDeleteSources} << with({"sub/t.txt"})
        << std::optional<QByteArray>("1\r\n2\r\n4\r\n") << true;
    // Only b.txt and c.txt were read, so only they are deleted on Yes. a.txt and d.txt remain in
    // the tree as the directories that replaced them.
    QTest::newRow("unreadable sources: named in list order, kept on Yes")
        << QStringList{"d.txt", "c.txt", "b.txt", "a.txt"} << "t.txt"
        << QStringList{"d.txt", "a.txt"} << QList<bool>{true}
        << QStringList{Msg("Cannot open file a.txt"), Msg("Cannot open file d.txt"), kDeleteSources}
        << with({"t.txt"}, {"b.txt", "c.txt"}) << std::optional<QByteArray>("3\r\nx\ny\n") << true;
    // e.txt is Windows-1253 α; f.txt UTF-8 β, which Windows-1253 has; g.txt UTF-8 ё.
    QTest::newRow("encodings differ: the first one's, when every character fits")
        << QStringList{"e.txt", "f.txt"} << "t.txt" << none << QList<bool>{false}
        << QStringList{Msg("The files were in different encodings; t.txt was written in "
                           "Windows-1253."),
                       kDeleteSources}
        << with({"t.txt"}) << std::optional<QByteArray>("\xE1\r\n\xE2\r\n") << true;
    // Windows-1253 has no ё, so the whole target becomes UTF-8 and the α of e.txt changes from E1
    // to CE B1. In the row above everything fits, and β goes the other way, from CE B2 to E2.
    QTest::newRow("encodings differ: UTF-8, when a character does not fit")
        << QStringList{"e.txt", "g.txt"} << "t.txt" << none << QList<bool>{false}
        << QStringList{Msg("The files were in different encodings; t.txt was written in UTF-8."),
                       kDeleteSources}
        << with({"t.txt"}) << std::optional<QByteArray>("\xCE\xB1\r\n\xD1\x91\r\n") << true;
  }

  void concatenate() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, newName);
    QFETCH(QStringList, unreadable);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, tree);
    QFETCH(std::optional<QByteArray>, target);
    QFETCH(bool, done);

    TWindowFixture w;
    w.Dir.Write("a.txt", "1\r\n2");
    w.Dir.Write("b.txt", "3");
    w.Dir.Write("c.txt", "x\ny\n");
    w.Dir.Write("d.txt", "4\r\n");
    w.Dir.Write("e.txt", "\xE1\r\n");
    w.Dir.Write("f.txt", "\xCE\xB2\r\n");
    w.Dir.Write("g.txt", "\xD1\x91\r\n");
    w.Dir.Write("exists.txt", "old");
    w.Dir.MakeDir("sub");
    QVERIFY(w.Start({.Schemes = false}));
    w.Recorder->Records.clear();  // no scheme file here
    w.Recorder->Answers.assign(answers.begin(), answers.end());
    auto* files = w.Files();
    auto* edit1 = w.NameBox();
    auto* edit2 = w.NewName();
    Select(files, clicks);
    if (QTest::currentTestFailed()) return;
    // Done after the window has started and the entries are clicked, so the list still shows and
    // selects names that can no longer be opened as files.
    for (const QString& name : unreadable) {
      QVERIFY(QFile::remove(w.Dir.PathOf(name)));
      w.Dir.MakeDir(name);
    }
    const QStringList selected = Selected(files);
    const QString nameBox = edit1->text();
    edit2->setText(newName);
    FocusElsewhere(w);

    w.ConcatButton()->click();
    QCOMPARE(w.Recorder->Records, messages);
    QCOMPARE(Tree(w.Dir.Path()), tree);
    // With an empty name the path would be the work directory itself, so there is no target to
    // read.
    if (!newName.isEmpty()) QCOMPARE(w.Dir.Read(newName), target);
    // The tree compares names only, so this confirms that the remaining sources are still readable
    // files.
    for (const QString name : {"a.txt", "b.txt", "c.txt", "d.txt"})
      if (tree.contains(name) && !unreadable.contains(name)) QVERIFY(w.Dir.Read(name));
    if (done) {
      QCOMPARE(edit2->text(), QString());
      QCOMPARE(FocusName(), QStringLiteral("Edit4"));
      QCOMPARE(Items(files), RootFiles(w.Dir, tree));
      QVERIFY(files->selectedItems().isEmpty());
      QCOMPARE(edit1->text(), QStringLiteral("*.*"));
    } else {
      // Every row that is not done expects a message, so front() is valid. Too few files is the
      // one refusal that leaves the focus alone, since the name is not what has to change.
      const bool focusesNewName = messages.front() != Msg(kLessThan2);
      QCOMPARE(FocusName(), focusesNewName ? QStringLiteral("Edit2") : QStringLiteral("Edit4"));
      QCOMPARE(edit2->text(), newName);
      QCOMPARE(Selected(files), selected);
      QCOMPARE(edit1->text(), nameBox);
    }
  }

  // A target that cannot be written whole is reported and removed, and the
  // sources are not offered for deletion. The disk "fills up" through a file
  // size limit.
  void concatenateOntoAFullDisk() {
    TWindowFixture w;
    // Each source fits under the limit of 1,000,000 bytes set below, but together they need at
    // least 1,200,000, so writing fails partway through the target.
    const QByteArray big(600'000, 'x');
    w.Dir.Write("a.txt", big);
    w.Dir.Write("b.txt", big);
    QVERIFY(w.Start({.Schemes = false}));
    w.Recorder->Records.clear();
    // A Yes is ready on purpose: if the question were asked after all, the sources could be
    // deleted and the checks below would fail.
    w.Recorder->Answers = {true};
    auto* files = w.Files();
    Select(files, {"a.txt", "b.txt"});
    if (QTest::currentTestFailed()) return;
    auto* edit2 = w.NewName();
    edit2->setText("t.txt");
    FocusElsewhere(w);

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The soft limit may not exceed the hard one, so the hard limit has to leave room for the
    // value used here.
    QVERIFY(saved.rlim_max == RLIM_INFINITY || saved.rlim_max > 1'000'000);
    // Only the soft limit is lowered. An unprivileged process could not raise the hard limit again
    // afterwards.
    const rlimit limited{1'000'000, saved.rlim_max};
    // By default this signal ends the process. When it is ignored, the write returns an error that
    // the command can report.
    const auto previous = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    w.ConcatButton()->click();
    // Limit and signal handling apply to the whole process, so both are restored before the
    // comparisons, any of which may return early.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    QCOMPARE(w.Recorder->Records,
             QStringList{Msg("Cannot write to file t.txt. The source files are kept.")});
    // The partly written t.txt must be gone.
    QCOMPARE(Tree(w.Dir.Path()), (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(w.Dir.Read("a.txt"), std::optional<QByteArray>(big));
    QCOMPARE(w.Dir.Read("b.txt"), std::optional<QByteArray>(big));
    // Name and selection stay for another try.
    QCOMPARE(FocusName(), QStringLiteral("Edit2"));
    QCOMPARE(edit2->text(), QStringLiteral("t.txt"));
    QCOMPARE(Selected(files), (QStringList{"a.txt", "b.txt"}));
  }

  // ---- File-type filter ----

  void filter_data() {
    QTest::addColumn<QString>("filter");
    // The text the name box shows while nothing is selected. It can hold more than the label says,
    // as "*.htm;*.html" does for the HTML filter.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("listedInSub");
    QTest::newRow("all files, also without a dot")
        << "All Files (*.*)"
        << "*.*" << QStringList{"a.txt", "B.TXT",  "c.htm",     "d.html",  "e.ini",
                                "f",     "g.text", "h.txt.bak", "ZELT.INI"}
        << QStringList{"inner.htm", "inner.txt"};
    // The mask must match the whole name, so g.text and h.txt.bak stay out, while B.TXT matches
    // despite its capitals.
    QTest::newRow("text files, regardless of case")
        << "Text Files (*.txt)"
        << "*.txt" << QStringList{"a.txt", "B.TXT"} << QStringList{"inner.txt"};
    QTest::newRow("HTML files, both endings")
        << "HTML Files (*.htm)"
        << "*.htm;*.html" << QStringList{"c.htm", "d.html"} << QStringList{"inner.htm"};
    QTest::newRow("INI files") << "INI Files (*.ini)"
                               << "*.ini" << QStringList{"e.ini", "ZELT.INI"} << QStringList{};
  }

  void filter() {
    QFETCH(QString, filter);
    QFETCH(QString, mask);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, listedInSub);
    TWindowFixture w;
    for (const char* name :
         {"a.txt", "B.TXT", "c.htm", "d.html", "e.ini", "f", "g.text", "h.txt.bak", "ZELT.INI"})
      w.Dir.Write(name, "x");
    // The directory's name matches the text mask, which shows that folders stay out of the file
    // list even when their names fit.
    w.Dir.MakeDir("sub.txt");
    w.Dir.Write("sub.txt/inner.txt", "x");
    w.Dir.Write("sub.txt/inner.htm", "x");
    QVERIFY(w.Start({.Schemes = false}));
    auto* files = w.Files();
    auto* edit1 = w.NameBox();
    auto* filters = w.FileTypes();
    // Start from another filter with a file selected, so that the choice
    // shows in the list and its selection.
    const bool ini = filter.startsWith("INI");
    // The starting filter must differ from the one under test, or choosing it would change
    // nothing. The INI row therefore starts from the text files, the others from the INI files.
    Choose(filters, ini ? "Text Files (*.txt)" : "INI Files (*.ini)");
    const QStringList before =
        ini ? QStringList{"a.txt", "B.TXT"} : QStringList{"e.ini", "ZELT.INI"};
    QCOMPARE(Items(files), before);
    // Gives the filter change a selection to clear and a file name in the box to replace with the
    // mask.
    Select(files, {files->item(0)->text()});
    if (QTest::currentTestFailed()) return;
    QCOMPARE(edit1->text(), files->item(0)->text());

    Choose(filters, filter);
    QCOMPARE(Items(files), listed);
    QVERIFY(files->selectedItems().isEmpty());
    QCOMPARE(edit1->text(), mask);

    // The filter stays when the directory changes.
    auto* dirs = w.Folders();
    // Making the folder current and pressing Return opens it as a user would. With the text filter
    // the list must then show inner.txt but not inner.htm.
    dirs->setCurrentItem(dirs->ItemFor(w.Dir.PathOf("sub.txt")));
    QTest::keyClick(dirs, Qt::Key_Return);
    QCOMPARE(Items(files), listedInSub);
    QCOMPARE(filters->currentText(), filter);
  }
};

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
