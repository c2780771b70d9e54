// Start-up: the application title, the window's creation and caption, the
// command line run by the first show, and the current directory set by
// activation. Also the message boxes every message goes through.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "engine/char_tables.h"
#include "ui/file_browser.h"
#include "ui/main_window.h"
#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;
using Lines = std::vector<std::u16string>;

// The tests start the main window in a scratch folder and check what it left behind: the messages
// a recorder collected, the files on disk, the editor's lines and the window's state. startUpOrder
// keeps creation and first show apart, while commandLine runs one body over a table of argument
// lists. The message box tests need no window and build the boxes directly. The declarations here
// let the table columns hold these types, which QFETCH then reads back by name. A window test
// makes its own fixture, so only the application title and the current directory outlive a test.
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(zelt::TMessageKind)

namespace {

const QString kNoIni = QStringLiteral("Cannot open ZELT.INI file. Proceeding with defaults only.");

// «Καλημέρα» in Windows-1253, then in UTF-8 with LF.
const QByteArray kGreek1253("\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1\r\n");
const QByteArray kGreekUtf8 = QStringLiteral("Καλημέρα\n").toUtf8();

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other slots. The title belongs to the application, so the
  // later checks for "Tonaria" depend on it.
  void initTestCase() { SetApplicationTitle(); }

  void startUpOrder() {
    // The source has to exist before the first show, because that is when the command line reads
    // it.
    TWindowFixture w;
    w.Dir.Write("in.txt", kGreek1253);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Tonaria"));

    // Creation: caption, tables and schemes; the missing scheme file is
    // reported now, the command line not yet.
    QVERIFY(w.Start({.Schemes = false, .Arguments = {"in.txt", "out.txt", "1"}, .Show = false}));
    QCOMPARE(w.Window->windowTitle(), QStringLiteral("ZELT v3.00 © 2026 The ZELT developers"));
    QVERIFY(w.Window->windowTitle().startsWith("ZELT v3.00 "));
    QCOMPARE(w.Recorder->Records, QStringList{Msg(kNoIni)});
    QVERIFY(!w.Window->State().CmdLineMode);
    // With no scheme file found, both directions must hold the built-in tables.
    QCOMPARE(TConverter(TDirection::ToGreeklish).Table(), BuildDefaultToGreeklish());
    QCOMPARE(TConverter(TDirection::ToGreek).Table(), BuildDefaultToGreek());
    // Read gives an empty optional for a file that is not there, which proves that creation alone
    // converts nothing.
    QVERIFY(!w.Dir.Read("out.txt"));

    // The first show runs the command line, once.
    QVERIFY(w.ShowActive());
    QCOMPARE(w.Recorder->Records,
             (QStringList{Msg(kNoIni), Msg(QStringLiteral("out.txt succesfully created!"))}));
    QVERIFY(w.Window->State().CmdLineMode);
    // Καλημέρα becomes Kalhmera letter for letter: η gives h, the accented έ gives a plain e, and
    // the CR LF is kept.
    QCOMPARE(w.Dir.Read("out.txt"), std::optional<QByteArray>("Kalhmera\r\n"));
    // A second run would add another "created" message, so a count still at two shows that the
    // command line ran only once.
    w.Window->hide();
    w.Window->show();
    QCOMPARE(w.Recorder->Records.size(), 2);

    // The window stays open with the converted text.
    QCOMPARE(w.Editor()->Lines().Lines, Lines{u"Kalhmera"});
  }

  void activationSetsTheCurrentDirectory() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    const QString shown = w.Folders()->Directory();
    QCOMPARE(shown, w.Dir.Path());

    // This moves the process away from the window's folder; otherwise the last check would hold
    // without any activation.
    TWorkDir elsewhere;  // changes the current directory
    QCOMPARE(QDir::currentPath(), elsewhere.Path());
    // Another window has to take the activation first, since a window that is already active gets
    // no new activation. Both waits are needed because the window system delivers the change
    // through later events.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w.Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.Window.get()));
    QCOMPARE(QDir::currentPath(), w.Dir.Path());
  }

  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("source");  // in.txt; empty: no such file
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<std::optional<QByteArray>>("target");  // out.txt afterwards
    QTest::addColumn<Lines>("editor");
    QTest::addColumn<bool>("cmdLineMode");

    // These are the same bytes that commandLine() writes to out.txt before the start, so a row
    // that expects them proves the target was left alone. Change both together.
    const QByteArray old("old target\r\n");
    const QString done = QStringLiteral("out.txt succesfully created!");
    // The message quotes the argument as it was typed, so "1 " keeps its space.
    const auto typeError = [](const QString& type) {
      return Msg(QStringLiteral("Error in command line. \"%1\" should be a 1 or 2").arg(type));
    };
    const QStringList none;

    QTest::newRow("type 1: Greek to Greeklish, the target replaced without a question")
        << QStringList{"in.txt", "out.txt", "1"} << kGreek1253 << QStringList{Msg(done)}
        << std::optional<QByteArray>("Kalhmera\r\n") << Lines{u"Kalhmera"} << true;
    // "01" counts as type 1. The lone LF must not turn into CR LF, and the accent of ά is dropped.
    QTest::newRow("type 1 on a UTF-8 file keeps its encoding and line end")
        << QStringList{"in.txt", "out.txt", "01"} << QByteArray("Θάλασσα\n")
        << QStringList{Msg(done)} << std::optional<QByteArray>("Ualassa\n") << Lines{u"Ualassa"}
        << true;
    // The two forms of sigma are the point here: s before the comma or the full stop becomes ς,
    // while the s that opens "sas" becomes σ.
    QTest::newRow("type 2: Greeklish to Greek with the built-in table")
        << QStringList{"in.txt", "out.txt", "2"} << QByteArray("as, sas.\r\n")
        << QStringList{Msg(done)} << std::optional<QByteArray>("ας, σας.\r\n") << Lines{u"ας, σας."}
        << true;
    QTest::newRow("type $2 reads as 2")
        << QStringList{"in.txt", "out.txt", "$2"} << QByteArray("kalhmera\r\n")
        << QStringList{Msg(done)} << std::optional<QByteArray>("καλημερα\r\n") << Lines{u"καλημερα"}
        << true;
    // The type is judged apart from the load: the editor shows the Greek text and the command line
    // mode is on, yet the target keeps its old bytes.
    QTest::newRow("type 3: the file is loaded, nothing converted or written")
        << QStringList{"in.txt", "out.txt", "3"} << kGreek1253 << QStringList{typeError("3")}
        << std::optional<QByteArray>(old) << Lines{u"Καλημέρα"} << true;
    QTest::newRow("type x reads as 0")
        << QStringList{"in.txt", "out.txt", "x"} << kGreek1253 << QStringList{typeError("x")}
        << std::optional<QByteArray>(old) << Lines{u"Καλημέρα"} << true;
    QTest::newRow("type with a trailing space reads as 0")
        << QStringList{"in.txt", "out.txt", "1 "} << kGreek1253 << QStringList{typeError("1 ")}
        << std::optional<QByteArray>(old) << Lines{u"Καλημέρα"} << true;
    QTest::newRow("a missing source converts and writes nothing")
        << QStringList{"in.txt", "out.txt", "1"} << QByteArray()
        << QStringList{Msg("File in.txt does not Exist!")} << std::optional<QByteArray>(old)
        << Lines{} << true;
    // A failed load does not stop the check of the type, and its message comes first.
    QTest::newRow("a missing source and a wrong type: both reported")
        << QStringList{"in.txt", "out.txt", "7"} << QByteArray()
        << QStringList{Msg("File in.txt does not Exist!"), typeError("7")}
        << std::optional<QByteArray>(old) << Lines{} << true;
    // With a wrong number of arguments not even the source is loaded: in.txt exists here, but the
    // editor stays empty and the mode stays off.
    QTest::newRow("two arguments") << QStringList{"in.txt", "out.txt"} << kGreek1253
                                   << QStringList{Msg("Syntax error. See Help")}
                                   << std::optional<QByteArray>(old) << Lines{} << false;
    QTest::newRow("four arguments") << QStringList{"in.txt", "out.txt", "1", "1"} << kGreek1253
                                    << QStringList{Msg("Syntax error. See Help")}
                                    << std::optional<QByteArray>(old) << Lines{} << false;
    QTest::newRow("no arguments") << QStringList{} << kGreek1253 << none
                                  << std::optional<QByteArray>(old) << Lines{} << false;
  }

  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, messages);
    QFETCH(std::optional<QByteArray>, target);
    QFETCH(Lines, editor);
    QFETCH(bool, cmdLineMode);

    TWindowFixture w;
    if (!source.isEmpty()) w.Dir.Write("in.txt", source);
    w.Dir.Write("out.txt", "old target\r\n");
    // The fixture's default start includes the first show, so the command line has already run
    // when this returns.
    QVERIFY(w.Start({.Arguments = arguments}));
    // The lists are compared whole, so an extra message or a changed order fails as well.
    QCOMPARE(w.Recorder->Records, messages);
    QCOMPARE(w.Dir.Read("out.txt"), target);
    QCOMPARE(w.Editor()->Lines().Lines, editor);
    QCOMPARE(w.Window->State().CmdLineMode, cmdLineMode);
  }

  void messageBoxes_data() {
    QTest::addColumn<TMessageKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("plain message")
        << TMessageKind::Plain << "Tonaria" << QMessageBox::NoIcon << QStringList{"OK"};
    QTest::newRow("warning question")
        << TMessageKind::Warning << "Warning" << QMessageBox::Warning << QStringList{"&Yes", "&No"};
    QTest::newRow("confirmation question") << TMessageKind::Confirmation << "Confirm"
                                           << QMessageBox::Question << QStringList{"&Yes", "&No"};
  }

  // Enter answers with the first button, Esc and the close box with the last.
  void messageBoxes() {
    QFETCH(TMessageKind, kind);
    QFETCH(QString, caption);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QStringList, buttons);

    const auto box = MakeMessageBox(kind, "text", nullptr);
    QCOMPARE(box->windowTitle(), caption);
    QCOMPARE(box->text(), QStringLiteral("text"));
    QCOMPARE(box->icon(), icon);
    QStringList shown;
    for (QAbstractButton* b : box->buttons()) shown << b->text();
    // The order in which Qt returns the buttons is not relied on, so they are sorted into the
    // row's order. A text the row lacks has index -1 and sorts to the front, where the comparison
    // still catches it.
    std::sort(shown.begin(), shown.end(), [&](const QString& a, const QString& b) {
      return buttons.indexOf(a) < buttons.indexOf(b);
    });
    QCOMPARE(shown, buttons);
    QCOMPARE(box->defaultButton()->text(), buttons.front());
    QCOMPARE(box->escapeButton()->text(), buttons.back());

    const struct {
      std::function<void(QMessageBox&)> answer;
      QString button;
    } ways[] = {
        {[](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, buttons.front()},
        {[](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, buttons.back()},
        {[](QMessageBox& b) { b.close(); }, buttons.back()},
    };
    // Each way of answering gets a fresh box, because an answered one is closed and remembers its
    // clicked button.
    for (const auto& way : ways) {
      const auto shownBox = MakeMessageBox(kind, "text", nullptr);
      // show() returns at once, whereas exec() would block here before the answer could be sent.
      shownBox->show();
      QVERIFY(QTest::qWaitForWindowExposed(shownBox.get()));
      way.answer(*shownBox);
      // clickedButton() is null while nothing has been chosen, so this check must precede the use
      // of its text.
      QVERIFY(shownBox->clickedButton());
      QCOMPARE(shownBox->clickedButton()->text(), way.button);
    }
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
