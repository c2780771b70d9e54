/*
 * Builds the Help dialog: a fixed table of text lines shown in a plain text box, with an OK button
 * below it. The constructor joins the translated lines, measures the longest in the box's own
 * font, and derives from that the widths of the box and the window and the button's position.
 * Heights are constants, and no layout manager adjusts anything later. Showing the dialog places
 * it over its parent, and key handling keeps Esc from closing it.
 */
#include "ui/help_window.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "ui/fonts.h"
#include "ui/placement.h"

namespace zelt {
namespace {

// Lines 10, 20 and 26 end in a space. After the scheme file and the command
// line: Restore Greek, and renaming and concatenating in the file list.
// Each line is translated on its own, so that a translation keeps the lines.
const char* const kHelpLines[] = {
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "ZELT.INI file contains the conversion schemes used to convert"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "from different styles of GREEKLISH to GREEK and vice versa."),
    "",
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " * Every conversion scheme consists of a title and four strings."),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", " * Title starts with [*]. (up to 40 chars)"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", " * All other strings start with [n] where n = 1,2,3 or 4"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " 1. The first string is used to convert from GREEK to GREEKLISH"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "     and contains the replacement characters for the 48 letters"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "     of the greek alphabet. (24 capitals, 24 small)"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "     Note that \"final sigma\" and vowels with stress are "),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "     AUTOMATICALLY converted to the right character"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " 2. The second string is used to convert from GREEKLISH to GREEK"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "     and contains the replacement chars for the 52 letters of"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "     the latin alphabet (26 capitals, 26 small)"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " 3. The third string contains multi-letter conversions from GREEK"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "    to GREEKLISH. Up to 32 conversions allowed, 3-letters max"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "    separate conversions with spaces (as many as you want)"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "    and put a hyphen (-) between the \"words\". For example if you"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "    want to convert θ (Greek Theta) to \"th\" write:  θ-th"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "    You should do the work for both capitals and small letter "),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "conversions."),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " 4. The fourth string contains multi-letter conversions from GREEKLISH"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "    to GREEK."),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", " ATTENTION"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " * the underscore _ is used in place of letters that wont be converted."),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " * if the strings [1][2] are not 48 or 52 letters long respectively then "),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "   the whole conversion scheme is automatically rejected and wont be"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "   displayed in the program's Conversion Scheme List Box."),
    "",
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "COMMAND LINE SYNTAX:"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "ZELT <source filename> <target filename> <type>"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "type is 1 or 2, 1 for GREEK to GREEKLISH, 2 for the opposite."),
    "",
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "RESTORE GREEK:"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " Convert > Restore Greek (Ctrl+R), or the button beside Reload INI,"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " turns Greeklish as people write it into spelled, accented Greek:"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " the selected text, or the whole text when nothing is selected."),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " \"Preserve HTML codes\" leaves HTML tags as they are; Ctrl+Z undoes"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " the whole restore. Words where the choice was close are underlined:"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " right-click one to choose one of its alternatives instead."),
    "",
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "RENAMING AND CONCATENATING FILES:"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " * Rename: click a file in the file list; its name shows in the box"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "   above the list. Type its new name in \"New Name\" and press the"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "   rename button. A file that exists already is never replaced."),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      " * Concatenate: select two or more files in the file list"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "   (Ctrl+click, Shift+click), type the name of a new file in"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "   \"New Name\" and press the concatenate button. The files are"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp",
                      "   joined in the order of the list, and then you are asked"),
    QT_TRANSLATE_NOOP("zelt::TfrmHelp", "   whether to delete them."),
};

// The height of the room the text and the button were laid out in; the
// width grows to the longest line.
constexpr int kClientHeight = 330;
// The heights fit together with the positions in the constructor: the text runs from y = 4 to 301,
// the button from 304 to 329, inside a room of 330. Changing one means checking the others.
constexpr int kMemoHeight = 297;
// The lower limit for the text's width, used when all lines are short, as they may be in a
// translation.
constexpr int kMinMemoWidth = 375;
constexpr QSize kButtonSize(75, 25);

// The width a plain text box needs to show every line of `text` unbroken:
// the longest line, the document's margins, the frame, the scroll bar and
// room for the caret.
int WidthForLines(const QPlainTextEdit& memo, const QString& text) {
  // Measures with the font the box has now, so the font must be set before this is called.
  const QFontMetrics metrics(memo.font());
  int longest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    longest = std::max(longest, metrics.horizontalAdvance(line));
  // The margin is a fractional number and is rounded up before doubling: 4.5 on each side counts
  // as 10 in all.
  const int margins = 2 * static_cast<int>(std::ceil(memo.document()->documentMargin()));
  const int frame = 2 * memo.frameWidth();
  // The size hint is used because the bar has not been laid out before the window shows. Its width
  // always counts, since the constructor keeps the bar visible.
  const int scrollBar = memo.verticalScrollBar()->sizeHint().width();
  // The last 2 pixels are slack, so that a line exactly as wide as the room does not wrap.
  return longest + margins + frame + scrollBar + memo.cursorWidth() + 2;
}

}  // namespace

// The order matters: font, then text, then the measured width, on which the button's position and
// the window's size depend. Both child widgets belong to the dialog and are deleted with it.
TfrmHelp::TfrmHelp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(tr("Help"));
  // With CustomizeWindowHint the window gets just the title bar parts listed here instead of the
  // default set.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFont(Sans(11));

  // No layout: the text keeps its size when the window is resized.
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));

  // Has to come before WidthForLines(), which reads the font from the box.
  Memo1->setFont(Sans(11));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Wrapping is a fallback: with the horizontal bar off, a line wider than the box would otherwise
  // be cut off.
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab moves on to the button instead of being taken by the text box.
  Memo1->setTabChangesFocus(true);
  QString text;
  for (std::size_t i = 0; i < std::size(kHelpLines); ++i) {
    // The break goes before every line but the first, so the text does not end in an empty line.
    if (i > 0) text += QLatin1Char('\n');
    // An empty entry skips the lookup and leaves a blank line. For the others, tr() searches under
    // this class's context, so the context named in the table must stay equal to the class's full
    // name.
    if (*kHelpLines[i]) text += tr(kHelpLines[i]);
  }
  Memo1->setPlainText(text);
  // Every line shows as written: no line is broken in two.
  const int memoWidth = std::max(kMinMemoWidth, WidthForLines(*Memo1, text));
  // The box starts 2 pixels from the left, and the window is made 4 wider than the box, which
  // leaves the same 2 on the right.
  Memo1->setGeometry(2, 4, memoWidth, kMemoHeight);

  btnOK = new QPushButton(tr("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  // Lines up the button's right edge with the text's: for a text width of 375 the button starts at
  // x = 302 and ends at 377, which is 2 + 375.
  btnOK->setGeometry(QRect(QPoint(2 + memoWidth - kButtonSize.width(), 304), kButtonSize));
  // As the default button it answers Enter, which QDialog passes on to it.
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

  // The text box was created first and would come first in the Tab order; this puts the button
  // ahead of it.
  setTabOrder(btnOK, Memo1);
  // Asked for before the window shows, the focus takes effect once the window becomes active.
  btnOK->setFocus();
  resize(memoWidth + 4, kClientHeight);
}

// Placement waits until here, when the size set by the constructor is in force. No flag limits it
// to the first time, so the window is placed anew at each show event. The parent is null if none
// was given to the constructor.
void TfrmHelp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlaceOver(*this, parentWidget());
}

// QDialog would answer Esc by rejecting, which closes the window. A plain Esc is therefore marked
// as handled and goes no further, while Esc with a modifier held still reaches the base class.
void TfrmHelp::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  // The base class must see the remaining keys, because it turns Enter into a click on the default
  // button.
  QDialog::keyPressEvent(event);
}

}  // namespace zelt
