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
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "ui/file_browser.h"
#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;
using Lines = std::vector<std::u16string>;

Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

const QString kSelectScheme = QStringLiteral("Select a conversion scheme in the list first.");
const QString kNoIni = QStringLiteral("Cannot open ZELT.INI file. Proceeding with defaults only.");

void Click(const TWindow& w, const char* button) {
  w.operator()<QAbstractButton>(button)->click();
}

QPoint ItemCentre(QListWidget* list, int row) {
  return list->visualItemRect(list->item(row)).center();
}

// A double click as the mouse makes it: a click, then the second press.
void DoubleClick(QWidget* viewport, QPoint at) {
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

}  // namespace

class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  // ---- Conversions ----

  void conversion_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("useScheme");
    QTest::addColumn<int>("scheme");  // row selected in ListBox1; -1: none
    QTest::addColumn<bool>("html");
    QTest::addColumn<Lines>("input");
    QTest::addColumn<Lines>("expected");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QStringList select{Msg(kSelectScheme)};

    QTest::newRow("Greeklish, built-in; empty lines stay")
        << "btnGreeklish" << false << -1 << false << Lines{u"θάλασσα", u"", u"Καλή"}
        << Lines{u"ualassa", u"", u"Kalh"} << none;
    QTest::newRow("Greeklish, built-in, a selected scheme is not used")
        << "btnGreeklish" << false << 0 << false << Lines{u"θάλασσα"} << Lines{u"ualassa"} << none;
    QTest::newRow("Greeklish, built-in, preserving HTML")
        << "btnGreeklish" << false << -1 << true << Lines{u"<b>Καλή</b>"} << Lines{u"<b>Kalh</b>"}
        << none;
    QTest::newRow("Greek, built-in, with final sigma")
        << "btnGreek" << false << -1 << false << Lines{u"as, sas.", u"thalassa"}
        << Lines{u"ας, σας.", u"τηαλασσα"} << none;
    QTest::newRow("Greek, built-in, tags convert too")
        << "btnGreek" << false << -1 << false << Lines{u"<b>kalh</b>"} << Lines{u"<β>καλη</β>"}
        << none;
    QTest::newRow("Greek, built-in, preserving HTML")
        << "btnGreek" << false << -1 << true << Lines{u"<b>kalh</b>"} << Lines{u"<b>καλη</b>"}
        << none;
    QTest::newRow("Greeklish, first scheme")
        << "btnGreeklish" << true << 0 << false << Lines{u"θάλασσα", u"Θέμα"}
        << Lines{u"thalassa", u"Thema"} << none;
    QTest::newRow("Greeklish, second scheme")
        << "btnGreeklish" << true << 1 << false << Lines{u"θάλασσα"} << Lines{u"8alassa"} << none;
    QTest::newRow("Greeklish, scheme, preserving HTML")
        << "btnGreeklish" << true << 0 << true << Lines{u"θ <i>α</i>"} << Lines{u"th <i>a</i>"}
        << none;
    QTest::newRow("Greek, first scheme")
        << "btnGreek" << true << 0 << false << Lines{u"thalassa"} << Lines{u"θαλασσα"} << none;
    QTest::newRow("Greek, second scheme")
        << "btnGreek" << true << 1 << false << Lines{u"8alassa"} << Lines{u"θαλασσα"} << none;
    QTest::newRow("Greeklish, scheme, none selected")
        << "btnGreeklish" << true << -1 << false << Lines{u"θάλασσα"} << Lines{u"θάλασσα"}
        << select;
    QTest::newRow("Greek, scheme, none selected")
        << "btnGreek" << true << -1 << true << Lines{u"thalassa"} << Lines{u"thalassa"} << select;
  }

  void conversion() {
    QFETCH(QString, button);
    QFETCH(bool, useScheme);
    QFETCH(int, scheme);
    QFETCH(bool, html);
    QFETCH(Lines, input);
    QFETCH(Lines, expected);
    QFETCH(QStringList, messages);

    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    TWindow w;
    w.window->show();
    Memo(w)->SetLines(input, true);
    w.operator()<QCheckBox>("CheckBox1")->setChecked(useScheme);
    w.operator()<QCheckBox>("HTMLCheckBox")->setChecked(html);
    if (scheme >= 0) w.operator()<QListWidget>("ListBox1")->setCurrentRow(scheme);
    Click(w, button.toLatin1().constData());
    QCOMPARE(Memo(w)->Lines().Lines, expected);
    QCOMPARE(w.recorder->records, messages);
    QVERIFY(Memo(w)->Lines().LastLineEnded);
  }

  void conversionOnAnEmptyEditor() {
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    TWindow w;
    Click(w, "btnGreek");
    QCOMPARE(Memo(w)->Lines().Lines, Lines{});
    QVERIFY(!Memo(w)->document()->isUndoAvailable());
  }

  void undoOfAConversion() {
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    dir.Write("a.txt", "Καλή μέρα\r\n\r\nθάλασσα\r\n");
    TWindow w;
    QVERIFY(w.ShowActive());
    auto* files = w.operator()<QListWidget>("FileListBox1");
    DoubleClick(files->viewport(), ItemCentre(files, 0));
    const Lines loaded{u"Καλή μέρα", u"", u"θάλασσα"};
    QCOMPARE(Memo(w)->Lines().Lines, loaded);

    Click(w, "btnGreeklish");
    QCOMPARE(Memo(w)->Lines().Lines, (Lines{u"Kalh mera", u"", u"ualassa"}));
    QTest::keyClick(Memo(w), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Memo(w)->Lines().Lines, loaded);
    QVERIFY2(!Memo(w)->document()->isUndoAvailable(), "the conversion was one step");
    QTest::keyClick(Memo(w), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Memo(w)->Lines().Lines, (Lines{u"Kalh mera", u"", u"ualassa"}));
  }

  // ---- Schemes ----

  void reloadIni() {
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    dir.MakeDir("sub");
    QFile::copy(dir.PathOf("ZELT.INI"), dir.PathOf("sub/ZELT.INI"));
    TWindow w;
    QVERIFY(w.ShowActive());
    auto* list = w.operator()<QListWidget>("ListBox1");
    QCOMPARE(Items(list), (QStringList{"Usual", "Visual"}));

    // Reloading leaves nothing selected: a scheme conversion then asks for one.
    list->setCurrentRow(1);
    dir.Write("ZELT.INI",
              QByteArray("[*]Other\r\n") + TwoSchemes().mid(TwoSchemes().indexOf("[1]")));
    Click(w, "btnReloadINI");
    QCOMPARE(Items(list), (QStringList{"Other", "Visual"}));
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(w.recorder->records.isEmpty());
    w.operator()<QCheckBox>("CheckBox1")->setChecked(true);
    Memo(w)->SetLines(Lines{u"θ"}, false);
    Click(w, "btnGreeklish");
    QCOMPARE(w.recorder->records, QStringList{Msg(kSelectScheme)});
    QCOMPARE(Memo(w)->Lines().Lines, Lines{u"θ"});

    // A missing file is reported and leaves the list empty.
    QVERIFY(QFile::remove(dir.PathOf("ZELT.INI")));
    w.recorder->records.clear();
    Click(w, "btnReloadINI");
    QCOMPARE(w.recorder->records, QStringList{Msg(kNoIni)});
    QCOMPARE(list->count(), 0);

    // The file is read in the directory the directory list shows.
    auto* dirs = w.operator()<TDirectoryListBox>("DirectoryListBox1");
    dirs->setCurrentItem(dirs->ItemFor(dir.PathOf("sub")));
    QTest::keyClick(dirs, Qt::Key_Return);
    Click(w, "btnReloadINI");
    QCOMPARE(Items(list), (QStringList{"Usual", "Visual"}));
  }

  // ---- Loading ----

  void loadByDoubleClick() {
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    dir.Write("a.txt", "first\r\nsecond line\r\n");
    dir.Write("b.txt", "other");
    TWindow w;
    QVERIFY(w.ShowActive());
    auto* files = w.operator()<QListWidget>("FileListBox1");
    QCOMPARE(Items(files), (QStringList{"a.txt", "b.txt", "ZELT.INI"}));
    Memo(w)->SetLines(Lines{u"before"}, true);

    DoubleClick(files->viewport(), ItemCentre(files, 0));
    QCOMPARE(Memo(w)->Lines().Lines, (Lines{u"first", u"second line"}));
    QCOMPARE(w.operator()<QLineEdit>("Edit1")->text(), QStringLiteral("a.txt"));
    QCOMPARE(w.operator()<QLineEdit>("Edit2")->text(), QStringLiteral("a.txt"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));
    QCOMPARE(w.window->State().CurrentFileName, std::string("a.txt"));
    // The caret is at the end of the first line.
    QCOMPARE(Memo(w)->textCursor().blockNumber(), 0);
    QVERIFY(Memo(w)->textCursor().atBlockEnd());
    QVERIFY(!Memo(w)->document()->isUndoAvailable());
    QVERIFY(w.recorder->records.isEmpty());
  }

  void loadFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << "x.txt"
                                  << "File x.txt does not Exist!";
    QTest::newRow("a directory") << "sub"
                                 << "File sub does not Exist!";
    QTest::newRow("the mask") << "*.*"
                              << "File *.* does not Exist!";
  }

  // A name typed into Edit1 is what a double-click loads.
  void loadFailures() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    dir.MakeDir("sub");
    TWindow w;
    w.window->show();
    Memo(w)->SetLines(Lines{u"kept"}, true);
    w.operator()<QLineEdit>("Edit1")->setText(name);
    w.window->FileListBox1DblClick();
    QCOMPARE(w.recorder->records, QStringList{Msg(message)});
    QCOMPARE(Memo(w)->Lines().Lines, Lines{u"kept"});
    QCOMPARE(w.operator()<QLineEdit>("Edit2")->text(), name);
    QCOMPARE(w.window->State().CurrentFileName, name.toStdString());
  }

  // ---- Saving ----

  void save_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("existing");  // empty: no such file before
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("encoding");  // chosen before saving; empty: as it is
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<std::optional<QByteArray>>("written");
    QTest::addColumn<bool>("reread");
    QTest::addColumn<QString>("encodingAfter");

    const QString done = QStringLiteral("out.txt succesfully created!");
    const QString replace = QStringLiteral("out.txt already exists! Replace it?");
    const QString asUtf8 = QStringLiteral(
        "The text holds characters that Windows-1253 cannot store. Save it as UTF-8?");
    const QByteArray old("old\r\n");
    const std::optional<QByteArray> absent;

    QTest::newRow("no name: nothing saved")
        << "" << QByteArray() << QList<bool>{} << false << ""
        << "" << Lines{u"a"} << QStringList{Msg("You have not defined a New Name yet!")} << absent
        << false << "UTF-8";
    QTest::newRow("a new file, #xx decoded")
        << "out.txt" << QByteArray() << QList<bool>{} << false << ""
        << "" << Lines{u"Caf#E9", u"b"} << QStringList{Msg(done)}
        << std::optional<QByteArray>("Caf\xCE\xB9\r\nb\r\n") << true << "UTF-8";
    QTest::newRow("an existing file, answer Yes")
        << "out.txt" << old << QList<bool>{true} << false << ""
        << "" << Lines{u"new"} << QStringList{Warn(replace), Msg(done)}
        << std::optional<QByteArray>("new\r\n") << true << "UTF-8";
    QTest::newRow("an existing file, answer No")
        << "out.txt" << old << QList<bool>{false} << false << ""
        << "" << Lines{u"new"} << QStringList{Warn(replace)} << std::optional<QByteArray>(old)
        << false << "UTF-8";
    QTest::newRow("preserving HTML keeps # in tags")
        << "out.txt" << QByteArray() << QList<bool>{} << true << ""
        << "" << Lines{u"<a href=\"#E9\">#E9</a>"} << QStringList{Msg(done)}
        << std::optional<QByteArray>("<a href=\"#E9\">\xCE\xB9</a>\r\n") << true << "UTF-8";
    QTest::newRow("Windows-1253 and LF chosen")
        << "out.txt" << QByteArray() << QList<bool>{} << false << "Windows-1253"
        << "LF" << Lines{u"Ωμέγα", u""} << QStringList{Msg(done)}
        << std::optional<QByteArray>("\xD9\xEC\xDD\xE3\xE1\n\n") << true << "Windows-1253";
    QTest::newRow("Windows-1253 cannot store it, answer Yes: saved as UTF-8")
        << "out.txt" << QByteArray() << QList<bool>{true} << false << "Windows-1253"
        << "" << Lines{u"Ω \U0001F600"} << QStringList{Warn(asUtf8), Msg(done)}
        << std::optional<QByteArray>(QStringLiteral("Ω \U0001F600\r\n").toUtf8()) << true
        << "UTF-8";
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

    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    if (!existing.isEmpty()) dir.Write("out.txt", existing);
    TWindow w;
    QVERIFY(w.ShowActive());
    w.recorder->answers.assign(answers.begin(), answers.end());
    Memo(w)->SetLines(lines, true);
    w.operator()<QCheckBox>("HTMLCheckBox")->setChecked(html);
    if (!encoding.isEmpty()) Choose(w.operator()<QComboBox>("cmbEncoding"), encoding);
    if (!lineEnd.isEmpty()) Choose(w.operator()<QComboBox>("cmbLineEnd"), lineEnd);
    // Select a file: the re-reading of the list shows in its selection.
    auto* files = w.operator()<QListWidget>("FileListBox1");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, ItemCentre(files, 0));
    QCOMPARE(w.operator()<QLineEdit>("Edit1")->text(), files->item(0)->text());
    w.operator()<QLineEdit>("Edit2")->setText(name);
    w.operator()<QLineEdit>("Edit4")->setFocus();

    Click(w, "btnSave");
    QCOMPARE(w.recorder->records, messages);
    QCOMPARE(dir.Read("out.txt"), written);
    QCOMPARE(Memo(w)->Lines().Lines, lines);  // saving never changes the editor
    QCOMPARE(w.operator()<QLineEdit>("Edit2")->text(), name);
    QCOMPARE(w.operator()<QComboBox>("cmbEncoding")->currentText(), encodingAfter);
    if (name.isEmpty())
      QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));
    QCOMPARE(files->selectedItems().isEmpty(), reread);
    QCOMPARE(w.operator()<QLineEdit>("Edit1")->text() == "*.*", reread);
    QCOMPARE(Items(files).contains("out.txt"), written.has_value());
  }

  // F2 saves as the button does; a second save asks about the file just written.
  void saveTwiceWithF2() {
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    TWindow w;
    QVERIFY(w.ShowActive());
    Memo(w)->SetLines(Lines{u"x"}, false);
    w.operator()<QLineEdit>("Edit2")->setText("out.txt");
    QTest::keyClick(w.operator()<QLineEdit>("Edit2"), Qt::Key_F2);
    QTest::keyClick(w.operator()<QLineEdit>("Edit2"), Qt::Key_F2);
    QCOMPARE(w.recorder->records, (QStringList{Msg("out.txt succesfully created!"),
                                               Warn("out.txt already exists! Replace it?")}));
    QCOMPARE(dir.Read("out.txt"), std::optional<QByteArray>("x\r\n"));
  }

  // ---- Encoding and line end ----

  void documentKind_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("Windows-1253 with CR LF") << QByteArray("\xCA\xE1\xEB\xDE\r\n") << "Windows-1253"
                                             << "CR LF";
    QTest::newRow("UTF-8 with LF") << QStringLiteral("Καλή\nμέρα\n").toUtf8() << "UTF-8"
                                   << "LF";
    QTest::newRow("ASCII without a line end") << QByteArray("abc") << "UTF-8"
                                              << "CR LF";
    QTest::newRow("every byte: lone CR, lone LF, 0xA0, NUL") << QByteArray(
                                                                    "a\xA0"
                                                                    "b\rc\nd\x00"
                                                                    "e\r\n\xFF\x81\r\n",
                                                                    15)
                                                             << "Windows-1253"
                                                             << "CR LF";
  }

  // Each file shows its encoding and line end, and saving it again under
  // another name gives back its bytes.
  void documentKind() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    dir.Write("in.txt", bytes);
    TWindow w;
    w.window->show();
    auto* enc = w.operator()<QComboBox>("cmbEncoding");
    auto* end = w.operator()<QComboBox>("cmbLineEnd");
    QCOMPARE(enc->currentText(), QStringLiteral("UTF-8"));
    QCOMPARE(end->currentText(), QStringLiteral("CR LF"));

    w.operator()<QLineEdit>("Edit1")->setText("in.txt");
    w.window->FileListBox1DblClick();
    QCOMPARE(enc->currentText(), encoding);
    QCOMPARE(end->currentText(), lineEnd);

    w.operator()<QLineEdit>("Edit2")->setText("copy.txt");
    Click(w, "btnSave");
    QByteArray expected = bytes;
    if (!expected.endsWith('\n')) expected += "\r\n";
    QCOMPARE(dir.Read("copy.txt"), std::optional<QByteArray>(expected));

    // A new document is UTF-8 with CR LF.
    w.window->New1Click();
    QCOMPARE(enc->currentText(), QStringLiteral("UTF-8"));
    QCOMPARE(end->currentText(), QStringLiteral("CR LF"));
  }

  // UTF-16 with a mark, and UTF-8 with a few malformed bytes, load as such,
  // show so, and save back byte for byte; UTF-16 is also a choice for saving.
  void encodingsReadHonestly() {
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    const QByteArray utf16("\xFF\xFE\xB1\x03\r\0\n\0", 8);
    QByteArray utf8;
    for (int i = 0; i < 100; ++i) utf8 += "\xCE\xB1";
    utf8 += "\n\xE1z\n";
    dir.Write("le.txt", utf16);
    dir.Write("bad.txt", utf8);
    TWindow w;
    QVERIFY(w.ShowActive());
    auto* enc = w.operator()<QComboBox>("cmbEncoding");
    const auto loadAndCopy = [&](const char* name) {
      w.operator()<QLineEdit>("Edit1")->setText(name);
      w.window->FileListBox1DblClick();
      w.operator()<QLineEdit>("Edit2")->setText(QStringLiteral("copy-") + name);
      Click(w, "btnSave");
      return dir.Read(QStringLiteral("copy-") + name);
    };
    QCOMPARE(loadAndCopy("le.txt"), std::optional<QByteArray>(utf16));
    QCOMPARE(enc->currentText(), QStringLiteral("UTF-16 LE"));
    QCOMPARE(w.window->statusBar()->currentMessage(), QString());

    QCOMPARE(loadAndCopy("bad.txt"), std::optional<QByteArray>(utf8));
    QCOMPARE(enc->currentText(), QStringLiteral("UTF-8"));
    QCOMPARE(Memo(w)->Lines().Lines[1], (std::u16string{char16_t(0xDCE1), u'z'}));
    QCOMPARE(Memo(w)->document()->findBlockByNumber(1).text(), QStringLiteral("\u28E1z"));
    QCOMPARE(w.window->statusBar()->currentMessage(),
             QStringLiteral("1 malformed UTF-8 sequence(s) kept as they are (each byte shown as "
                            "a braille pattern \u2880-\u28FF); the first at line 2, byte offset "
                            "201"));

    // Saved as UTF-16 BE: the mark and two-byte units; the stand-in as it is.
    Choose(enc, "UTF-16 BE");
    w.operator()<QLineEdit>("Edit2")->setText("be.txt");
    Click(w, "btnSave");
    const std::optional<QByteArray> be = dir.Read("be.txt");
    QVERIFY(be.has_value());
    QVERIFY(be->startsWith(QByteArray("\xFE\xFF\x03\xB1\x03\xB1", 6)));
    QVERIFY(be->endsWith(QByteArray("\0\n\xDC\xE1\0z\0\n", 8)));
  }

  // ---- Menu commands ----

  void newText() {
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    dir.Write("a.txt", "\xE1\n");
    TWindow w;
    QVERIFY(w.ShowActive());
    w.operator()<QLineEdit>("Edit1")->setText("a.txt");
    w.window->FileListBox1DblClick();
    QCOMPARE(w.operator()<QComboBox>("cmbEncoding")->currentText(), QStringLiteral("Windows-1253"));
    QTest::keyClick(w.operator()<QLineEdit>("Edit4"), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Memo(w)->Lines().Lines, Lines{});
    QCOMPARE(w.operator()<QComboBox>("cmbEncoding")->currentText(), QStringLiteral("UTF-8"));
    QCOMPARE(w.operator()<QComboBox>("cmbLineEnd")->currentText(), QStringLiteral("CR LF"));
    QCOMPARE(w.window->State().CurrentFileName, std::string("a.txt"));
    QVERIFY(w.recorder->records.isEmpty());
  }

  void clipboard_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Lines>("after");
    QTest::addColumn<QString>("clipboard");
    // The editor holds «abc» «de», all selected; the clipboard holds «pasted».
    QTest::newRow("Ctrl+V in New Name pastes into the editor")
        << "Edit2" << int(Qt::Key_V) << Lines{u"pasted"} << "pasted";
    QTest::newRow("Ctrl+V in the file list pastes into the editor")
        << "FileListBox1" << int(Qt::Key_V) << Lines{u"pasted"} << "pasted";
    QTest::newRow("Ctrl+C in Find copies from the editor")
        << "Edit4" << int(Qt::Key_C) << Lines{u"abc", u"de"} << "abc\nde";
    QTest::newRow("Ctrl+C in the scheme list copies from the editor")
        << "ListBox1" << int(Qt::Key_C) << Lines{u"abc", u"de"} << "abc\nde";
    QTest::newRow("Ctrl+X in the name box cuts from the editor")
        << "Edit1" << int(Qt::Key_X) << Lines{} << "abc\nde";
    QTest::newRow("Ctrl+X in the editor cuts") << "Memo1" << int(Qt::Key_X) << Lines{} << "abc\nde";
  }

  void clipboard() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Lines, after);
    QFETCH(QString, clipboard);
    TWorkDir dir;
    dir.Write("ZELT.INI", TwoSchemes());
    dir.Write("a.txt", "a");
    TWindow w;
    QVERIFY(w.ShowActive());
    Memo(w)->SetLines(Lines{u"abc", u"de"}, false);
    Memo(w)->selectAll();
    QGuiApplication::clipboard()->setText("pasted");
    auto* target = w.operator()<QWidget>(focus.toLatin1().constData());
    QString before;
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
      box->setText("box");
      box->selectAll();
      before = box->text();
    }
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(Memo(w)->Lines().Lines, after);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    if (auto* box = qobject_cast<QLineEdit*>(target)) QCOMPARE(box->text(), before);
  }

  void menuClipboardCommands() {
    TWorkDir dir;
    TWindow w;
    QVERIFY(w.ShowActive());
    Memo(w)->SetLines(Lines{u"one"}, false);
    w.operator()<QLineEdit>("Edit5")->setFocus();
    Memo(w)->selectAll();
    w.operator()<QAction>("Copy1")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    w.operator()<QAction>("Cut1")->trigger();
    QCOMPARE(Memo(w)->Lines().Lines, Lines{});
    w.operator()<QAction>("Paste1")->trigger();
    w.operator()<QAction>("Paste1")->trigger();
    QCOMPARE(Memo(w)->Lines().Lines, Lines{u"oneone"});
    QCOMPARE(w.operator()<QLineEdit>("Edit5")->text(), QString());
  }

  void font() {
    TWorkDir dir;
    TWindow w;
    QFont offered;
    std::optional<QFont> answer;
    w.window->SetFontChooser([&](const QFont& current) {
      offered = current;
      return answer;
    });
    auto* memo = Memo(w);
    const QFont start = memo->font();

    w.operator()<QAction>("Font1")->trigger();  // cancelled
    QCOMPARE(offered, start);
    QCOMPARE(memo->font(), start);

    QFont chosen(QStringLiteral("Serif"));
    chosen.setPixelSize(20);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    answer = chosen;
    w.operator()<QAction>("Font1")->trigger();
    QCOMPARE(memo->font().family(), chosen.family());
    QCOMPARE(memo->font().pixelSize(), 20);
    QVERIFY(memo->font().underline());
    QVERIFY(memo->font().strikeOut());
  }

  void quit() {
    TWorkDir dir;
    TWindow w;
    QVERIFY(w.ShowActive());
    Memo(w)->SetLines(Lines{u"unsaved"}, false);
    w.recorder->records.clear();
    QTest::keyClick(Memo(w), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!w.window->isVisible());
    QVERIFY(w.recorder->records.isEmpty());
  }

  // ---- File browser ----

  void fileList() {
    TWorkDir dir;
    for (const char* name : {"b.txt", "a.txt", "A.txt", ".hidden", "Zeta", "Ωρα.txt", "άλφα.txt"})
      dir.Write(name, "x");
    dir.MakeDir("folder");
    QVERIFY(QFile::link(dir.PathOf("b.txt"), dir.PathOf("link")));
    QVERIFY(QFile::link(dir.PathOf("missing"), dir.PathOf("broken")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.PathOf("pipe")).constData(), 0600), 0);
    dir.Write("run.sh", "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(dir.PathOf("run.sh"), QFile::ReadOwner | QFile::ExeOwner));

    TWindow w;
    QVERIFY(w.ShowActive());
    auto* files = w.operator()<QListWidget>("FileListBox1");
    QCOMPARE(Items(files), (QStringList{"A.txt", "a.txt", "b.txt", "link", "run.sh", "Zeta",
                                        "άλφα.txt", "Ωρα.txt"}));
    QVERIFY(files->item(4)->icon().cacheKey() != files->item(0)->icon().cacheKey());
  }

  void nameBox() {
    TWorkDir dir;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.Write(name, "x");
    TWindow w;
    QVERIFY(w.ShowActive());
    auto* files = w.operator()<QListWidget>("FileListBox1");
    auto* edit1 = w.operator()<QLineEdit>("Edit1");
    auto* viewport = files->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(files, 1));
    QCOMPARE(edit1->text(), QStringLiteral("b.txt"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, ItemCentre(files, 2));
    QCOMPARE(files->selectedItems().size(), 2);
    QCOMPARE(edit1->text(), QStringLiteral("c.txt"));

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, ItemCentre(files, 2));
    QCOMPARE(files->selectedItems().size(), 1);
    QCOMPARE(edit1->text(), QStringLiteral("*.*"));

    QTest::mouseClick(viewport, Qt::LeftButton, {}, ItemCentre(files, 0));
    QCOMPARE(edit1->text(), QStringLiteral("a.txt"));
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    QCOMPARE(edit1->text(), QStringLiteral("b.txt"));
    QCOMPARE(files->selectedItems().size(), 1);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit2"));
  }

  void changeDirectory() {
    TWorkDir dir;
    dir.MakeDir("sub/deeper");
    dir.MakeDir("gone");
    dir.Write("top.txt", "x");
    dir.Write("sub/inner.txt", "x");
    TWindow w;
    QVERIFY(w.ShowActive());
    w.recorder->records.clear();  // no scheme file here
    auto* dirs = w.operator()<TDirectoryListBox>("DirectoryListBox1");
    auto* files = w.operator()<QListWidget>("FileListBox1");
    auto* drives = w.operator()<QComboBox>("DriveComboBox1");
    const QString drive = drives->currentText();
    QVERIFY(dir.Path().startsWith(drive));

    // The directory list shows the ancestors and the subdirectories.
    QVERIFY(dirs->ItemFor("/"));
    QVERIFY(dirs->ItemFor(dir.PathOf("sub")));
    QVERIFY(dirs->ItemFor(dir.PathOf("gone")));
    QVERIFY(!dirs->ItemFor(dir.PathOf("sub/deeper")));

    QTreeWidgetItem* sub = dirs->ItemFor(dir.PathOf("sub"));
    DoubleClick(dirs->viewport(), dirs->visualItemRect(sub).center());
    QCOMPARE(dirs->Directory(), dir.PathOf("sub"));
    QCOMPARE(QDir::currentPath(), dir.PathOf("sub"));
    QCOMPARE(Items(files), QStringList{"inner.txt"});
    QVERIFY(dirs->ItemFor(dir.PathOf("sub/deeper")));
    QCOMPARE(drives->currentText(), drive);

    // Arrow keys move, Enter opens.
    dirs->setFocus();
    dirs->setCurrentItem(dirs->ItemFor(dir.Path()));
    QTest::keyClick(dirs, Qt::Key_Return);
    QCOMPARE(QDir::currentPath(), dir.Path());
    QCOMPARE(Items(files), QStringList{"top.txt"});

    // A directory that went away cannot be entered.
    QVERIFY(QDir(dir.PathOf("gone")).removeRecursively());
    dirs->setCurrentItem(dirs->ItemFor(dir.PathOf("gone")));
    QTest::keyClick(dirs, Qt::Key_Return);
    QCOMPARE(w.recorder->records, QStringList{Msg("Cannot change directory!")});
    QCOMPARE(Items(files), QStringList{});

    // Choosing a drive shows its root.
    const QString home = QDir::homePath();
    Choose(drives, home);
    QCOMPARE(dirs->Directory(), home);
    QCOMPARE(QDir::currentPath(), home);
    Choose(drives, "/");
    QCOMPARE(dirs->Directory(), QStringLiteral("/"));
    QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
  }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
