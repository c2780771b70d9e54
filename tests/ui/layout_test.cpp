// The window's layout: every control's place, size, text and hint, the
// docking on resize and the smallest size, the tab order, the menu, the
// state at start, and the yellow caption readable on any desktop.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <cmath>

#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;

namespace {

// A size of -1: the control's natural size (labels size themselves to their
// text in the desktop's font). A right-aligned label ends at `right` and
// starts at its place unless its text needs more room.
struct TPlace {
  // Object name the control is found by; also the name of its test row, so a failure says which
  // control is off.
  const char* name;
  // Object name of the control's direct parent, whose top left corner is the origin of `geometry`.
  const char* panel;
  QRect geometry;
  // An empty string is checked too: the control must then show no text.
  const char* text;  // caption or box text; nullptr: none to check
  const char* hint;  // tool tip; nullptr: none
  // One past the label's last pixel column; 0 marks a control placed by its left edge alone.
  int right = 0;
};

// Each entry becomes a test row of its own through controls_data(), so a control added here is
// checked with no further code.
const TPlace kPlaces[] = {
    {"Edit1", "Panel1", {4, 0, 145, 21}, "*.*", nullptr},
    {"FileListBox1", "Panel1", {4, 24, 145, 201}, nullptr, nullptr},
    {"DirectoryListBox1", "Panel1", {4, 228, 145, 129}, nullptr, nullptr},
    {"DriveComboBox1", "Panel1", {4, 360, 145, 19}, nullptr, nullptr},
    {"FilterComboBox1", "Panel1", {4, 382, 145, 21}, "All Files (*.*)", nullptr},
    {"Label1", "Panel2", {8, 8, -1, -1}, "New Name", nullptr},
    {"Edit2", "Panel2", {76, 4, 165, 21}, "", nullptr},
    {"btnSave", "Panel2", {260, 4, 36, 25}, "", "Save File"},
    {"btnRename", "Panel2", {300, 4, 36, 25}, "", "Rename File"},
    {"btnConcat", "Panel2", {340, 4, 36, 25}, "", "Concatenate Selected Files"},
    {"btnGreeklish", "Panel2", {4, 36, 101, 29}, "Greeklish", "Convert to Greeklish"},
    {"btnGreek", "Panel2", {4, 72, 101, 29}, "Ελληνικά", "Convert to Greek"},
    {"Label3", "Panel2", {120, 44, -1, -1}, "Find", nullptr, 140},
    {"Edit4", "Panel2", {144, 40, 69, 21}, "", nullptr},
    {"Label4", "Panel2", {236, 44, -1, -1}, "Replace with", nullptr, 300},
    {"Edit5", "Panel2", {304, 40, 69, 21}, "", nullptr},
    {"btnReplace", "Panel2", {380, 40, 33, 25}, "", "Make all replacements"},
    {"HTMLCheckBox", "Panel2", {128, 68, 137, 17}, "Preserve HTML codes", nullptr},
    {"btnReloadINI", "Panel2", {316, 72, 105, 29}, "Reload INI", nullptr},
    {"btnRestore", "Panel2", {272, 72, 36, 29}, "", "Restore Greek: spelled and accented (Ctrl+R)"},
    {"CheckBox1", "Panel2", {472, 4, 133, 17}, "Use Conv Scheme :", nullptr},
    {"ListBox1", "Panel2", {424, 24, 233, 81}, nullptr, nullptr},
};

// A check box counts as a button here. A widget of another kind gives a null string, which equals
// "" when compared, so an entry for such a widget should have nullptr as its text.
QString TextOf(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  return {};
}

// One expected menu entry. Separators are listed as well, since entries are matched by position
// and a separator has an object name to check too.
struct TEntry {
  const char* name;
  const char* caption;  // nullptr: a separator
  // Left empty for a command without a key, and for a separator.
  QKeySequence shortcut;
};

// Relative luminance and contrast ratio as WCAG 2 defines them.
double Luminance(const QColor& colour) {
  // Undoes the sRGB curve for one channel from 0 to 1. The grey 0x35 is 53/255 = 0.208 and comes
  // out as about 0.036.
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so black gives 0 and white 1; pure yellow, with no blue, gives 0.2126
  // + 0.7152 = 0.9278.
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

// The order of the two colours does not matter: the lighter is always divided by the darker, so
// the result runs from 1 (equal luminance) to 21 (black and white).
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What is painted behind `widget`: the background of the nearest of it and
// its parents that fills its own (a window always does).
QColor Backdrop(const QWidget& widget, QPalette::ColorGroup group) {
  // The climb cannot run past the top: a widget without a parent is itself a window, which ends
  // the loop.
  const QWidget* w = &widget;
  while (!w->autoFillBackground() && !w->isWindow()) w = w->parentWidget();
  // Palette and role are both those of the widget found, not of the one asked about, as a parent
  // may fill itself with a role or colour of its own.
  return w->palette().color(group, w->backgroundRole());
}

// A dark desktop's colours, as dark themes give them.
QPalette DarkPalette() {
  QPalette dark;
  // Set without a colour group, a colour holds for active, inactive and disabled alike, so the
  // disabled check runs against these same values.
  dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  dark.setColor(QPalette::AlternateBase, QColor(0x2A, 0x2A, 0x2A));
  dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  return dark;
}

}  // namespace

// Every test function that needs a window builds its own fixture, so none depends on what another
// did to its window. The application's palette is shared by all of them, which is why
// useSchemeReadable() puts it back.
class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the first test function, so the title is set before any window
  // is made.
  void initTestCase() { SetApplicationTitle(); }

  // A row carries only the index into kPlaces, as an int needs no registration to be a column
  // type, unlike TPlace.
  void controls_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(std::size(kPlaces)); ++i)
      QTest::newRow(kPlaces[i].name) << i;
  }

  void controls() {
    QFETCH(int, index);
    const TPlace& place = kPlaces[index];
    TWindowFixture w;
    QVERIFY(w.Start());
    auto* control = w.ByName<QWidget>(place.name);
    QCOMPARE(control->parentWidget()->objectName(), QString(place.panel));
    // Right-aligned labels are checked by their right edge, since their left one may move with the
    // font.
    if (place.right) {
      const QSize natural = control->sizeHint();
      QCOMPARE(control->y(), place.geometry.y());
      // QRect::right() is the last column inside, hence the + 1: a label ending at 140 has its
      // last pixel in column 139.
      QCOMPARE(control->geometry().right() + 1, place.right);
      // Label3 has 20 pixels from 120 to 140. A text 15 wide leaves it starting at 120; one 26
      // wide pushes the start left to 114.
      QCOMPARE(control->x(), std::min(place.geometry.x(), place.right - natural.width()));
      QCOMPARE(control->height(), natural.height());
    } else {
      QCOMPARE(control->pos(), place.geometry.topLeft());
      // A width of -1 selects the natural size for the height as well.
      QSize size = place.geometry.width() >= 0 ? place.geometry.size() : control->sizeHint();
      // A check box grows to the right when the desktop's font needs more room.
      if (qobject_cast<QCheckBox*>(control))
        size.setWidth(std::max(size.width(), control->sizeHint().width()));
      QCOMPARE(control->size(), size);
    }
    if (place.text) QCOMPARE(TextOf(control), QString::fromUtf8(place.text));
    // The scheme list's tip names the scheme file in use (scheme_file_test).
    if (QLatin1String(place.name) != QLatin1String("ListBox1"))
      QCOMPARE(control->toolTip(), place.hint ? QString(place.hint) : QString());
    // Check boxes are checkable and so exempt; buttons with a caption, such as "Reload INI", need
    // a glyph like the others.
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && !button->isCheckable())
      QVERIFY2(!button->icon().isNull(), "every bitmap button has a glyph");
    // A child is visible only once its window is, so this test needs the window shown.
    QVERIFY(control->isVisible());
  }

  // The panels keep their fixed side, 154 wide and 108 high, and the memo takes the rest: 507 +
  // 154 = 661 and 403 + 108 = 511.
  void docking() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    QVERIFY(QTest::qWaitForWindowExposed(w.Window.get()));
    auto* memo = w.Editor();
    auto* panel1 = w.BrowserPanel();
    auto* panel2 = w.CommandPanel();
    QCOMPARE(w.Window->centralWidget()->size(), QSize(661, 511));
    QCOMPARE(memo->geometry(), QRect(0, 0, 507, 403));
    QCOMPARE(panel1->geometry(), QRect(507, 0, 154, 403));
    QCOMPARE(panel2->geometry(), QRect(0, 403, 661, 108));
    // Every control of the file browser lies wholly inside its panel.
    for (const QWidget* control : panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      QVERIFY2(panel1->rect().contains(control->geometry()), qPrintable(control->objectName()));

    // Resized by a difference, because the window also holds the menu bar, whose height depends on
    // the desktop. The full 100 by 50 must reach the central widget.
    w.Window->resize(w.Window->size() + QSize(100, 50));
    // The new size may arrive only after events are handled, so this waits; once it holds, the
    // panels can be compared directly.
    QTRY_COMPARE(w.Window->centralWidget()->size(), QSize(761, 561));
    // The memo takes the growth in both directions; the browser panel only grows taller, and the
    // command panel only wider.
    QCOMPARE(memo->geometry(), QRect(0, 0, 607, 453));
    QCOMPARE(panel1->geometry(), QRect(607, 0, 154, 453));
    QCOMPARE(panel2->geometry(), QRect(0, 453, 761, 108));
    // Controls keep their places in their panels.
    QCOMPARE(w.Schemes()->geometry(), QRect(424, 24, 233, 81));
    QCOMPARE(w.FileTypes()->geometry(), QRect(4, 382, 145, 21));
  }

  void useSchemeReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light desktop") << false;
    QTest::newRow("dark desktop") << true;
  }

  // "Use Conv Scheme :" stays yellow and reads with a contrast of at least
  // 4.5:1 against what is behind it, enabled or disabled (while work runs);
  // its box to tick stands out from that by 3:1.
  void useSchemeReadable() {
    QFETCH(bool, dark);
    const QPalette desktop = QApplication::palette();
    // Set before the fixture is made, so the window is built under this palette as it would be on
    // such a desktop.
    QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false, .Show = false}));
    const QCheckBox& caption = *w.UseScheme();
    // Faults are gathered instead of verified on the spot: a failing QVERIFY leaves the function
    // at once, which would skip restoring the palette and hide the faults after it.
    QStringList faults;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
      const QColor behind = Backdrop(caption, group);
      const QColor text = caption.palette().color(group, caption.foregroundRole());
      // The inside of the box is judged by the caption's Base colour.
      const QColor box = caption.palette().color(group, QPalette::Base);
      if (text != QColor(Qt::yellow)) faults << "not yellow: " + text.name();
      // Yellow on white reaches only 1.05 / 0.98, about 1.07:1, so a light desktop passes only
      // with something darker behind the caption. On the dark palette's window grey it is about
      // 11.4:1.
      if (Contrast(text, behind) < 4.5)
        faults << QStringLiteral("text %1 on %2: %3:1")
                      .arg(text.name(), behind.name())
                      .arg(Contrast(text, behind), 0, 'f', 2);
      if (Contrast(box, behind) < 3)
        faults << QStringLiteral("box %1 on %2").arg(box.name(), behind.name());
    }
    // And it is what is painted there: right of the caption's text.
    const QImage painted = w.UseScheme()->grab().toImage();
    // The palette says only what should be painted, so one pixel of the picture is read as well.
    // Its position comes from the image's own size, which also holds where the display is scaled.
    const QColor there = painted.pixelColor(painted.width() - 2, painted.height() / 2);
    if (there != Backdrop(caption, QPalette::Active)) faults << "painted " + there.name();
    // Restored before the verdict, so that a failure here does not leave its colours to later
    // tests.
    QApplication::setPalette(desktop);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
  }

  // The window shrinks no further than it was designed: the scheme list and
  // "Reload INI" stay whole.
  void smallestSize() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    const QSize designed = w.Window->size();
    // The size at start is itself the minimum, so the window can grow from there but never shrink.
    QCOMPARE(w.Window->minimumSize(), designed);
    // Below the minimum in both directions; the request must end at the designed size.
    w.Window->resize(300, 200);
    QTRY_COMPARE(w.Window->size(), designed);
    QCOMPARE(w.Window->centralWidget()->size(), QSize(661, 511));
    const QWidget* panel = w.CommandPanel();
    // The casts give the two different widget types one common type, which the braced list needs.
    for (const QWidget* control :
         {static_cast<QWidget*>(w.Schemes()), static_cast<QWidget*>(w.ReloadIniButton())})
      QVERIFY2(panel->rect().contains(control->geometry()), qPrintable(control->objectName()));
  }

  void fontsAndLooks() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false, .Show = false}));
    // Sizes are in pixels because the fixed places in kPlaces are too; point sizes would change
    // with the screen's resolution.
    QCOMPARE(w.Window->font().pixelSize(), 13);
    QCOMPARE(w.Editor()->font().pixelSize(), 12);
    QCOMPARE(w.BrowserPanel()->font().pixelSize(), 11);
    QCOMPARE(w.CommandPanel()->font().pixelSize(), 11);
    QCOMPARE(w.NewName()->font().pixelSize(), 11);
    QCOMPARE(w.UseScheme()->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    auto* memo = w.Editor();
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Tab must leave the editor instead of being typed into it; otherwise tabOrder() would stop at
    // Memo1.
    QVERIFY(memo->tabChangesFocus());
    // Several files can be selected at once, which concatenating relies on.
    QCOMPARE(w.Files()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QStringList filters;
    auto* filter = w.FileTypes();
    for (int i = 0; i < filter->count(); ++i) filters << filter->itemText(i);
    // Compared as a whole, so the order of the filters counts too.
    QCOMPARE(filters, (QStringList{"All Files (*.*)", "Text Files (*.txt)", "HTML Files (*.htm)",
                                   "INI Files (*.ini)"}));
    // Only the root is looked for, as other drives differ from one machine to the next.
    QVERIFY(w.Drives()->findText("/") >= 0);
  }

  void stateAtStart() {
    TWindowFixture w;
    QVERIFY(w.Start());
    QVERIFY(!w.UseScheme()->isChecked());
    QVERIFY(!w.PreserveHtml()->isChecked());
    auto* schemes = w.Schemes();
    // The fixture's schemes are loaded here, and yet none may be selected.
    QCOMPARE(schemes->count(), 2);
    QVERIFY(schemes->selectedItems().isEmpty());
    QVERIFY(w.Files()->selectedItems().isEmpty());
    QCOMPARE(w.NameBox()->text(), QStringLiteral("*.*"));
    // Starting up must not have put any message or question to the user.
    QVERIFY(w.Recorder->Records.isEmpty());
    // The first control in tab order has the focus.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("FilterComboBox1"));
  }

  void tabOrder() {
    TWindowFixture w;
    w.Dir.Write("a.txt", "a");
    QVERIFY(w.Start({.Schemes = false}));
    // Lists the stops after the starting one. The focus begins on FilterComboBox1, which therefore
    // comes last: 20 Tabs visit all 20 controls and close the circle.
    const QStringList expected{
        "DriveComboBox1", "Edit1",        "FileListBox1", "DirectoryListBox1",
        "Memo1",          "btnRename",    "btnConcat",    "btnSave",
        "btnGreeklish",   "btnGreek",     "Edit4",        "Edit5",
        "btnReplace",     "CheckBox1",    "ListBox1",     "HTMLCheckBox",
        "btnRestore",     "btnReloadINI", "Edit2",        "FilterComboBox1"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
      // The key goes to whichever control has the focus now, so each step starts where the last
      // one ended.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
  }

  void menu() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false, .Show = false}));
    auto* bar = w.MenuBar();
    QCOMPARE(w.Window->menuBar(), bar);
    // The expected menus from left to right, each with its entries from top to bottom; names,
    // captions and order must all match.
    const struct {
      const char* name;
      const char* caption;
      std::vector<TEntry> entries;
    } menus[] = {
        {"File1",
         "&File",
         {{"New1", "&New", QKeySequence("Ctrl+N")},
          {"Open1", "&Open…", QKeySequence("Ctrl+O")},
          {"RecoverText1", "Recover &Text…", {}},
          {"N1", nullptr, {}},
          {"Save1", "&Save", QKeySequence("F2")},
          {"SaveAs1", "Save &As…", QKeySequence("Ctrl+Shift+S")},
          {"EditSchemes1", "Edit Sc&hemes", {}},
          {"N2", nullptr, {}},
          {"Exit1", "&Quit", QKeySequence("Ctrl+Q")}}},
        {"Edit3",
         "&Edit",
         {{"Undo1", "&Undo", QKeySequence("Ctrl+Z")},
          {"Redo1", "&Redo", QKeySequence("Ctrl+Shift+Z")},
          {"N5", nullptr, {}},
          {"Cut1", "Cu&t", QKeySequence("Ctrl+X")},
          {"Copy1", "&Copy", QKeySequence("Ctrl+C")},
          {"Paste1", "&Paste", QKeySequence("Ctrl+V")},
          {"N3", nullptr, {}},
          {"Font1", "&Font", {}}}},
        {"Convert1",
         "&Convert",
         {{"Greeklish1", "&Greeklish", {}},
          {"Greek1", "&Ελληνικά", {}},
          {"N6", nullptr, {}},
          {"Restore1", "&Restore Greek", QKeySequence("Ctrl+R")}}},
        {"Help1",
         "&Help",
         {{"Contents1", "&General Instructions", {}},
          {"N4", nullptr, {}},
          {"About1", "&About...", {}}}},
    };
    // Compared first, so that the index below stays within both the bar and the table.
    QCOMPARE(bar->actions().size(), static_cast<qsizetype>(std::size(menus)));
    QSet<QKeySequence> taken;  // no two commands share a key
    for (std::size_t m = 0; m < std::size(menus); ++m) {
      // An action on the bar without a menu gives nullptr, so this is verified before it is used.
      QMenu* menu = bar->actions()[static_cast<qsizetype>(m)]->menu();
      QVERIFY(menu);
      QCOMPARE(menu->objectName(), QString(menus[m].name));
      QCOMPARE(menu->title(), QString(menus[m].caption));
      const QList<QAction*> actions = menu->actions();
      // As with the bar, equal counts keep the entry index within range and rule out extra
      // entries.
      QCOMPARE(actions.size(), static_cast<qsizetype>(menus[m].entries.size()));
      for (qsizetype i = 0; i < actions.size(); ++i) {
        const TEntry& e = menus[m].entries[static_cast<std::size_t>(i)];
        QCOMPARE(actions[i]->objectName(), QString(e.name));
        QCOMPARE(actions[i]->isSeparator(), e.caption == nullptr);
        if (e.caption) QCOMPARE(actions[i]->text(), QString(e.caption));
        // shortcut() is only the first key of a command; further ones are covered by the loop
        // below.
        QCOMPARE(actions[i]->shortcut(), e.shortcut);
        // Goes through alternative keys as well. Separators and commands without a key have an
        // empty list, so they never clash with each other.
        for (const QKeySequence& key : actions[i]->shortcuts()) {
          QVERIFY2(!taken.contains(key), qPrintable(key.toString()));
          taken.insert(key);
        }
      }
    }
  }
};

// The tests need the QApplication this sets up for widgets. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
