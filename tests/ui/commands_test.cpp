// The window's commands driven through its controls: conversions, loading,
// saving, New, the clipboard commands, "Reload INI", the encoding and line
// end shown and chosen, undo, the font command and the file browser.
#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

#include "ui/file_browser.h"
#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;
using Lines = std::vector<std::u16string>;

// QFETCH and addColumn carry their values in a QVariant, which needs the type declared as a
// metatype. The macro specialises a Qt template, so it has to stand at global scope and before the
// first table that uses the type.
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// Records are compared as whole strings, so this must match the window's text to the last
// character.
const QString kSelectScheme = QStringLiteral("Select a conversion scheme in the list first.");
// Expected when "Reload INI" finds no scheme file in the current directory.
const QString kNoIni = QStringLiteral("Cannot open ZELT.INI file. Proceeding with defaults only.");

// The rectangle is in the viewport's coordinates, so the point must go to a mouse event sent to
// list->viewport(), not to the list itself.
QPoint ItemCentre(QListWidget* list, int row) {
  return list->visualItemRect(list->item(row)).center();
}

// `count` lines of `width` Greek letters, numbered, in UTF-8 with CR LF.
QByteArray LongText(int count, int width) {
  QByteArray text;
  for (int i = 0; i < count; ++i) {
    QString line = QString::number(i) + QLatin1Char(' ');
    while (line.size() < width) line += QStringLiteral("καλημέρα ");
    text += line.left(width).toUtf8() + "\r\n";
  }
  return text;
}

// A double click as the mouse makes it: a click, then the second press.
void DoubleClick(QWidget* viewport, QPoint at) {
  // The first click already selects the row and so puts its name in the name box; the double click
  // then loads what that box names.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

}  // namespace

// Each test builds its own TWindowFixture, with a private directory, a window and a recorder that
// collects the messages shown and supplies the answers to questions. Files are written before
// Start, so that the lists show them from the beginning; then the controls are worked by mouse,
// key or direct call. Results are read back from the editor, the boxes, the recorder and the
// directory. Methods ending in _data fill the table of the test with the same name, which runs
// once per row.
class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the first test, so every window here is created with the title
  // already set.
  void initTestCase() { SetApplicationTitle(); }

  // ---- Conversions ----

  void conversion_data() {
    // The useScheme and scheme columns are separate because the check box and the list selection
    // are independent: a row can have a scheme selected that is not in use, or ask for one with
    // none selected.
    QTest::addColumn<bool>("toGreek");
    QTest::addColumn<bool>("useScheme");
    QTest::addColumn<int>("scheme");  // row selected in ListBox1; -1: none
    QTest::addColumn<bool>("html");
    QTest::addColumn<Lines>("input");
    QTest::addColumn<Lines>("expected");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QStringList select{Msg(kSelectScheme)};

    // The built-in table goes letter by letter, θ to u and ή to h. The empty line in the middle
    // must come through as a line of its own.
    QTest::newRow("Greeklish, built-in; empty lines stay")
        << false << false << -1 << false << Lines{u"θάλασσα", u"", u"Καλή"}
        << Lines{u"ualassa", u"", u"Kalh"} << none;
    // Row 0 would give "thalassa"; the expected "ualassa" shows that the check box decides, not
    // the selection.
    QTest::newRow("Greeklish, built-in, a selected scheme is not used")
        << false << false << 0 << false << Lines{u"θάλασσα"} << Lines{u"ualassa"} << none;
    QTest::newRow("Greeklish, built-in, preserving HTML")
        << false << false << -1 << true << Lines{u"<b>Καλή</b>"} << Lines{u"<b>Kalh</b>"} << none;
    // An s with no letter after it becomes ς, here before the comma and the full stop, while the
    // others become σ. The built-in table has no letter pairs, so "th" gives τη and not θ.
    QTest::newRow("Greek, built-in, with final sigma")
        << true << false << -1 << false << Lines{u"as, sas.", u"thalassa"}
        << Lines{u"ας, σας.", u"τηαλασσα"} << none;
    // Without the HTML option a tag is plain text, so the b inside it becomes β as well.
    QTest::newRow("Greek, built-in, tags convert too")
        << true << false << -1 << false << Lines{u"<b>kalh</b>"} << Lines{u"<β>καλη</β>"} << none;
    QTest::newRow("Greek, built-in, preserving HTML")
        << true << false << -1 << true << Lines{u"<b>kalh</b>"} << Lines{u"<b>καλη</b>"} << none;
    // A scheme can give several letters for one, and the capital follows: θ becomes th and Θ
    // becomes Th.
    QTest::newRow("Greeklish, first scheme")
        << false << true << 0 << false << Lines{u"θάλασσα", u"Θέμα"} << Lines{u"thalassa", u"Thema"}
        << none;
    // Same input as for the first scheme, but θ is 8 here, so the result tells which of the two
    // was applied.
    QTest::newRow("Greeklish, second scheme")
        << false << true << 1 << false << Lines{u"θάλασσα"} << Lines{u"8alassa"} << none;
    QTest::newRow("Greeklish, scheme, preserving HTML")
        << false << true << 0 << true << Lines{u"θ <i>α</i>"} << Lines{u"th <i>a</i>"} << none;
    // The scheme reads the pair "th" as the single letter θ, where the built-in table above made
    // two letters of it.
    QTest::newRow("Greek, first scheme")
        << true << true << 0 << false << Lines{u"thalassa"} << Lines{u"θαλασσα"} << none;
    QTest::newRow("Greek, second scheme")
        << true << true << 1 << false << Lines{u"8alassa"} << Lines{u"θαλασσα"} << none;
    // Asking for a scheme with none selected changes nothing: the text stays as it was and one
    // message is shown.
    QTest::newRow("Greeklish, scheme, none selected")
        << false << true << -1 << false << Lines{u"θάλασσα"} << Lines{u"θάλασσα"} << select;
    QTest::newRow("Greek, scheme, none selected")
        << true << true << -1 << true << Lines{u"thalassa"} << Lines{u"thalassa"} << select;
  }

  void conversion() {
    QFETCH(bool, toGreek);
    QFETCH(bool, useScheme);
    QFETCH(int, scheme);
    QFETCH(bool, html);
    QFETCH(Lines, input);
    QFETCH(Lines, expected);
    QFETCH(QStringList, messages);

    TWindowFixture w;
    QVERIFY(w.Start());
    // The flag marks the last line as ended. The final check of this test reads it back, since a
    // conversion replaces the text and could lose it.
    w.Editor()->SetLines(input, true);
    w.UseScheme()->setChecked(useScheme);
    w.PreserveHtml()->setChecked(html);
    // With -1 the list is left as it starts, with nothing selected, which the "none selected" rows
    // depend on.
    if (scheme >= 0) w.Schemes()->setCurrentRow(scheme);
    (toGreek ? w.GreekButton() : w.GreeklishButton())->click();
    QCOMPARE(w.Editor()->Lines().Lines, expected);
    // Conversions that succeed are silent, so for them this list must be empty.
    QCOMPARE(w.Recorder->Records, messages);
    QVERIFY(w.Editor()->Lines().LastLineEnded);
  }

  // With no text there is nothing to convert, and no undo step may be left behind that would
  // appear to do nothing.
  void conversionOnAnEmptyEditor() {
    TWindowFixture w;
    QVERIFY(w.Start({.Show = false}));
    w.GreekButton()->click();
    QCOMPARE(w.Editor()->Lines().Lines, Lines{});
    QVERIFY(!w.Editor()->document()->isUndoAvailable());
  }

  // Loading leaves no undo history, so after one Ctrl+Z an exhausted history means that the
  // conversion of all three lines was a single step. Converting line by line without grouping
  // would fail here.
  void undoOfAConversion() {
    TWindowFixture w;
    w.Dir.Write("a.txt", "Καλή μέρα\r\n\r\nθάλασσα\r\n");
    QVERIFY(w.Start());
    auto* files = w.Files();
    DoubleClick(files->viewport(), ItemCentre(files, 0));
    const Lines loaded{u"Καλή μέρα", u"", u"θάλασσα"};
    QCOMPARE(w.Editor()->Lines().Lines, loaded);

    w.GreeklishButton()->click();
    QCOMPARE(w.Editor()->Lines().Lines, (Lines{u"Kalh mera", u"", u"ualassa"}));
    QTest::keyClick(w.Editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Editor()->Lines().Lines, loaded);
    QVERIFY2(!w.Editor()->document()->isUndoAvailable(), "the conversion was one step");
    // Ctrl+Shift+Z is redo and must bring back the whole conversion in one step too.
    QTest::keyClick(w.Editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.Editor()->Lines().Lines, (Lines{u"Kalh mera", u"", u"ualassa"}));
  }

  // ---- Schemes ----

  void reloadIni() {
    // Two directories hold a scheme file: the top one, which the test rewrites and then removes,
    // and "sub", which keeps the usual two schemes. The names in the list therefore tell which
    // file was read.
    TWindowFixture w;
    w.Dir.MakeDir("sub");
    w.Dir.Write("sub/ZELT.INI", TwoSchemes());
    QVERIFY(w.Start());
    auto* list = w.Schemes();
    QCOMPARE(Items(list), (QStringList{"Usual", "Visual"}));

    // Reloading leaves nothing selected: a scheme conversion then asks for one.
    list->setCurrentRow(1);
    // Keeps everything from "[1]" on and puts a new first header before it, so the first scheme is
    // renamed to "Other" and "Visual" stays.
    w.Dir.Write("ZELT.INI",
                QByteArray("[*]Other\r\n") + TwoSchemes().mid(TwoSchemes().indexOf("[1]")));
    w.ReloadIniButton()->click();
    QCOMPARE(Items(list), (QStringList{"Other", "Visual"}));
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(w.Recorder->Records.isEmpty());
    w.UseScheme()->setChecked(true);
    // One θ is enough: had the old selection survived the reload, the letter would have been
    // converted.
    w.Editor()->SetLines(Lines{u"θ"}, false);
    w.GreeklishButton()->click();
    QCOMPARE(w.Recorder->Records, QStringList{Msg(kSelectScheme)});
    QCOMPARE(w.Editor()->Lines().Lines, Lines{u"θ"});

    // A missing file is reported and leaves the list empty.
    QVERIFY(QFile::remove(w.Dir.PathOf("ZELT.INI")));
    // The recorder still holds the request to select a scheme; without this the next comparison
    // would see two messages.
    w.Recorder->Records.clear();
    w.ReloadIniButton()->click();
    QCOMPARE(w.Recorder->Records, QStringList{Msg(kNoIni)});
    QCOMPARE(list->count(), 0);

    // The file is read in the directory the directory list shows.
    auto* dirs = w.Folders();
    // Making an item current only moves the highlight. The directory changes with the Return key
    // that follows.
    dirs->setCurrentItem(dirs->ItemFor(w.Dir.PathOf("sub")));
    QTest::keyClick(dirs, Qt::Key_Return);
    w.ReloadIniButton()->click();
    QCOMPARE(Items(list), (QStringList{"Usual", "Visual"}));
  }

  // ---- Loading ----

  void loadByDoubleClick() {
    // Follows everything a load touches: the text, both name boxes, the focus, the stored file
    // name, the caret and the undo history.
    TWindowFixture w;
    w.Dir.Write("a.txt", "first\r\nsecond line\r\n");
    w.Dir.Write("b.txt", "other");
    QVERIFY(w.Start());
    auto* files = w.Files();
    // ZELT.INI was written by the fixture, and it comes last because the names are sorted without
    // regard to case.
    QCOMPARE(Items(files), (QStringList{"a.txt", "b.txt", "ZELT.INI"}));
    // Gives the load something to replace, so that the undo check below shows that this text
    // cannot be brought back.
    w.Editor()->SetLines(Lines{u"before"}, true);

    DoubleClick(files->viewport(), ItemCentre(files, 0));
    QCOMPARE(w.Editor()->Lines().Lines, (Lines{u"first", u"second line"}));
    QCOMPARE(w.NameBox()->text(), QStringLiteral("a.txt"));
    QCOMPARE(w.NewName()->text(), QStringLiteral("a.txt"));
    // Focus ends in the New Name box, ready for the name to save under.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));
    QCOMPARE(w.Window->State().CurrentFileName, std::string("a.txt"));
    // The caret is at the start of the text.
    QCOMPARE(w.Editor()->textCursor().position(), 0);
    QVERIFY(!w.Editor()->document()->isUndoAvailable());
    QVERIFY(w.Recorder->Records.isEmpty());
  }

  // A loaded text opens at its top-left corner, however many and however
  // long its lines, wherever the text before it was scrolled to.
  void aLoadedTextOpensAtItsTopLeft_data() {
    // One row overflows the editor in both directions and the other is far shorter than the text
    // before it, so the old scroll position would lie outside the new text.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::newRow("1,119 lines wider than the editor") << 1119 << 130;
    QTest::newRow("3 short lines") << 3 << 20;
  }

  void aLoadedTextOpensAtItsTopLeft() {
    QFETCH(int, count);
    QFETCH(int, width);
    TWindowFixture w;
    w.Dir.Write("a.txt", LongText(count, width));
    QVERIFY(w.Start());
    TMemo* memo = w.Editor();
    // 500 lines of 300 characters with the caret at the very end scroll the view both down and to
    // the right, the state that the load must reset.
    memo->SetLines(Lines(500, std::u16string(300, u'x')), false);
    memo->moveCursor(QTextCursor::End);
    // Guards the test itself: if the view had not moved sideways, the checks for 0 below would
    // prove nothing.
    QVERIFY(memo->horizontalScrollBar()->value() > 0);

    auto* files = w.Files();
    DoubleClick(files->viewport(), ItemCentre(files, 0));
    // The file ends in CR LF, and this must not show up as an extra empty line.
    QCOMPARE(memo->Lines().Lines.size(), std::size_t(count));
    QCOMPARE(memo->horizontalScrollBar()->value(), 0);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    // Asks which character is drawn in the top-left corner, so a view that is off while its scroll
    // bars read 0 would still be found.
    QCOMPARE(memo->cursorForPosition(QPoint(0, 0)).position(), 0);
    QCOMPARE(memo->textCursor().position(), 0);
  }

  // A conversion rewrites the whole text, but the view, the caret and the
  // selection stay where they were.
  void aConversionKeepsTheView() {
    TWindowFixture w;
    w.Dir.Write("a.txt", LongText(1119, 130));
    QVERIFY(w.Start());
    TMemo* memo = w.Editor();
    w.NameBox()->setText("a.txt");
    w.Window->FileListBox1DblClick();
    QTextCursor c(memo->document()->findBlockByNumber(600));
    c.setPosition(c.position() + 10);
    c.setPosition(c.position() + 5, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
    // Comes after setTextCursor, which may itself scroll to bring the caret into view and would
    // overwrite this value.
    memo->verticalScrollBar()->setValue(590);
    const int left = memo->horizontalScrollBar()->value();
    const int anchor = c.anchor();
    const int position = c.position();
    const QString before = memo->document()->findBlockByNumber(600).text();

    w.GreeklishButton()->click();
    // Makes sure that the text really changed; otherwise an unmoved view would be no evidence.
    QVERIFY(memo->document()->findBlockByNumber(600).text() != before);
    QCOMPARE(memo->verticalScrollBar()->value(), 590);
    QCOMPARE(memo->horizontalScrollBar()->value(), left);
    // The same offsets are right because the built-in table gives one letter for each of these
    // Greek letters, so the 600 lines before the selection keep their length.
    QCOMPARE(memo->textCursor().anchor(), anchor);
    QCOMPARE(memo->textCursor().position(), position);
  }

  // In each row the name does not lead to a file that can be read, and all give the same message
  // with the name filled in.
  void loadFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << "x.txt"
                                  << "File x.txt does not Exist!";
    QTest::newRow("a directory") << "sub"
                                 << "File sub does not Exist!";
    // The name box shows this mask when no file is chosen, so a load can be asked for with it
    // still there.
    QTest::newRow("the mask") << "*.*"
                              << "File *.* does not Exist!";
  }

  // A name typed into Edit1 is what a double-click loads.
  void loadFailures() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TWindowFixture w;
    w.Dir.MakeDir("sub");
    QVERIFY(w.Start());
    w.Editor()->SetLines(Lines{u"kept"}, true);
    w.NameBox()->setText(name);
    w.Window->FileListBox1DblClick();
    QCOMPARE(w.Recorder->Records, QStringList{Msg(message)});
    QCOMPARE(w.Editor()->Lines().Lines, Lines{u"kept"});
    // A failed load still passes the name on to the New Name box and to the window's state; only
    // the text is left alone.
    QCOMPARE(w.NewName()->text(), name);
    QCOMPARE(w.Window->State().CurrentFileName, name.toStdString());
  }

  // ---- Saving ----

  void save_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("existing");  // empty: no such file before
    // Answers to the questions in the order they are asked; empty for rows that should ask
    // nothing.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("encoding");  // chosen before saving; empty: as it is
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<std::optional<QByteArray>>("written");
    // Whether the file list is read again after the command, which shows as a lost selection.
    QTest::addColumn<bool>("reread");
    QTest::addColumn<QString>("encodingAfter");

    const QString done = QStringLiteral("out.txt succesfully created!");
    const QString replace = QStringLiteral("out.txt already exists! Replace it?");
    const QString asUtf8 = QStringLiteral(
        "The text holds characters that Windows-1253 cannot store. Save it as UTF-8?");
    const QByteArray old("old\r\n");
    // No value means that no such file exists afterwards, which differs from a file that is empty.
    const std::optional<QByteArray> absent;

    QTest::newRow("no name: nothing saved")
        << "" << QByteArray() << QList<bool>{} << false << ""
        << "" << Lines{u"a"} << QStringList{Msg("You have not defined a New Name yet!")} << absent
        << false << "UTF-8";
    // #E9 stands for the byte E9 of Windows-1253, which is ι. In a UTF-8 file it is written as CE
    // B9, not as the bare byte.
    QTest::newRow("a new file, #xx decoded")
        << "out.txt" << QByteArray() << QList<bool>{} << false << ""
        << "" << Lines{u"Caf#E9", u"b"} << QStringList{Msg(done)}
        << std::optional<QByteArray>("Caf\xCE\xB9\r\nb\r\n") << true << "UTF-8";
    QTest::newRow("an existing file, answer Yes")
        << "out.txt" << old << QList<bool>{true} << false << ""
        << "" << Lines{u"new"} << QStringList{Warn(replace), Msg(done)}
        << std::optional<QByteArray>("new\r\n") << true << "UTF-8";
    // The old bytes stay, no second message follows, and the list keeps its selection because
    // nothing on the disk changed.
    QTest::newRow("an existing file, answer No")
        << "out.txt" << old << QList<bool>{false} << false << ""
        << "" << Lines{u"new"} << QStringList{Warn(replace)} << std::optional<QByteArray>(old)
        << false << "UTF-8";
    // The same code appears twice: inside the tag it stays as typed, between the tags it becomes
    // ι.
    QTest::newRow("preserving HTML keeps # in tags")
        << "out.txt" << QByteArray() << QList<bool>{} << true << ""
        << "" << Lines{u"<a href=\"#E9\">#E9</a>"} << QStringList{Msg(done)}
        << std::optional<QByteArray>("<a href=\"#E9\">\xCE\xB9</a>\r\n") << true << "UTF-8";
    // Two lines, the second empty, and both ended: that is why the bytes finish with two line
    // feeds. Each Greek letter is one byte here.
    QTest::newRow("Windows-1253 and LF chosen")
        << "out.txt" << QByteArray() << QList<bool>{} << false << "Windows-1253"
        << "LF" << Lines{u"Ωμέγα", u""} << QStringList{Msg(done)}
        << std::optional<QByteArray>("\xD9\xEC\xDD\xE3\xE1\n\n") << true << "Windows-1253";
    // Agreeing changes more than this one file: the encoding box shows UTF-8 afterwards. No file
    // exists yet, so there is one question and one answer.
    QTest::newRow("Windows-1253 cannot store it, answer Yes: saved as UTF-8")
        << "out.txt" << QByteArray() << QList<bool>{true} << false << "Windows-1253"
        << "" << Lines{u"Ω \U0001F600"} << QStringList{Warn(asUtf8), Msg(done)}
        << std::optional<QByteArray>(QStringLiteral("Ω \U0001F600\r\n").toUtf8()) << true
        << "UTF-8";
    // Unlike a refusal to replace a file, this one still reads the list again, and the chosen
    // encoding stays.
    QTest::newRow("Windows-1253 cannot store it, answer No: nothing saved")
        << "out.txt" << QByteArray() << QList<bool>{false} << false << "Windows-1253"
        << "" << Lines{u"Ω \U0001F600"} << QStringList{Warn(asUtf8)} << absent << true
        << "Windows-1253";
  }

  void save() {
    QFETCH(QString, name);
    QFETCH(QByteArray, existing);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, html);
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);
    QFETCH(Lines, lines);
    QFETCH(QStringList, messages);
    QFETCH(std::optional<QByteArray>, written);
    QFETCH(bool, reread);
    QFETCH(QString, encodingAfter);

    TWindowFixture w;
    if (!existing.isEmpty()) w.Dir.Write("out.txt", existing);
    QVERIFY(w.Start());
    // Queued before the button is clicked, as the questions are asked and answered inside that
    // click.
    w.Recorder->Answers.assign(answers.begin(), answers.end());
    w.Editor()->SetLines(lines, true);
    w.PreserveHtml()->setChecked(html);
    if (!encoding.isEmpty()) Choose(w.Encoding(), encoding);
    if (!lineEnd.isEmpty()) Choose(w.LineEnd(), lineEnd);
    // Select a file: the re-reading of the list shows in its selection.
    auto* files = w.Files();
    // Row 0 exists even when out.txt does not, because the fixture has written ZELT.INI.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, ItemCentre(files, 0));
    QCOMPARE(w.NameBox()->text(), files->item(0)->text());
    w.NewName()->setText(name);
    // The click on the list moved the focus to Edit2. Moving it away lets the row without a name
    // show that the save itself brings it back.
    w.FindBox()->setFocus();

    w.SaveButton()->click();
    QCOMPARE(w.Recorder->Records, messages);
    // Compares optional values, so a file that should not have been created fails the test just as
    // wrong bytes do.
    QCOMPARE(w.Dir.Read("out.txt"), written);
    QCOMPARE(w.Editor()->Lines().Lines, lines);  // saving never changes the editor
    QCOMPARE(w.NewName()->text(), name);
    QCOMPARE(w.Encoding()->currentText(), encodingAfter);
    if (name.isEmpty())
      QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));
    // Reading the list again clears the selection, and the name box then falls back to the mask,
    // as the next check expects.
    QCOMPARE(files->selectedItems().isEmpty(), reread);
    QCOMPARE(w.NameBox()->text() == "*.*", reread);
    QCOMPARE(Items(files).contains("out.txt"), written.has_value());
  }

  // F2 saves as the button does; a second save asks about the file just written.
  void saveTwiceWithF2() {
    TWindowFixture w;
    QVERIFY(w.Start());
    w.Editor()->SetLines(Lines{u"x"}, false);
    w.NewName()->setText("out.txt");
    QTest::keyClick(w.NewName(), Qt::Key_F2);
    // No answer is queued for this question. The records end with the question and have no second
    // success message, so the file was not written again.
    QTest::keyClick(w.NewName(), Qt::Key_F2);
    QCOMPARE(w.Recorder->Records, (QStringList{Msg("out.txt succesfully created!"),
                                               Warn("out.txt already exists! Replace it?")}));
    // The line was set as not ended, yet the file ends in CR LF: saving always ends the last line.
    QCOMPARE(w.Dir.Read("out.txt"), std::optional<QByteArray>("x\r\n"));
  }

  // ---- Encoding and line end ----

  void documentKind_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lineEnd");
    // These bytes are Καλή in Windows-1253 and are not valid UTF-8, which settles the encoding.
    QTest::newRow("Windows-1253 with CR LF") << QByteArray("\xCA\xE1\xEB\xDE\r\n") << "Windows-1253"
                                             << "CR LF";
    QTest::newRow("UTF-8 with LF") << QStringLiteral("Καλή\nμέρα\n").toUtf8() << "UTF-8"
                                   << "LF";
    // Plain ASCII is the same in both encodings, so it counts as UTF-8; with no line end to go by,
    // CR LF is taken.
    QTest::newRow("ASCII without a line end") << QByteArray("abc") << "UTF-8"
                                              << "CR LF";
    // The length is passed because the text holds a NUL, where a constructor without it would
    // stop. The literal is split so that the b after \xA0 and the e after \x00 are not read as
    // more hex digits. The lone CR comes first but does not decide the line end shown.
    QTest::newRow("every byte: lone CR, lone LF, 0xA0, NUL") << QByteArray(
                                                                    "a\xA0"
                                                                    "b\rc\r\nd\x00"
                                                                    "e\n\xFF\x81\r\n",
                                                                    16)
                                                             << "Windows-1253"
                                                             << "CR LF";
    // The box shows LF, but saving must still give back the CR LF of the second line, so each line
    // keeps its own end.
    QTest::newRow("the first line end decides") << QByteArray("a\nb\r\n") << "UTF-8"
                                                << "LF";
  }

  // Each file shows its encoding and line end, and saving it again under
  // another name gives back its bytes.
  void documentKind() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);
    TWindowFixture w;
    w.Dir.Write("in.txt", bytes);
    QVERIFY(w.Start());
    auto* enc = w.Encoding();
    auto* end = w.LineEnd();
    // The defaults are checked before loading, so that a change in the boxes can only come from
    // the file.
    QCOMPARE(enc->currentText(), QStringLiteral("UTF-8"));
    QCOMPARE(end->currentText(), QStringLiteral("CR LF"));

    w.NameBox()->setText("in.txt");
    w.Window->FileListBox1DblClick();
    QCOMPARE(enc->currentText(), encoding);
    QCOMPARE(end->currentText(), lineEnd);

    w.NewName()->setText("copy.txt");
    w.SaveButton()->click();
    QByteArray expected = bytes;
    // Saving ends the last line: "abc" comes back as "abc" with CR LF. Adding CR LF is right only
    // because each row without a final line feed is shown as CR LF.
    if (!expected.endsWith('\n')) expected += "\r\n";
    QCOMPARE(w.Dir.Read("copy.txt"), std::optional<QByteArray>(expected));

    // A new document is UTF-8 with CR LF.
    w.Window->New1Click();
    QCOMPARE(enc->currentText(), QStringLiteral("UTF-8"));
    QCOMPARE(end->currentText(), QStringLiteral("CR LF"));
  }

  // UTF-16 with a mark, and UTF-8 with a few malformed bytes, load as such,
  // show so, and save back byte for byte; UTF-16 is also a choice for saving.
  void encodingsReadHonestly() {
    TWindowFixture w;
    // The mark FF FE, then α as B1 03, then CR and LF with two bytes each. The length is needed
    // because of the zero bytes.
    const QByteArray utf16("\xFF\xFE\xB1\x03\r\0\n\0", 8);
    QByteArray utf8;
    // Gives the file 100 valid two-byte letters, so that a single bad byte does not turn it into
    // Windows-1253, as happens to the two-byte file in newText.
    for (int i = 0; i < 100; ++i) utf8 += "\xCE\xB1";
    // E1 opens a three-byte sequence, but z cannot continue it. The letters fill bytes 0 to 199
    // and the line feed is byte 200, hence the offset 201 in the note.
    utf8 += "\n\xE1z\n";
    w.Dir.Write("le.txt", utf16);
    w.Dir.Write("bad.txt", utf8);
    QVERIFY(w.Start());
    auto* enc = w.Encoding();
    QString loadedNote;  // the status bar's text right after loading
    // Loads a file, saves it under a "copy-" name and returns the bytes of the copy. The status
    // text is taken between the two steps, since saving may put its own text there.
    const auto loadAndCopy = [&](const char* name) {
      w.NameBox()->setText(name);
      w.Window->FileListBox1DblClick();
      loadedNote = w.Window->statusBar()->currentMessage();
      w.NewName()->setText(QStringLiteral("copy-") + name);
      w.SaveButton()->click();
      return w.Dir.Read(QStringLiteral("copy-") + name);
    };
    QCOMPARE(loadAndCopy("le.txt"), std::optional<QByteArray>(utf16));
    QCOMPARE(enc->currentText(), QStringLiteral("UTF-16 LE"));
    QVERIFY2(!loadedNote.contains(QStringLiteral("malformed")), qPrintable(loadedNote));

    QCOMPARE(loadAndCopy("bad.txt"), std::optional<QByteArray>(utf8));
    QCOMPARE(enc->currentText(), QStringLiteral("UTF-8"));
    // A malformed byte has two forms. The lines hold it as the lone surrogate DC00 + E1 = DCE1,
    // which valid text cannot contain, so saving can turn it back into the byte.
    QCOMPARE(w.Editor()->Lines().Lines[1], (std::u16string{char16_t(0xDCE1), u'z'}));
    // The document shows the same byte as the visible character 2800 + E1 = 28E1.
    QCOMPARE(w.Editor()->document()->findBlockByNumber(1).text(), QStringLiteral("\u28E1z"));
    QCOMPARE(loadedNote,
             QStringLiteral("1 malformed UTF-8 sequence kept as it is (each byte shown as a "
                            "braille pattern \u2880-\u28FF), at line 2, byte offset 201"));

    // Saved as UTF-16 BE: the mark and two-byte units; the stand-in as it is.
    Choose(enc, "UTF-16 BE");
    w.NewName()->setText("be.txt");
    w.SaveButton()->click();
    const std::optional<QByteArray> be = w.Dir.Read("be.txt");
    QVERIFY(be.has_value());
    // The mark FE FF, then α with its high byte first: 03 B1.
    QVERIFY(be->startsWith(QByteArray("\xFE\xFF\x03\xB1\x03\xB1", 6)));
    QVERIFY(be->endsWith(QByteArray("\0\n\xDC\xE1\0z\0\n", 8)));
  }

  // ---- Menu commands ----

  void newText() {
    TWindowFixture w;
    // E1 followed by a line feed is not valid UTF-8, so the file loads as Windows-1253 with LF.
    // Both differ from the format of a new text, which makes the switch visible.
    w.Dir.Write("a.txt", "\xE1\n");
    QVERIFY(w.Start());
    w.NameBox()->setText("a.txt");
    w.Window->FileListBox1DblClick();
    QCOMPARE(w.Encoding()->currentText(), QStringLiteral("Windows-1253"));
    // The key goes to the Find box to show that the shortcut works without the focus in the
    // editor.
    QTest::keyClick(w.FindBox(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.Editor()->Lines().Lines, Lines{});
    QCOMPARE(w.Encoding()->currentText(), QStringLiteral("UTF-8"));
    QCOMPARE(w.LineEnd()->currentText(), QStringLiteral("CR LF"));
    // New clears the text but keeps the name of the file last loaded.
    QCOMPARE(w.Window->State().CurrentFileName, std::string("a.txt"));
    QVERIFY(w.Recorder->Records.isEmpty());

    // One step of undo gives the text back as it was loaded, format and all;
    // redo clears it again.
    QVERIFY(w.UndoCommand()->isEnabled());
    // The encoding and the line end belong to the undo step. If only the text came back, saving
    // would write it in a different format from the file it was loaded from.
    QTest::keyClick(w.Editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Editor()->Lines().Lines, Lines{u"α"});
    QCOMPARE(w.Encoding()->currentText(), QStringLiteral("Windows-1253"));
    QCOMPARE(w.LineEnd()->currentText(), QStringLiteral("LF"));
    // Only the New was on the history; the load before it cannot be undone.
    QVERIFY(!w.UndoCommand()->isEnabled());
    QTest::keyClick(w.Editor(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.Editor()->Lines().Lines, Lines{});
    QCOMPARE(w.Encoding()->currentText(), QStringLiteral("UTF-8"));
    QCOMPARE(w.LineEnd()->currentText(), QStringLiteral("CR LF"));

    // New on an empty text in the new format is no step of its own: one undo
    // still gives the loaded text back.
    QTest::keyClick(w.FindBox(), Qt::Key_N, Qt::ControlModifier);
    // Had the second New added an empty step, this one undo would have used it up and the editor
    // would still be empty.
    QTest::keyClick(w.Editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Editor()->Lines().Lines, Lines{u"α"});
  }

  void clipboard_data() {
    // The focus column holds an object name, which the test looks up. The rows cover line edits,
    // lists and the editor itself, because the shortcuts must reach the editor from all of them.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Lines>("after");
    QTest::addColumn<QString>("clipboard");
    // The editor holds «abc» «de», all selected; the clipboard holds «pasted».
    QTest::newRow("Ctrl+V in New Name pastes into the editor")
        << "Edit2" << int(Qt::Key_V) << Lines{u"pasted"} << "pasted";
    QTest::newRow("Ctrl+V in the file list pastes into the editor")
        << "FileListBox1" << int(Qt::Key_V) << Lines{u"pasted"} << "pasted";
    // The clipboard gets a bare line feed between the lines, whatever line end the document has.
    QTest::newRow("Ctrl+C in Find copies from the editor")
        << "Edit4" << int(Qt::Key_C) << Lines{u"abc", u"de"} << "abc\nde";
    QTest::newRow("Ctrl+C in the scheme list copies from the editor")
        << "ListBox1" << int(Qt::Key_C) << Lines{u"abc", u"de"} << "abc\nde";
    // Cutting the whole selection leaves no lines at all, not one empty line.
    QTest::newRow("Ctrl+X in the name box cuts from the editor")
        << "Edit1" << int(Qt::Key_X) << Lines{} << "abc\nde";
    QTest::newRow("Ctrl+X in the editor cuts") << "Memo1" << int(Qt::Key_X) << Lines{} << "abc\nde";
  }

  void clipboard() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Lines, after);
    QFETCH(QString, clipboard);
    TWindowFixture w;
    w.Dir.Write("a.txt", "a");
    QVERIFY(w.Start());
    w.Editor()->SetLines(Lines{u"abc", u"de"}, false);
    w.Editor()->selectAll();
    QGuiApplication::clipboard()->setText("pasted");
    auto* target = w.ByName<QWidget>(focus);
    QString before;
    // A line edit has clipboard keys of its own. With its text fully selected, a key that it
    // handled itself would change the box or the clipboard, and the checks at the end would see
    // it.
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
      box->setText("box");
      box->selectAll();
      before = box->text();
    }
    target->setFocus();
    // The focus may take a moment to arrive, so this waits for it; a key sent too early would not
    // test the named control.
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(w.Editor()->Lines().Lines, after);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    if (auto* box = qobject_cast<QLineEdit*>(target)) QCOMPARE(box->text(), before);
  }

  // The same rule for the menu: the commands act on the editor although the Replace box has the
  // focus.
  void menuClipboardCommands() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    w.Editor()->SetLines(Lines{u"one"}, false);
    w.ReplaceBox()->setFocus();
    w.Editor()->selectAll();
    w.CopyCommand()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    w.CutCommand()->trigger();
    QCOMPARE(w.Editor()->Lines().Lines, Lines{});
    // Pasting twice shows that the caret moves past the pasted text and that the cut left "one" on
    // the clipboard.
    w.PasteCommand()->trigger();
    w.PasteCommand()->trigger();
    QCOMPARE(w.Editor()->Lines().Lines, Lines{u"oneone"});
    QCOMPARE(w.ReplaceBox()->text(), QString());
  }

  void font() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false, .Show = false}));
    QFont offered;
    std::optional<QFont> answer;
    // Takes the place of the font dialog. It captures by reference, so setting `answer` later
    // changes what the next call returns; no value means that the dialog was cancelled.
    w.Window->SetFontChooser([&](const QFont& current) {
      offered = current;
      return answer;
    });
    auto* memo = w.Editor();
    const QFont start = memo->font();

    w.FontCommand()->trigger();  // cancelled
    // The chooser must be offered the editor's current font, and cancelling must leave that font
    // in place.
    QCOMPARE(offered, start);
    QCOMPARE(memo->font(), start);

    QFont chosen(QStringLiteral("Serif"));
    // The size is given in pixels and read back in pixels below, since a QFont holds either a
    // pixel or a point size.
    chosen.setPixelSize(20);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    answer = chosen;
    w.FontCommand()->trigger();
    QCOMPARE(memo->font().family(), chosen.family());
    QCOMPARE(memo->font().pixelSize(), 20);
    QVERIFY(memo->font().underline());
    QVERIFY(memo->font().strikeOut());
  }

  // Closing does not ask about unsaved text: the window goes away and nothing is recorded.
  void quit() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    w.Editor()->SetLines(Lines{u"unsaved"}, false);
    // Starting without a scheme file records a message, which would hide whether quitting showed
    // one.
    w.Recorder->Records.clear();
    QTest::keyClick(w.Editor(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!w.Window->isVisible());
    QVERIFY(w.Recorder->Records.isEmpty());
  }

  // ---- File browser ----

  void fileList() {
    TWindowFixture w;
    // The names differ in case, accent and script to test the order, and one starts with a dot to
    // test the filter.
    for (const char* name : {"b.txt", "a.txt", "A.txt", ".hidden", "Zeta", "Ωρα.txt", "άλφα.txt"})
      w.Dir.Write(name, "x");
    w.Dir.MakeDir("folder");
    // One link leads to a real file and is listed; the next leads nowhere and is not.
    QVERIFY(QFile::link(w.Dir.PathOf("b.txt"), w.Dir.PathOf("link")));
    QVERIFY(QFile::link(w.Dir.PathOf("missing"), w.Dir.PathOf("broken")));
    // A pipe has a name in the directory but is not a regular file, so it must stay out of the
    // list.
    QCOMPARE(mkfifo(QFile::encodeName(w.Dir.PathOf("pipe")).constData(), 0600), 0);
    w.Dir.Write("run.sh", "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(w.Dir.PathOf("run.sh"), QFile::ReadOwner | QFile::ExeOwner));

    QVERIFY(w.Start({.Schemes = false}));
    auto* files = w.Files();
    // Left out are the hidden file, the folder, the broken link and the pipe. Case and accents do
    // not separate letters, so άλφα comes before Ωρα, and Latin names come before Greek ones.
    QCOMPARE(Items(files), (QStringList{"A.txt", "a.txt", "b.txt", "link", "run.sh", "Zeta",
                                        "άλφα.txt", "Ωρα.txt"}));
    // Row 4 is run.sh, which the owner may execute, and row 0 is a plain text file; their icons
    // must differ.
    QVERIFY(files->item(4)->icon().cacheKey() != files->item(0)->icon().cacheKey());
  }

  void nameBox() {
    TWindowFixture w;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) w.Dir.Write(name, "x");
    QVERIFY(w.Start({.Schemes = false}));
    auto* files = w.Files();
    auto* edit1 = w.NameBox();
    auto* viewport = files->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(files, 1));
    QCOMPARE(edit1->text(), QStringLiteral("b.txt"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));

    // Extends the selection from b.txt to c.txt; with two files selected the box shows the one
    // clicked last.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, ItemCentre(files, 2));
    QCOMPARE(files->selectedItems().size(), 2);
    QCOMPARE(edit1->text(), QStringLiteral("c.txt"));

    // Takes c.txt out of the selection again. Although b.txt is still selected, the box goes back
    // to the mask and does not name it.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, ItemCentre(files, 2));
    QCOMPARE(files->selectedItems().size(), 1);
    QCOMPARE(edit1->text(), QStringLiteral("*.*"));

    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(files, 0));
    QCOMPARE(edit1->text(), QStringLiteral("a.txt"));
    // Each click hands the focus to Edit2, so the list needs it back before it can receive the
    // arrow key.
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    QCOMPARE(edit1->text(), QStringLiteral("b.txt"));
    QCOMPARE(files->selectedItems().size(), 1);
    // Choosing by key hands the focus on just as a click does.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));
  }

  // Goes down into a subdirectory, back up, into one that no longer exists and to two drives.
  // After each change the directory list and the process's current directory must agree, as
  // relative file names depend on the latter.
  void changeDirectory() {
    TWindowFixture w;
    w.Dir.MakeDir("sub/deeper");
    w.Dir.MakeDir("gone");
    w.Dir.Write("top.txt", "x");
    w.Dir.Write("sub/inner.txt", "x");
    QVERIFY(w.Start({.Schemes = false}));
    w.Recorder->Records.clear();  // no scheme file here
    auto* dirs = w.Folders();
    auto* files = w.Files();
    auto* drives = w.Drives();
    // A drive is named by its root path, so the one shown must be a prefix of the directory.
    const QString drive = drives->currentText();
    QVERIFY(w.Dir.Path().startsWith(drive));

    // The directory list shows the ancestors and the subdirectories.
    QVERIFY(dirs->ItemFor("/"));
    QVERIFY(dirs->ItemFor(w.Dir.PathOf("sub")));
    QVERIFY(dirs->ItemFor(w.Dir.PathOf("gone")));
    // Only direct subdirectories are listed; this one appears once its parent has been entered.
    QVERIFY(!dirs->ItemFor(w.Dir.PathOf("sub/deeper")));

    QTreeWidgetItem* sub = dirs->ItemFor(w.Dir.PathOf("sub"));
    DoubleClick(dirs->viewport(), dirs->visualItemRect(sub).center());
    QCOMPARE(dirs->Directory(), w.Dir.PathOf("sub"));
    QCOMPARE(QDir::currentPath(), w.Dir.PathOf("sub"));
    QCOMPARE(Items(files), QStringList{"inner.txt"});
    QVERIFY(dirs->ItemFor(w.Dir.PathOf("sub/deeper")));
    // Moving within a drive leaves the drive box as it was.
    QCOMPARE(drives->currentText(), drive);

    // Arrow keys move, Enter opens.
    dirs->setFocus();
    dirs->setCurrentItem(dirs->ItemFor(w.Dir.Path()));
    QTest::keyClick(dirs, Qt::Key_Return);
    QCOMPARE(QDir::currentPath(), w.Dir.Path());
    QCOMPARE(Items(files), QStringList{"top.txt"});

    // A directory that went away cannot be entered.
    QVERIFY(QDir(w.Dir.PathOf("gone")).removeRecursively());
    // The directory was deleted after the list had been filled, so its item is still there to be
    // chosen.
    dirs->setCurrentItem(dirs->ItemFor(w.Dir.PathOf("gone")));
    QTest::keyClick(dirs, Qt::Key_Return);
    // This is the only record since the start, so the earlier changes of directory succeeded
    // without a message.
    QCOMPARE(w.Recorder->Records, QStringList{Msg("Cannot change directory!")});
    // After the failed change the file list is empty and no longer shows the files from before.
    QCOMPARE(Items(files), QStringList{});

    // Choosing a drive shows its root.
    const QString home = QDir::homePath();
    // The home directory is one of the drives offered, next to the root chosen below.
    Choose(drives, home);
    QCOMPARE(dirs->Directory(), home);
    QCOMPARE(QDir::currentPath(), home);
    Choose(drives, "/");
    QCOMPARE(dirs->Directory(), QStringLiteral("/"));
    QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
  }
};

// Makes the QApplication that widgets need and runs the slots. The .moc file is included after it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
