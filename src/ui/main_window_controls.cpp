// The main window's controls, menu and status bar: where each sits and what
// it is wired to.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

#include "ui/file_browser.h"
#include "ui/fonts.h"
#include "ui/glyphs.h"
#include "ui/main_window.h"
#include "ui/memo.h"

namespace zelt {
namespace {

// The smallest client area is 661 pixels wide, so this leaves the editor at least 507. The
// children of Panel1 have fixed places reaching to x = 149, and a narrower panel would cut them
// off.
constexpr int kPanel1Width = 154;
// Taken from the smallest client height of 511, this leaves 403 for the row above, which is just
// where the filter box ends (382 + 21). A taller strip needs a larger kClientSize in
// main_window.cpp as well.
constexpr int kPanel2Height = 108;

// Behind the yellow "Use Conv Scheme :", on light and dark desktops alike:
// a contrast of 15:1 with the yellow.
constexpr QColor kSchemeBackdrop(0x20, 0x20, 0x20);

// Hands back the pointer with its own type, so that a control can be created, named, placed and
// stored in its member in one expression. The place is in the parent's coordinates and stays as
// set, because the panels have no layout.
template <typename T>
T* Named(T* widget, const char* name, const QRect& place) {
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(place);
  return widget;
}

// The panel owns the button. An empty caption leaves only the glyph, so such buttons get their
// explanation from the hint; an empty hint sets no tooltip.
QPushButton* Button(QWidget* panel, const char* name, const QRect& place, TGlyph glyph,
                    const QString& caption, const QString& hint) {
  auto* button = Named(new QPushButton(Glyph(glyph), caption, panel), name, place);
  button->setIconSize(QSize(16, 16));
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

// Only the position is given; the size comes from the text in the font the panel has by now, so
// the panel's font must be set first.
QLabel* Label(QWidget* panel, const char* name, QPoint place, const QString& text) {
  auto* label = new QLabel(text, panel);
  label->setObjectName(QLatin1String(name));
  label->adjustSize();
  label->move(place);
  return label;
}

// A check box whose caption needs more room than `place` gives it (in the
// desktop's font) grows to the right.
QCheckBox* CheckBox(QWidget* panel, const char* name, const QRect& place, const QString& text) {
  auto* box = Named(new QCheckBox(text, panel), name, place);
  // Only the width gives way: with a place 133 wide and a caption needing 150, the box becomes 150
  // wide and keeps its height.
  box->resize(std::max(place.width(), box->sizeHint().width()), place.height());
  return box;
}

// A right-aligned label ends at `right` (just before its box) and, when the
// desktop's font is wider than the room from `place`, grows to the left.
QLabel* RightLabel(QWidget* panel, const char* name, QPoint place, int right, const QString& text) {
  QLabel* label = Label(panel, name, place, text);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // "Find" has the room from 120 to 140, 20 pixels. If the text needs 24, the label starts at 116
  // instead and still ends at 140, clear of the box at 144.
  const int width = std::max(right - place.x(), label->sizeHint().width());
  label->setGeometry(right - width, place.y(), width, label->sizeHint().height());
  return label;
}

}  // namespace

// Runs first of the set-up steps: the menu connects to Memo1, and the tab order needs the finished
// controls. Within it, starting values are put in before the signals are connected, so that
// filling the controls does not run the handlers.
void TfrmMain::CreateControls() {
  auto* client = new QWidget(this);
  setCentralWidget(client);
  auto* layout = new QGridLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Memo1 = new TMemo(client);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFont(Sans(12));
  // Queued, so that the drop has ended before a message can hold it up.
  connect(Memo1, &TMemo::fileDropped, this, &TfrmMain::Memo1DragDrop, Qt::QueuedConnection);

  Panel1 = new QFrame(client);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedWidth(kPanel1Width);
  // Set before the children are made, so that they inherit it and the sizes measured from their
  // captions are right.
  Panel1->setFont(Sans(11));

  Panel2 = new QFrame(client);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(kPanel2Height);
  Panel2->setFont(Sans(11));

  layout->addWidget(Memo1, 0, 0);
  layout->addWidget(Panel1, 0, 1);
  layout->addWidget(Panel2, 1, 0, 1, 2);
  // Row 0 and column 0 alone stretch, and both panels have a fixed extent across their edge, so
  // the room gained by enlarging the window goes to the editor.
  layout->setRowStretch(0, 1);
  layout->setColumnStretch(0, 1);

  // The file browser.
  Edit1 = Named(new QLineEdit(Panel1), "Edit1", {4, 0, 145, 21});
  FileListBox1 = Named(new TFileListBox(Panel1), "FileListBox1", {4, 24, 145, 201});
  DirectoryListBox1 = Named(new TDirectoryListBox(Panel1), "DirectoryListBox1", {4, 228, 145, 129});
  DriveComboBox1 = Named(new TDriveComboBox(Panel1), "DriveComboBox1", {4, 360, 145, 19});
  // Ends with the panel (403 high), two pixels higher than the drive list's
  // spacing would put it, so that its bottom edge is not cut off.
  FilterComboBox1 = Named(new QComboBox(Panel1), "FilterComboBox1", {4, 382, 145, 21});
  // Each entry's data is the mask that FilterComboBox1Change hands to the file list. This entry
  // must stay at index 0, because SelectInBrowser switches to that index to bring out a file the
  // filter hides.
  FilterComboBox1->addItem(tr("All Files (*.*)"), QStringLiteral("*.*"));
  FilterComboBox1->addItem(tr("Text Files (*.txt)"), QStringLiteral("*.txt"));
  FilterComboBox1->addItem(tr("HTML Files (*.htm)"), QStringLiteral("*.htm;*.html"));
  FilterComboBox1->addItem(tr("INI Files (*.ini)"), QStringLiteral("*.ini"));

  // All three show the directory the program was started in; setting it is
  // not a change of directory.
  DirectoryListBox1->SetDirectory(QDir::currentPath());
  // Double click and rename take the file's name from Edit1 and not from the list's item, so the
  // two have to be tied together.
  FileListBox1->SetNameBox(Edit1);
  FileListBox1->SetDirectory(DirectoryListBox1->Directory());
  DriveComboBox1->SetDirectory(DirectoryListBox1->Directory());
  // The drive box tells only the directory list; the file list and the process's current directory
  // follow from that list's change signal below.
  connect(DriveComboBox1, &TDriveComboBox::driveChosen, DirectoryListBox1,
          &TDirectoryListBox::SetDirectory);
  // The browser is brought up to date first, since DirectoryListBox1Change may stop at a message.
  // That call also moves the process's current directory, which the bare file names in Edit1 and
  // Edit2 are resolved against when loading, saving or renaming.
  connect(DirectoryListBox1, &TDirectoryListBox::change, this, [this] {
    FileListBox1->SetDirectory(DirectoryListBox1->Directory());
    DriveComboBox1->SetDirectory(DirectoryListBox1->Directory());
    DirectoryListBox1Change();
  });
  connect(FileListBox1, &TFileListBox::selectionChange, this, &TfrmMain::FileListBox1Click);
  // Connected after the entries are in: adding the first one makes it current, which would
  // otherwise already call the handler.
  connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, &TfrmMain::FilterComboBox1Change);
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this, &TfrmMain::FileListBox1DblClick);

  // The control strip.
  Label1 = Label(Panel2, "Label1", {8, 8}, tr("New Name"));
  Edit2 = Named(new QLineEdit(Panel2), "Edit2", {76, 4, 165, 21});
  btnSave = Button(Panel2, "btnSave", {260, 4, 36, 25}, TGlyph::Save, {}, tr("Save File"));
  btnRename = Button(Panel2, "btnRename", {300, 4, 36, 25}, TGlyph::Rename, {}, tr("Rename File"));
  btnConcat = Button(Panel2, "btnConcat", {340, 4, 36, 25}, TGlyph::Concat, {},
                     tr("Concatenate Selected Files"));
  btnGreeklish = Button(Panel2, "btnGreeklish", {4, 36, 101, 29}, TGlyph::Greeklish,
                        tr("Greeklish"), tr("Convert to Greeklish"));
  btnGreek = Button(Panel2, "btnGreek", {4, 72, 101, 29}, TGlyph::Greek, tr("Ελληνικά"),
                    tr("Convert to Greek"));
  Label3 = RightLabel(Panel2, "Label3", {120, 44}, 140, tr("Find"));
  Edit4 = Named(new QLineEdit(Panel2), "Edit4", {144, 40, 69, 21});
  Label4 = RightLabel(Panel2, "Label4", {236, 44}, 300, tr("Replace with"));
  Edit5 = Named(new QLineEdit(Panel2), "Edit5", {304, 40, 69, 21});
  btnReplace = Button(Panel2, "btnReplace", {380, 40, 33, 25}, TGlyph::Replace, {},
                      tr("Make all replacements"));
  HTMLCheckBox = CheckBox(Panel2, "HTMLCheckBox", {128, 68, 137, 17}, tr("Preserve HTML codes"));
  btnReloadINI =
      Button(Panel2, "btnReloadINI", {316, 72, 105, 29}, TGlyph::ReloadIni, tr("Reload INI"), {});
  // The shortcut is written out in this hint, so it has to change together with the one given to
  // Restore1 in CreateMenu.
  btnRestore = Button(Panel2, "btnRestore", {272, 72, 36, 29}, TGlyph::Restore, {},
                      tr("Restore Greek: spelled and accented (Ctrl+R)"));
  CheckBox1 = CheckBox(Panel2, "CheckBox1", {472, 4, 133, 17}, tr("Use Conv Scheme :"));
  // Yellow as designed, readable on a dark backdrop of its own, with a white
  // box to tick that stands out from it whatever the desktop's colours.
  QPalette yellow = CheckBox1->palette();
  yellow.setColor(QPalette::WindowText, Qt::yellow);
  yellow.setColor(QPalette::Window, kSchemeBackdrop);
  yellow.setColor(QPalette::Base, Qt::white);
  yellow.setColor(QPalette::Text, Qt::black);
  // The colours were set on a copy of the palette and reach the check box only here.
  CheckBox1->setPalette(yellow);
  CheckBox1->setBackgroundRole(QPalette::Window);  // a button's is Button
  // Without this the box would let the panel show through, and the backdrop colour would not be
  // painted.
  CheckBox1->setAutoFillBackground(true);
  // Ends at x = 657 and y = 105, just inside the smallest strip of 661 by 108; the window's
  // minimum size is what keeps it whole.
  ListBox1 = Named(new QListWidget(Panel2), "ListBox1", {424, 24, 233, 81});
  // The view does not take ownership of its delegate, so the list is made its parent to have it
  // deleted along with the list.
  ListBox1->setItemDelegate(new TItemHeightDelegate(13, ListBox1));
  // ChosenConverter works with one scheme, so the list must not offer several at once.
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

  connect(btnSave, &QPushButton::clicked, this, &TfrmMain::btnSaveClick);
  connect(btnRename, &QPushButton::clicked, this, &TfrmMain::btnRenameClick);
  connect(btnConcat, &QPushButton::clicked, this, &TfrmMain::btnConcatClick);
  connect(btnGreeklish, &QPushButton::clicked, this, &TfrmMain::btnGreeklishClick);
  connect(btnGreek, &QPushButton::clicked, this, &TfrmMain::btnGreekClick);
  connect(btnReplace, &QPushButton::clicked, this, &TfrmMain::btnReplaceClick);
  connect(btnReloadINI, &QPushButton::clicked, this, &TfrmMain::btnReloadINIClick);
  connect(btnRestore, &QPushButton::clicked, this, &TfrmMain::Restore1Click);

  // Undo, Redo, Cut, Copy and Paste act on the editor whichever box has the focus.
  for (QLineEdit* box : {Edit1, Edit2, Edit4, Edit5}) box->installEventFilter(this);
}

// Needs Memo1, whose undo signals are connected here. The event filter put on the line edits reads
// Undo1, Redo1, Cut1, Copy1 and Paste1 without a null check, so these must be set before key
// events are handled.
void TfrmMain::CreateMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  const auto menu = [bar](const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    return m;
  };
  // The menu owns the action. The handler takes no arguments, so the checked flag sent by the
  // signal is dropped, and an empty key sequence leaves the entry without a shortcut.
  const auto entry = [this](QMenu* m, const char* name, const QString& caption,
                            const QKeySequence& shortcut, void (TfrmMain::*handler)()) {
    QAction* action = m->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  const auto separator = [](QMenu* m, const char* name) {
    m->addSeparator()->setObjectName(QLatin1String(name));
  };

  QMenu* File1 = menu("File1", tr("&File"));
  New1 = entry(File1, "New1", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), &TfrmMain::New1Click);
  Open1 = entry(File1, "Open1", tr("&Open…"), QKeySequence(Qt::CTRL | Qt::Key_O),
                &TfrmMain::Open1Click);
  RecoverText1 =
      entry(File1, "RecoverText1", tr("Recover &Text…"), {}, &TfrmMain::RecoverText1Click);
  separator(File1, "N1");
  // Goes the same way as the Save button: the text is written under the name in "New Name", not to
  // CurrentFileName, and an empty name brings a message.
  Save1 = entry(File1, "Save1", tr("&Save"), QKeySequence(Qt::Key_F2), &TfrmMain::Save1Click);
  SaveAs1 = entry(File1, "SaveAs1", tr("Save &As…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                  &TfrmMain::SaveAs1Click);
  EditSchemes1 =
      entry(File1, "EditSchemes1", tr("Edit Sc&hemes"), {}, &TfrmMain::EditSchemes1Click);
  separator(File1, "N2");
  Exit1 =
      entry(File1, "Exit1", tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), &TfrmMain::Exit1Click);

  QMenu* Edit3 = menu("Edit3", tr("&Edit"));
  Undo1 =
      entry(Edit3, "Undo1", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TfrmMain::Undo1Click);
  Redo1 = entry(Edit3, "Redo1", tr("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                &TfrmMain::Redo1Click);
  // Replaces the single shortcut set by entry(), which is why that one is listed again; being
  // first, it is the one the menu shows. The event filter checks the whole list, so both keys
  // reach the editor from a line edit.
  Redo1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // Offered only when the editor has a step to undo or redo.
  Undo1->setEnabled(false);
  Redo1->setEnabled(false);
  // These signals report changes only, so the state before the first edit has to be set by hand as
  // above.
  connect(Memo1, &QPlainTextEdit::undoAvailable, Undo1, &QAction::setEnabled);
  connect(Memo1, &QPlainTextEdit::redoAvailable, Redo1, &QAction::setEnabled);
  separator(Edit3, "N5");
  Cut1 = entry(Edit3, "Cut1", tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), &TfrmMain::Cut1Click);
  Copy1 =
      entry(Edit3, "Copy1", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), &TfrmMain::Copy1Click);
  Paste1 = entry(Edit3, "Paste1", tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                 &TfrmMain::Paste1Click);
  separator(Edit3, "N3");
  Font1 = entry(Edit3, "Font1", tr("&Font"), {}, &TfrmMain::Font1Click);

  QMenu* Convert1 = menu("Convert1", tr("&Convert"));
  // Shares its slot with the button, so both follow the same scheme choice and end in one step of
  // undo.
  Greeklish1 = entry(Convert1, "Greeklish1", tr("&Greeklish"), {}, &TfrmMain::btnGreeklishClick);
  Greek1 = entry(Convert1, "Greek1", tr("&Ελληνικά"), {}, &TfrmMain::btnGreekClick);
  separator(Convert1, "N6");
  Restore1 = entry(Convert1, "Restore1", tr("&Restore Greek"), QKeySequence(Qt::CTRL | Qt::Key_R),
                   &TfrmMain::Restore1Click);

  QMenu* Help1 = menu("Help1", tr("&Help"));
  Contents1 = entry(Help1, "Contents1", tr("&General Instructions"), {}, &TfrmMain::Contents1Click);
  separator(Help1, "N4");
  About1 = entry(Help1, "About1", tr("&About..."), {}, &TfrmMain::About1Click);
}

// Must run before the constructor sizes the window, which adds the bar's height, and before a
// format is shown through SetFormat, which uses both boxes.
void TfrmMain::CreateStatusBar() {
  // The encoding and line end the next save writes; loading sets them.
  const auto combo = [this](const char* name, const QString& hint) {
    auto* box = new QComboBox(statusBar());
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    // Keeps the boxes out of the Tab chain, in line with SetTabOrder, which does not list them.
    box->setFocusPolicy(Qt::ClickFocus);
    // A permanent widget stays visible while showMessage displays a temporary text, such as the
    // result of loading.
    statusBar()->addPermanentWidget(box);
    return box;
  };
  cmbEncoding = combo("cmbEncoding", tr("Encoding of the text when it is saved"));
  // The data is the enum's value as an int, the same form SetFormat searches for. An encoding
  // without an entry here would not be found, and the box would go blank.
  cmbEncoding->addItem(QStringLiteral("Windows-1253"), static_cast<int>(TEncoding::Windows1253));
  cmbEncoding->addItem(QStringLiteral("UTF-8"), static_cast<int>(TEncoding::Utf8));
  cmbEncoding->addItem(QStringLiteral("UTF-16 LE"), static_cast<int>(TEncoding::Utf16Le));
  cmbEncoding->addItem(QStringLiteral("UTF-16 BE"), static_cast<int>(TEncoding::Utf16Be));
  cmbLineEnd = combo("cmbLineEnd", tr("Line end of the text when it is saved"));
  cmbLineEnd->addItem(QStringLiteral("CR LF"), static_cast<int>(TLineEnd::CrLf));
  cmbLineEnd->addItem(QStringLiteral("LF"), static_cast<int>(TLineEnd::Lf));
  // Sent only when the user picks an entry, not when SetFormat sets the index, so showing a loaded
  // format does not come back here and alter its Bom. The choice leaves the text alone and is read
  // by EditorDocument at the next save.
  connect(cmbEncoding, &QComboBox::activated, this, [this](int index) {
    state_.Format.Encoding = static_cast<TEncoding>(cmbEncoding->itemData(index).toInt());
    // UTF-16 is recognised by its mark, so it is always written with one.
    if (state_.Format.Encoding == TEncoding::Utf16Le ||
        state_.Format.Encoding == TEncoding::Utf16Be)
      state_.Format.Bom = true;
  });
  connect(cmbLineEnd, &QComboBox::activated, this, [this](int index) {
    state_.Format.LineEnd = static_cast<TLineEnd>(cmbLineEnd->itemData(index).toInt());
  });
  // Makes the boxes show the starting format instead of merely their first entries; both must
  // exist by now.
  SetFormat(state_.Format);
}

// Sets the chain explicitly because it differs from the order of creation. It starts at
// FilterComboBox1, which the constructor gives the focus.
void TfrmMain::SetTabOrder() {
  QWidget* const order[] = {
      FilterComboBox1, DriveComboBox1, Edit1,      FileListBox1, DirectoryListBox1,
      Memo1,           btnRename,      btnConcat,  btnSave,      btnGreeklish,
      btnGreek,        Edit4,          Edit5,      btnReplace,   CheckBox1,
      ListBox1,        HTMLCheckBox,   btnRestore, btnReloadINI, Edit2};
  // Each call puts the second widget right after the first, so the pairs must be linked from front
  // to back. The 20 widgets make 19 pairs, and the bound i + 1 stops the loop at the last of them.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

}  // namespace zelt
