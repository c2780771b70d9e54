// Dropping onto the editor: a file from the file manager loads as a double
// click in the file list loads one; text and web addresses stay the editor's.
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "ui/file_browser.h"
#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;
using Lines = std::vector<std::u16string>;

Q_DECLARE_METATYPE(Lines)

namespace {

const QString kWebPage = QStringLiteral("https://zelt.example.org/page.htm");

struct TDropOutcome {
  bool entered = false;  // the editor took the drag when it entered
  bool dropped = false;  // and the drop
  Qt::DropAction action = Qt::IgnoreAction;
};

// A drag that enters the editor and is dropped on it, as the file manager's
// drag ends. What the window does with a dropped file waits for Settle().
TDropOutcome Drop(TMemo* memo, const QMimeData& data, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* viewport = memo->viewport();
  const QPoint at = viewport->rect().center();
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &enter);
  QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &drop);
  return {enter.isAccepted(), drop.isAccepted(), drop.dropAction()};
}

void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// The work directory's files "a.txt", "b.txt" and "κείμενο 1.txt".
void WriteFiles(const TWorkDir& dir) {
  dir.Write("a.txt", "first\r\nsecond line\r\n");
  dir.Write("b.txt", "other");
  dir.Write(QStringLiteral("κείμενο 1.txt"), "\xE1\xE2\r\n");
}

}  // namespace

class DropTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  void dropFiles_data() {
    QTest::addColumn<QStringList>("dropped");  // names in the work directory, or web addresses
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("loaded");  // the name that is loaded
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<bool>("missing");  // "does not Exist!" and the editor kept

    QTest::newRow("one file") << QStringList{"a.txt"} << 0 << "a.txt"
                              << Lines{u"first", u"second line"} << false;
    QTest::newRow("several files: the first loads")
        << QStringList{"b.txt", "a.txt"} << 0 << "b.txt" << Lines{u"other"} << false;
    QTest::newRow("a web address, then a file: the file loads")
        << QStringList{kWebPage, "b.txt"} << 0 << "b.txt" << Lines{u"other"} << false;
    QTest::newRow("a name with a space and Greek letters")
        << QStringList{QStringLiteral("κείμενο 1.txt")} << 0 << QStringLiteral("κείμενο 1.txt")
        << Lines{u"αβ"} << false;
    QTest::newRow("Shift held, which asks for a move: still a copy")
        << QStringList{"a.txt"} << int(Qt::ShiftModifier) << "a.txt"
        << Lines{u"first", u"second line"} << false;
    QTest::newRow("a file that is gone")
        << QStringList{"gone.txt"} << 0 << "gone.txt" << Lines{u"kept"} << true;
  }

  void dropFiles() {
    QFETCH(QStringList, dropped);
    QFETCH(int, modifiers);
    QFETCH(QString, loaded);
    QFETCH(Lines, lines);
    QFETCH(bool, missing);
    TWindowFixture w;
    WriteFiles(w.Dir);
    QVERIFY(w.Start());
    w.Editor()->SetLines(Lines{u"kept"}, true);
    QList<QUrl> urls;
    for (const QString& name : dropped)
      urls << (name.startsWith("https:") ? QUrl(name) : QUrl::fromLocalFile(w.Dir.PathOf(name)));
    QMimeData data;
    data.setUrls(urls);

    const TDropOutcome outcome = Drop(w.Editor(), data, Qt::KeyboardModifiers(modifiers));
    QVERIFY(outcome.entered);
    QVERIFY(outcome.dropped);
    QCOMPARE(outcome.action, Qt::CopyAction);
    // Loading, and any message, wait until the drop is over.
    QCOMPARE(w.Window->State().CurrentFileName, std::string());

    Settle();
    const QString path = w.Dir.PathOf(loaded);
    QCOMPARE(w.Window->State().CurrentFileName, QFile::encodeName(path).toStdString());
    QCOMPARE(w.Editor()->Lines().Lines, lines);
    QCOMPARE(w.Recorder->Records,
             missing ? QStringList{Msg("File " + path + " does not Exist!")} : QStringList{});
    QCOMPARE(w.NewName()->text(), loaded);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));
    // The text shows from its start, as a double click in the list shows it.
    QCOMPARE(w.Editor()->textCursor().position(), 0);
  }

  // A file from another folder: the browser goes there and selects it, so
  // that saving writes back to the file that was loaded.
  void dropFromAnotherFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");  // chosen before the drop
    QTest::addColumn<QString>("filterAfter");
    QTest::newRow("a text file") << "c.txt"
                                 << "All Files (*.*)"
                                 << "All Files (*.*)";
    QTest::newRow("a file the filter hides: all files shown") << "notes.ini"
                                                              << "Text Files (*.txt)"
                                                              << "All Files (*.*)";
    QTest::newRow("a file the filter shows: the filter stays") << "c.txt"
                                                               << "Text Files (*.txt)"
                                                               << "Text Files (*.txt)";
  }

  void dropFromAnotherFolder() {
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, filterAfter);
    TWindowFixture w;
    WriteFiles(w.Dir);
    w.Dir.MakeDir("other");
    const QString other = w.Dir.PathOf("other");
    w.Dir.Write("other/" + name, "dropped\r\n");
    w.Dir.Write("other/another.txt", "x");
    QVERIFY(w.Start());
    w.FileTypes()->setCurrentIndex(w.FileTypes()->findText(filter));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other + "/" + name)});
    Drop(w.Editor(), data);
    Settle();

    QCOMPARE(w.Editor()->Lines().Lines, Lines{u"dropped"});
    QCOMPARE(w.Folders()->Directory(), other);
    QCOMPARE(QDir::currentPath(), other);
    QCOMPARE(w.FileTypes()->currentText(), filterAfter);
    QCOMPARE(w.Files()->selectedItems().size(), 1);
    QCOMPARE(w.Files()->selectedItems().front()->text(), name);
    QCOMPARE(w.NameBox()->text(), name);
    QCOMPARE(w.NewName()->text(), name);
    QCOMPARE(QApplication::focusWidget(), w.NewName());
    QVERIFY(w.Recorder->Records.isEmpty());

    // Saving writes back to the dropped file, after asking.
    w.Editor()->SetLines(Lines{u"changed"}, true);
    w.Recorder->Answers = {true};
    w.SaveButton()->click();
    QCOMPARE(w.Recorder->Records.size(), 2);
    QVERIFY(w.Recorder->Records[0].startsWith(Warn(name)));
    QCOMPARE(w.Dir.Read("other/" + name), std::optional<QByteArray>("changed\r\n"));
    QVERIFY(!w.Dir.Read(name));
  }

  // Dropped text goes into the editor where it is dropped; a web address is
  // not a file to load.
  void otherDrops() {
    TWindowFixture w;
    WriteFiles(w.Dir);
    QVERIFY(w.Start());

    QMimeData text;
    text.setText(QStringLiteral("dropped"));
    const TDropOutcome outcome = Drop(w.Editor(), text);
    QVERIFY(outcome.dropped);
    Settle();
    QCOMPARE(w.Editor()->Lines().Lines, Lines{u"dropped"});

    QMimeData web;
    web.setUrls({QUrl(kWebPage)});
    Drop(w.Editor(), web);
    Settle();
    QCOMPARE(w.Window->State().CurrentFileName, std::string());
    QCOMPARE(w.NewName()->text(), QString());
    QVERIFY(w.Recorder->Records.isEmpty());
  }
};

QTEST_MAIN(DropTest)
#include "drop_test.moc"
