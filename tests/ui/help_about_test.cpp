// The Help and About windows: their texts, places, sizes and looks, how they
// close, the licence and the documentation folder About names, and how the
// menu opens them (modally, destroyed after closing).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <memory>

#include "ui/about_window.h"
#include "ui/help_window.h"
#include "ui/translation.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;

namespace {

// Checks the Help and About dialogs, first built directly and then opened from the main window's
// menu. The direct tests show a dialog without a modal loop, fetch its controls by object name and
// compare texts, geometry, focus and the dialog's result. The menu tests trigger the real actions,
// once through the modal loop, with timers acting inside it, and once through a runner that takes
// the loop's place. The list that follows is the help text expected, one entry for each line.
const QStringList kHelpText{
    "ZELT.INI file contains the conversion schemes used to convert",
    "from different styles of GREEKLISH to GREEK and vice versa.",
    "",
    " * Every conversion scheme consists of a title and four strings.",
    " * Title starts with [*]. (up to 40 chars)",
    " * All other strings start with [n] where n = 1,2,3 or 4",
    " 1. The first string is used to convert from GREEK to GREEKLISH",
    "     and contains the replacement characters for the 48 letters",
    "     of the greek alphabet. (24 capitals, 24 small)",
    "     Note that \"final sigma\" and vowels with stress are ",
    "     AUTOMATICALLY converted to the right character",
    " 2. The second string is used to convert from GREEKLISH to GREEK",
    "     and contains the replacement chars for the 52 letters of",
    "     the latin alphabet (26 capitals, 26 small)",
    " 3. The third string contains multi-letter conversions from GREEK",
    "    to GREEKLISH. Up to 32 conversions allowed, 3-letters max",
    "    separate conversions with spaces (as many as you want)",
    "    and put a hyphen (-) between the \"words\". For example if you",
    "    want to convert θ (Greek Theta) to \"th\" write:  θ-th",
    "    You should do the work for both capitals and small letter ",
    "conversions.",
    " 4. The fourth string contains multi-letter conversions from GREEKLISH",
    "    to GREEK.",
    " ATTENTION",
    " * the underscore _ is used in place of letters that wont be converted.",
    " * if the strings [1][2] are not 48 or 52 letters long respectively then ",
    "   the whole conversion scheme is automatically rejected and wont be",
    "   displayed in the program's Conversion Scheme List Box.",
    "",
    "COMMAND LINE SYNTAX:",
    "ZELT <source filename> <target filename> <type>",
    "type is 1 or 2, 1 for GREEK to GREEKLISH, 2 for the opposite.",
    "",
    "RESTORE GREEK:",
    " Convert > Restore Greek (Ctrl+R), or the button beside Reload INI,",
    " turns Greeklish as people write it into spelled, accented Greek:",
    " the selected text, or the whole text when nothing is selected.",
    " \"Preserve HTML codes\" leaves HTML tags as they are; Ctrl+Z undoes",
    " the whole restore. Words where the choice was close are underlined:",
    " right-click one to choose one of its alternatives instead.",
    "",
    "RENAMING AND CONCATENATING FILES:",
    " * Rename: click a file in the file list; its name shows in the box",
    "   above the list. Type its new name in \"New Name\" and press the",
    "   rename button. A file that exists already is never replaced.",
    " * Concatenate: select two or more files in the file list",
    "   (Ctrl+click, Shift+click), type the name of a new file in",
    "   \"New Name\" and press the concatenate button. The files are",
    "   joined in the order of the list, and then you are asked",
    "   whether to delete them.",
};

// A mask for the title bar's buttons, compared after an AND with a window's flags: Help must have
// all of them and About none.
const Qt::WindowFlags kTitleButtons =
    Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// The type asked for decides what a test can look at: QWidget is enough for places and sizes,
// QLabel or QPushButton is needed for texts.
template <typename T>
T* Child(const QWidget& window, const char* name) {
  return Control<T>(window, name);
}

// Shows `window` without a modal loop of its own.
bool ShowExposed(QWidget& window) {
  // show() returns at once, where exec() would block. The wait matters because focus and key
  // presses need a window that is really up; a timeout gives false, which the callers turn into a
  // failure.
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

}  // namespace

class HelpAboutTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first test, so the windows below are created with the title already set.
  void initTestCase() { SetApplicationTitle(); }

  // ---- Help ----

  void helpText() {
    TfrmHelp help;
    auto* memo = Child<QPlainTextEdit>(help, "Memo1");
    // split() keeps empty parts, so a lost or added blank line makes the lists differ.
    QCOMPARE(memo->toPlainText().split('\n'), kHelpText);
    // What is easy to lose on the way: the spaces at the ends and the empty lines.
    for (const int line : {10, 20, 26}) QVERIFY(kHelpText[line - 1].endsWith(' '));
    for (const int line : {3, 29}) QVERIFY(kHelpText[line - 1].isEmpty());
    QVERIFY(!memo->isReadOnly());
  }

  void helpWindow() {
    TfrmHelp help;
    QVERIFY(ShowExposed(help));
    QCOMPARE(help.objectName(), QStringLiteral("frmHelp"));
    QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
    // The window carries other flags too, such as its type, so the mask is applied before
    // comparing.
    QCOMPARE(help.windowFlags() & kTitleButtons, kTitleButtons);
    // Equal minimum and maximum sizes would mean a window that cannot be resized.
    QVERIFY(help.minimumSize() != help.maximumSize());
    QCOMPARE(help.font().pixelSize(), 11);

    auto* memo = Child<QPlainTextEdit>(help, "Memo1");
    // As wide as the longest line needs, never narrower than it was laid out.
    const int width = memo->width();
    // The width depends on the font in use, so it is read from the text box and the other places
    // are worked out from it; 375 is the least it may be.
    QVERIFY(width >= 375);
    QCOMPARE(memo->geometry(), QRect(2, 4, width, 297));
    // Two pixels are left free on either side of the text box: a box 375 wide gives a window of
    // 379.
    QCOMPARE(help.size(), QSize(width + 4, 330));
    QCOMPARE(memo->font().pixelSize(), 11);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // With wrapping on, a line that is too long would break in two rather than run out of sight,
    // which is why the loop below counts the lines of each block.
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Every line of the help shows as written, none broken in two (each is
    // scrolled to first: the text box lays out only what it has shown).
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
      memo->setTextCursor(QTextCursor(block));
      memo->ensureCursorVisible();
      QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    auto* ok = Child<QPushButton>(help, "btnOK");
    // The button ends where the text box ends. At a width of 375 it starts at 302 and takes 75
    // pixels, up to 377, which is also 2 + 375.
    QCOMPARE(ok->geometry(), QRect(width + 2 - 75, 304, 75, 25));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    // Focus arrives after the window is activated, so it is waited for; the Tab press below
    // depends on OK having it.
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), memo);

    // Without a main window: in the middle of the screen.
    const QRect screen = help.screen()->availableGeometry();
    QVERIFY(screen.contains(help.frameGeometry()));
    // Halving an odd width or height can put the centre a pixel off in each direction, so a total
    // distance of 2 is accepted.
    QVERIFY((help.frameGeometry().center() - screen.center()).manhattanLength() <= 2);

    // The text keeps its size when the window grows.
    help.resize(help.size() + QSize(120, 80));
    // 120 more than width + 4, and 80 more than 330. The wait allows for a window system that
    // applies the new size later.
    QTRY_COMPARE(help.size(), QSize(width + 124, 410));
    QCOMPARE(memo->geometry(), QRect(2, 4, width, 297));
  }

  // Help and About open centred over the main window, and wholly on its
  // screen when the main window is near an edge.
  void placedOnTheScreen_data() {
    QTest::addColumn<bool>("help");
    QTest::addColumn<QPoint>("mainAt");  // relative to the screen's top left
    QTest::addColumn<bool>("centred");
    // A negative position means that the main window is not moved and stays where it opened.
    QTest::newRow("help, main window in the middle") << true << QPoint(-1, -1) << true;
    QTest::newRow("help, main window at the top left") << true << QPoint(0, 0) << true;
    // Centring over a main window this far out would push the dialog past the screen's edge, so it
    // must be shifted back and is no longer centred.
    QTest::newRow("help, main window off the bottom right") << true << QPoint(600, 500) << false;
    QTest::newRow("about, main window at the top left") << false << QPoint(0, 0) << true;
    QTest::newRow("about, main window off the bottom right") << false << QPoint(700, 560) << false;
  }

  void placedOnTheScreen() {
    QFETCH(bool, help);
    QFETCH(QPoint, mainAt);
    QFETCH(bool, centred);
    TWindowFixture w;
    QVERIFY(w.Start());
    const QRect screen = w.Window->screen()->availableGeometry();
    if (mainAt.x() >= 0) w.Window->move(screen.topLeft() + mainAt);
    // Declared after the fixture and so destroyed before it: the dialog takes itself off its
    // parent's list of children, and the main window does not delete it a second time.
    std::unique_ptr<QDialog> dialog;
    if (help)
      dialog = std::make_unique<TfrmHelp>(w.Window.get());
    else
      dialog = std::make_unique<TfrmAbout>(w.Window.get());
    QVERIFY(ShowExposed(*dialog));
    // frameGeometry() includes the title bar and borders, so the decoration has to be on the
    // screen as well.
    QVERIFY2(screen.contains(dialog->frameGeometry()), "wholly on the screen");
    const QPoint offset = dialog->frameGeometry().center() - w.Window->frameGeometry().center();
    // The comparison works both ways: where the row says false, a dialog that is still centred
    // fails too.
    QCOMPARE(offset.manhattanLength() <= 2, centred);
  }

  void helpCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    // QDialog by itself rejects on Esc, so these two rows show that Help holds the key back,
    // whether OK or the text is sent it.
    QTest::newRow("Esc does nothing") << "Esc" << false << 0;
    QTest::newRow("Esc in the text does nothing") << "Esc in text" << false << 0;
    QTest::newRow("Enter presses OK") << "Enter" << true << int(QDialog::Accepted);
    QTest::newRow("a click on OK") << "click" << true << int(QDialog::Accepted);
    // Rejected is 0, the same value the result is set to beforehand, so for this row it is the
    // visibility that proves the window closed.
    QTest::newRow("the close box") << "close" << true << int(QDialog::Rejected);
  }

  void helpCloses() {
    QFETCH(QString, how);
    QFETCH(bool, closes);
    QFETCH(int, result);
    TfrmHelp help;
    help.setResult(0);
    QVERIFY(ShowExposed(help));
    auto* ok = Child<QPushButton>(help, "btnOK");
    // Waiting for the focus makes sure that the window is active and ready for keys before one is
    // sent.
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    if (how == "Esc")
      QTest::keyClick(ok, Qt::Key_Escape);
    else if (how == "Esc in text")
      QTest::keyClick(Child<QPlainTextEdit>(help, "Memo1"), Qt::Key_Escape);
    else if (how == "Enter")
      QTest::keyClick(ok, Qt::Key_Return);
    else if (how == "click")
      QTest::mouseClick(ok, Qt::LeftButton);
    else
      help.close();
    QCOMPARE(help.isVisible(), !closes);
    QCOMPARE(help.result(), result);
  }

  // ---- About ----

  void aboutWindow() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    w.Window->move(0, 0);  // away from the screen's centre
    TfrmAbout about(w.Window.get());
    QVERIFY(ShowExposed(about));
    QCOMPARE(about.objectName(), QStringLiteral("frmAbout"));
    QCOMPARE(about.windowTitle(), QStringLiteral("About ..."));
    QCOMPARE(about.size(), QSize(274, 359));
    // A fixed size: with both limits equal the user cannot resize the window.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    // An empty set of flags: none of the title buttons in the mask may be present.
    QCOMPARE(about.windowFlags() & kTitleButtons, Qt::WindowFlags());
    QCOMPARE(about.font().pixelSize(), 12);
    const QPoint offset = about.frameGeometry().center() - w.Window->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, "centred over the main window");

    // Places are relative to the parent named beside them, not to the dialog. lblName at (36, 4)
    // in Panel1, which is itself at (1, 4), stands at (37, 8) in the dialog.
    const struct {
      const char* name;
      const char* parent;
      QRect place;  // an empty size: as large as its text, centred across its parent
    } places[] = {
        {"Panel1", "frmAbout", {1, 4, 272, 65}}, {"Image2", "Panel1", {4, 4, 32, 32}},
        {"lblName", "Panel1", {36, 4, 199, 24}}, {"lblCopyright", "Panel1", {44, 46, 185, 13}},
        {"Label3", "Panel1", {68, 28, 136, 13}}, {"Panel2", "frmAbout", {1, 72, 272, 257}},
        {"Label8", "Panel2", {10, 8, 253, 57}},  {"Label5", "Panel2", {22, 68, 229, 65}},
        {"Label7", "Panel2", {6, 172, 261, 81}}, {"Label10", "Panel2", {0, 135, 0, 0}},
        {"Label11", "Panel2", {0, 150, 0, 0}},   {"btnOK", "frmAbout", {196, 332, 75, 25}},
    };
    for (const auto& place : places) {
      auto* control = Child<QWidget>(about, place.name);
      QCOMPARE(control->parentWidget()->objectName(), QString(place.parent));
      // QRect counts as empty when its width or height is zero, so the rows for Label10 and
      // Label11 come here with their y alone to compare.
      if (place.place.isEmpty()) {
        QCOMPARE(control->y(), place.place.y());
        QCOMPARE(control->size(), control->sizeHint());
        // The free space to the right. QRect::right() is x + width - 1, hence the last
        // subtraction: in a parent 272 wide, a label at 86 that is 100 wide has right() 185 and
        // leaves 272 - 185 - 1 = 86.
        const int right = control->parentWidget()->width() - control->geometry().right() - 1;
        // An odd amount of free space cannot be halved evenly, so the two sides may differ by one
        // pixel.
        QVERIFY2(qAbs(control->x() - right) <= 1, place.name);
      } else {
        // Position and size are compared apart, so a failure tells which of the two is off.
        QCOMPARE(control->pos(), place.place.topLeft());
        QCOMPARE(control->size(), place.place.size());
      }
      QVERIFY(control->isVisible());
    }
    for (const char* panel : {"Panel1", "Panel2"})
      QCOMPARE(Child<QFrame>(about, panel)->frameStyle(), QFrame::Box | QFrame::Sunken);

    const auto label = [&about](const char* name) { return Child<QLabel>(about, name); };
    QCOMPARE(label("lblName")->text(), QStringLiteral("ZELT v3.00"));
    QCOMPARE(label("lblName")->font().pixelSize(), 21);
    QCOMPARE(label("lblCopyright")->text(), QStringLiteral("\u00A9 2026 The ZELT developers"));
    QVERIFY(w.Window->windowTitle().endsWith(label("lblCopyright")->text()));
    QCOMPARE(label("lblCopyright")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(label("Label3")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QVERIFY(label("Label3")->text().contains("ZELT"));
    for (const char* name : {"lblName", "lblCopyright", "Label8", "Label5", "Label7"})
      QCOMPARE(label(name)->alignment(), Qt::AlignCenter);
    // These labels wrap, so their height follows from their width; heightForWidth() gives what the
    // text needs at the width the label has.
    for (const char* name : {"Label8", "Label5", "Label7"}) {
      QVERIFY(label(name)->wordWrap());
      QVERIFY(!label(name)->text().isEmpty());
      // The notice fits its box.
      QVERIFY(label(name)->heightForWidth(label(name)->width()) <= label(name)->height());
    }
    QCOMPARE(label("Label10")->text(), QStringLiteral("Documentation folder :"));
    QLabel* link = label("Label11");
    // The installed documentation, beside the program as its data is.
    QCOMPARE(link->toolTip(), TfrmAbout::DefaultDocDir());
    QVERIFY(link->toolTip().endsWith(QStringLiteral("/share/doc/zelt")));
    QVERIFY(link->font().bold());
    QCOMPARE(link->font().pixelSize(), 13);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label("Image2")->pixmap().size(), QSize(32, 32));

    auto* ok = Child<QPushButton>(about, "btnOK");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QTRY_COMPARE(QApplication::focusWidget(), ok);
  }

  void aboutCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Esc does nothing") << "Esc" << false;
    // About refuses the close event, which also fits a window without a close button. OK, by key
    // or by mouse, is the way out that the rows below test.
    QTest::newRow("a close request does nothing") << "close" << false;
    QTest::newRow("Enter presses OK") << "Enter" << true;
    QTest::newRow("a click on OK") << "click" << true;
  }

  void aboutCloses() {
    QFETCH(QString, how);
    QFETCH(bool, closes);
    TfrmAbout about;
    // A known value to start from, so that a request the window ignores can be told from one that
    // changed the result.
    about.setResult(0);
    QVERIFY(ShowExposed(about));
    auto* ok = Child<QPushButton>(about, "btnOK");
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    if (how == "Esc")
      QTest::keyClick(ok, Qt::Key_Escape);
    else if (how == "close")
      QVERIFY(!about.close());
    else if (how == "Enter")
      QTest::keyClick(ok, Qt::Key_Return);
    else
      QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(about.isVisible(), !closes);
    // Accepted is 1. A window that stayed open must still hold the 0 it was given above.
    QCOMPARE(about.result(), closes ? int(QDialog::Accepted) : 0);
  }

  void documentationFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("whole");  // shown whole, or shortened in the middle
    QTest::newRow("installed") << "/usr/share/doc/zelt" << true;
    // Too long for the panel, so the middle of the path gives way while both ends stay readable.
    QTest::newRow("a long path")
        << "/home/someone/programs/zelt-3.0.0/install/prefix/share/doc/zelt" << false;
  }

  // Label11 shows the folder (its tip the whole path) and a click on it opens
  // the folder; a click on the caption does nothing.
  void documentationFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, whole);
    TfrmAbout about(nullptr, folder);
    QList<QUrl> opened;
    // Takes the place of the real opener, so a click is recorded here and starts no file manager.
    about.SetUrlOpener([&opened](const QUrl& url) { opened << url; });
    QVERIFY(ShowExposed(about));
    auto* link = Child<QLabel>(about, "Label11");
    QCOMPARE(link->toolTip(), folder);
    // Compared with the column, not just verified: a short path must appear unchanged and the long
    // one must differ from its full form.
    QCOMPARE(link->text() == folder, whole);
    // The first five characters are "/usr/" in one row and "/home" in the other; together with the
    // ending checked next they show that the shortening spares both ends.
    QVERIFY(link->text().startsWith(folder.left(5)));
    QVERIFY(link->text().endsWith(QStringLiteral("doc/zelt")));
    QVERIFY2(link->parentWidget()->rect().contains(link->geometry()), "within the panel");
    // The caption is clicked while the list is still empty, so the comparison after the second
    // click proves that exactly one address was opened, and by the link.
    QTest::mouseClick(Child<QLabel>(about, "Label10"), Qt::LeftButton);
    QVERIFY(opened.isEmpty());
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    QVERIFY(about.isVisible());
  }

  void aboutTellsTheLicence_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("terms");     // Label8
    QTest::addColumn<QString>("warranty");  // Label7
    QTest::newRow("English") << QLocale::c() << "GNU General Public License, version 3 or any later"
                             << "no warranty";
    // The licence keeps its English name in the Greek text; the words around it are translated.
    QTest::newRow("Greek") << QLocale(QLocale::Greek, QLocale::Greece)
                           << "GNU General Public License, έκδοση 3 ή νεότερη"
                           << "χωρίς καμία εγγύηση";
  }

  // The notices state the licence (GPL version 3 or later) and that there is
  // no warranty, and no text names a web site, which the program has none of.
  void aboutTellsTheLicence() {
    QFETCH(QLocale, locale);
    QFETCH(QString, terms);
    QFETCH(QString, warranty);
    // Installed before the dialog is built, so that its texts are made in the language of the row.
    InstallTranslation(locale);
    TfrmAbout about;
    QVERIFY(ShowExposed(about));
    const QString licence = Child<QLabel>(about, "Label8")->text();
    const QString noWarranty = Child<QLabel>(about, "Label7")->text();
    QStringList texts;
    // Tips are gathered along with the texts, since the full path of the documentation folder may
    // stand in the tip alone.
    for (const QLabel* label : about.findChildren<QLabel*>())
      texts << label->text() << label->toolTip();
    // The language is put back before the checks: a failed QVERIFY2 leaves the function, and the
    // tests after it would otherwise run in Greek. The texts needed have been copied by now.
    InstallTranslation(QLocale::c());
    QVERIFY2(licence.contains(terms), qPrintable(licence));
    QVERIFY2(noWarranty.contains(warranty), qPrintable(noWarranty));
    QVERIFY2(noWarranty.contains("GNU General Public License"), qPrintable(noWarranty));
    // Goes over all the labels of the dialog, with or without a name of their own, so a label
    // added later is covered too.
    for (const QString& text : texts) {
      QVERIFY2(!text.contains("http") && !text.contains("www", Qt::CaseInsensitive) &&
                   !text.contains("example.org"),
               qPrintable(text));
    }
  }

  // ---- Opening them from the menu ----

  void menuOpensModally_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::newRow("General Instructions") << "Contents1"
                                          << "frmHelp";
    QTest::newRow("About") << "About1"
                           << "frmAbout";
  }

  // The real modal loop: a timer finds the window while it runs and presses
  // Enter; a second one ends the loop should that not close it.
  void menuOpensModally() {
    QFETCH(QString, entry);
    QFETCH(QString, window);
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    // A QPointer turns null when its object is destroyed, which lets the test ask about the window
    // afterwards without touching freed memory. What else it wants to know is copied into the
    // variables below while the window still exists.
    QPointer<QWidget> seen;
    QString name;
    bool modal = false;
    bool visible = false;
    QWidget* parent = nullptr;
    QTimer finder;
    finder.setInterval(10);
    // The first ticks may come before the dialog is up; they return and leave the timer running
    // until there is a modal window.
    connect(&finder, &QTimer::timeout, this, [&] {
      QWidget* open = QApplication::activeModalWidget();
      if (!open) return;
      // Stopped before the key press, so that no later tick presses Enter again.
      finder.stop();
      seen = open;
      name = open->objectName();
      modal = open->isModal() && open->windowModality() == Qt::ApplicationModal;
      visible = open->isVisible();
      parent = open->parentWidget();
      // Sent last, because it may close the window that the lines above read from.
      QTest::keyClick(open, Qt::Key_Return);
    });
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [&] {
      guardFired = true;
      // Ends the modal loop with a result of its own. Without this a dialog that ignored Enter
      // would keep trigger() from returning and hang the run.
      if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->done(-1);
    });
    finder.start();
    guard.start(10'000);
    // Blocks until the dialog closes, so both timers have to be running already; they fire inside
    // the dialog's own event loop.
    w.ByName<QAction>(entry)->trigger();
    guard.stop();
    finder.stop();

    // Checked first, since a dialog that had to be ended by the guard makes the later findings
    // misleading.
    QVERIFY2(!guardFired, "Enter closed the window");
    QCOMPARE(name, window);
    QVERIFY(modal);
    QVERIFY(visible);
    QCOMPARE(parent, w.Window.get());
    QVERIFY2(seen.isNull(), "destroyed after closing");
    // Also rules out a dialog that is closed and hidden but still kept as a child of the main
    // window.
    QCOMPARE(w.Window->findChildren<QDialog*>().size(), 0);
  }

  // Through the dialog runner: what the menu entry creates each time.
  void menuCreatesEachTime() {
    TWindowFixture w;
    // The main window can stay hidden: the runner shows no dialog, and triggering an action does
    // not need a visible menu.
    QVERIFY(w.Start({.Schemes = false, .Show = false}));
    QStringList shown;
    QList<QPointer<QDialog>> dialogs;
    // Called in place of the modal loop. It notes what it was handed and answers as if OK had been
    // pressed, so each trigger() returns at once.
    w.Window->SetDialogRunner([&](QDialog& dialog) {
      shown << dialog.objectName() + ": " + dialog.windowTitle();
      dialogs << &dialog;
      return int(QDialog::Accepted);
    });
    // Help comes twice, with About between, so a dialog kept from the first time and used again
    // would be noticed.
    for (QAction* entry : {w.HelpCommand(), w.AboutCommand(), w.HelpCommand()}) entry->trigger();
    QCOMPARE(shown, (QStringList{"frmHelp: Help", "frmAbout: About ...", "frmHelp: Help"}));
    // The pointers are looked at after all the actions have returned; null in each shows that no
    // dialog outlived its menu entry.
    for (const QPointer<QDialog>& dialog : dialogs) QVERIFY(dialog.isNull());
  }
};

QTEST_MAIN(HelpAboutTest)
#include "help_about_test.moc"
