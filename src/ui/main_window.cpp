#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <filesystem>

#include "engine/alTools.h"
#include "engine/find_replace.h"
#include "files/file_ops.h"
#include "files/load_save.h"
#include "schemes/load_schemes.h"
#include "ui/UAbout.h"
#include "ui/UHelp.h"
#include "ui/file_browser.h"
#include "ui/file_messages.h"
#include "ui/fonts.h"
#include "ui/glyphs.h"
#include "ui/memo.h"

namespace zelt {
namespace {

constexpr QSize kClientSize(661, 511);
constexpr int kPanel1Width = 154;
constexpr int kPanel2Height = 108;

const char kSelectScheme[] = "Select a conversion scheme in the list first.";

// File names are bytes on this platform; the boxes hold them as text.
std::string FileName(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

QString FromFileText(const std::string& text) {
  return QFile::decodeName(QByteArray::fromStdString(text));
}

template <typename T>
T* Named(T* widget, const char* name, const QRect& place) {
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(place);
  return widget;
}

QPushButton* Button(QWidget* panel, const char* name, const QRect& place, TGlyph glyph,
                    const QString& caption, const QString& hint) {
  auto* button = Named(new QPushButton(Glyph(glyph), caption, panel), name, place);
  button->setIconSize(QSize(16, 16));
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

QLabel* Label(QWidget* panel, const char* name, QPoint place, const QString& text) {
  auto* label = new QLabel(text, panel);
  label->setObjectName(QLatin1String(name));
  label->adjustSize();
  label->move(place);
  return label;
}

// A right-aligned label ends at `right` (just before its box) and, when the
// desktop's font is wider than the room from `place`, grows to the left.
QLabel* RightLabel(QWidget* panel, const char* name, QPoint place, int right, const QString& text) {
  QLabel* label = Label(panel, name, place, text);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int width = std::max(right - place.x(), label->sizeHint().width());
  label->setGeometry(right - width, place.y(), width, label->sizeHint().height());
  return label;
}

}  // namespace

void SetApplicationTitle() {
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
}

TfrmMain::TfrmMain(QStringList arguments, std::unique_ptr<TMessages> messages, QWidget* parent)
    : QMainWindow(parent),
      arguments_(std::move(arguments)),
      messages_(messages ? std::move(messages) : std::make_unique<TDialogMessages>(this)),
      fontChooser_([this](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this, QStringLiteral("Font"));
        return ok ? std::optional<QFont>(font) : std::nullopt;
      }),
      dialogRunner_([](QDialog& dialog) { return dialog.exec(); }) {
  setObjectName(QStringLiteral("frmMain"));
  setFont(Sans(13));
  CreateControls();
  CreateMenu();
  CreateStatusBar();
  SetTabOrder();
  resize(kClientSize.width(),
         kClientSize.height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
  FilterComboBox1->setFocus();
  FormCreate();
}

TfrmMain::~TfrmMain() = default;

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
  Panel1->setFont(Sans(11));

  Panel2 = new QFrame(client);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(kPanel2Height);
  Panel2->setFont(Sans(11));

  layout->addWidget(Memo1, 0, 0);
  layout->addWidget(Panel1, 0, 1);
  layout->addWidget(Panel2, 1, 0, 1, 2);
  layout->setRowStretch(0, 1);
  layout->setColumnStretch(0, 1);

  // The file browser.
  Edit1 = Named(new QLineEdit(Panel1), "Edit1", {4, 0, 145, 21});
  FileListBox1 = Named(new TFileListBox(Panel1), "FileListBox1", {4, 24, 145, 201});
  DirectoryListBox1 = Named(new TDirectoryListBox(Panel1), "DirectoryListBox1", {4, 228, 145, 129});
  DriveComboBox1 = Named(new TDriveComboBox(Panel1), "DriveComboBox1", {4, 360, 145, 19});
  FilterComboBox1 = Named(new QComboBox(Panel1), "FilterComboBox1", {4, 384, 145, 21});
  FilterComboBox1->addItem(QStringLiteral("All Files (*.*)"), QStringLiteral("*.*"));
  FilterComboBox1->addItem(QStringLiteral("Text Files (*.txt)"), QStringLiteral("*.txt"));
  FilterComboBox1->addItem(QStringLiteral("HTML Files (*.htm)"), QStringLiteral("*.htm;*.html"));
  FilterComboBox1->addItem(QStringLiteral("INI Files (*.ini)"), QStringLiteral("*.ini"));

  // All three show the directory the program was started in; setting it is
  // not a change of directory.
  DirectoryListBox1->SetDirectory(QDir::currentPath());
  FileListBox1->SetNameBox(Edit1);
  FileListBox1->SetDirectory(DirectoryListBox1->Directory());
  DriveComboBox1->SetDirectory(DirectoryListBox1->Directory());
  connect(DriveComboBox1, &TDriveComboBox::driveChosen, DirectoryListBox1,
          &TDirectoryListBox::SetDirectory);
  connect(DirectoryListBox1, &TDirectoryListBox::change, this, [this] {
    FileListBox1->SetDirectory(DirectoryListBox1->Directory());
    DriveComboBox1->SetDirectory(DirectoryListBox1->Directory());
    DirectoryListBox1Change();
  });
  connect(FileListBox1, &TFileListBox::selectionChange, this, &TfrmMain::FileListBox1Click);
  connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, &TfrmMain::FilterComboBox1Change);
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this, &TfrmMain::FileListBox1DblClick);

  // The control strip.
  Label1 = Label(Panel2, "Label1", {8, 8}, QStringLiteral("New Name"));
  Edit2 = Named(new QLineEdit(Panel2), "Edit2", {76, 4, 165, 21});
  btnSave =
      Button(Panel2, "btnSave", {260, 4, 36, 25}, TGlyph::Save, {}, QStringLiteral("Save File"));
  btnRename = Button(Panel2, "btnRename", {300, 4, 36, 25}, TGlyph::Rename, {},
                     QStringLiteral("Rename File"));
  btnConcat = Button(Panel2, "btnConcat", {340, 4, 36, 25}, TGlyph::Concat, {},
                     QStringLiteral("Concatenate Selected Files"));
  btnGreeklish = Button(Panel2, "btnGreeklish", {4, 36, 101, 29}, TGlyph::Greeklish,
                        QStringLiteral("Greeklish"), QStringLiteral("Convert to Greeklish"));
  btnGreek = Button(Panel2, "btnGreek", {4, 72, 101, 29}, TGlyph::Greek, QStringLiteral("Ελληνικά"),
                    QStringLiteral("Convert to Greek"));
  Label3 = RightLabel(Panel2, "Label3", {120, 44}, 140, QStringLiteral("Find"));
  Edit4 = Named(new QLineEdit(Panel2), "Edit4", {144, 40, 69, 21});
  Label4 = RightLabel(Panel2, "Label4", {236, 44}, 300, QStringLiteral("Replace with"));
  Edit5 = Named(new QLineEdit(Panel2), "Edit5", {304, 40, 69, 21});
  btnReplace = Button(Panel2, "btnReplace", {380, 40, 33, 25}, TGlyph::Replace, {},
                      QStringLiteral("Make all replacements"));
  HTMLCheckBox = Named(new QCheckBox(QStringLiteral("Preserve HTML codes"), Panel2), "HTMLCheckBox",
                       {128, 68, 137, 17});
  btnReloadINI = Button(Panel2, "btnReloadINI", {316, 72, 105, 29}, TGlyph::ReloadIni,
                        QStringLiteral("Reload INI"), {});
  CheckBox1 = Named(new QCheckBox(QStringLiteral("Use Conv Scheme :"), Panel2), "CheckBox1",
                    {472, 4, 133, 17});
  QPalette yellow = CheckBox1->palette();
  yellow.setColor(QPalette::WindowText, Qt::yellow);
  CheckBox1->setPalette(yellow);
  ListBox1 = Named(new QListWidget(Panel2), "ListBox1", {424, 24, 233, 81});
  ListBox1->setItemDelegate(new TItemHeightDelegate(13, ListBox1));
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

  connect(btnSave, &QPushButton::clicked, this, &TfrmMain::btnSaveClick);
  connect(btnRename, &QPushButton::clicked, this, &TfrmMain::btnRenameClick);
  connect(btnConcat, &QPushButton::clicked, this, &TfrmMain::btnConcatClick);
  connect(btnGreeklish, &QPushButton::clicked, this, &TfrmMain::btnGreeklishClick);
  connect(btnGreek, &QPushButton::clicked, this, &TfrmMain::btnGreekClick);
  connect(btnReplace, &QPushButton::clicked, this, &TfrmMain::btnReplaceClick);
  connect(btnReloadINI, &QPushButton::clicked, this, &TfrmMain::btnReloadINIClick);

  // Cut, Copy and Paste act on the editor whichever box has the focus.
  for (QLineEdit* box : {Edit1, Edit2, Edit4, Edit5}) box->installEventFilter(this);
}

void TfrmMain::CreateMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  const auto menu = [bar](const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    return m;
  };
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

  QMenu* File1 = menu("File1", QStringLiteral("&File"));
  New1 = entry(File1, "New1", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
               &TfrmMain::New1Click);
  separator(File1, "N1");
  Save1 = entry(File1, "Save1", QStringLiteral("&Save"), QKeySequence(Qt::Key_F2),
                &TfrmMain::Save1Click);
  separator(File1, "N2");
  Exit1 = entry(File1, "Exit1", QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                &TfrmMain::Exit1Click);

  QMenu* Edit3 = menu("Edit3", QStringLiteral("&Edit"));
  Cut1 = entry(Edit3, "Cut1", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
               &TfrmMain::Cut1Click);
  Copy1 = entry(Edit3, "Copy1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                &TfrmMain::Copy1Click);
  Paste1 = entry(Edit3, "Paste1", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                 &TfrmMain::Paste1Click);
  separator(Edit3, "N3");
  Font1 = entry(Edit3, "Font1", QStringLiteral("&Font"), {}, &TfrmMain::Font1Click);

  QMenu* Help1 = menu("Help1", QStringLiteral("&Help"));
  Contents1 = entry(Help1, "Contents1", QStringLiteral("&General Instructions"), {},
                    &TfrmMain::Contents1Click);
  separator(Help1, "N4");
  About1 = entry(Help1, "About1", QStringLiteral("&About..."), {}, &TfrmMain::About1Click);
}

void TfrmMain::CreateStatusBar() {
  // The encoding and line end the next save writes; loading sets them.
  const auto combo = [this](const char* name, const QString& hint) {
    auto* box = new QComboBox(statusBar());
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    box->setFocusPolicy(Qt::ClickFocus);
    statusBar()->addPermanentWidget(box);
    return box;
  };
  cmbEncoding = combo("cmbEncoding", QStringLiteral("Encoding of the text when it is saved"));
  cmbEncoding->addItem(QStringLiteral("Windows-1253"), static_cast<int>(TEncoding::Windows1253));
  cmbEncoding->addItem(QStringLiteral("UTF-8"), static_cast<int>(TEncoding::Utf8));
  cmbLineEnd = combo("cmbLineEnd", QStringLiteral("Line end of the text when it is saved"));
  cmbLineEnd->addItem(QStringLiteral("CR LF"), static_cast<int>(TLineEnd::CrLf));
  cmbLineEnd->addItem(QStringLiteral("LF"), static_cast<int>(TLineEnd::Lf));
  connect(cmbEncoding, &QComboBox::activated, this, [this](int index) {
    state_.Format.Encoding = static_cast<TEncoding>(cmbEncoding->itemData(index).toInt());
  });
  connect(cmbLineEnd, &QComboBox::activated, this, [this](int index) {
    state_.Format.LineEnd = static_cast<TLineEnd>(cmbLineEnd->itemData(index).toInt());
  });
  SetFormat(state_.Format);
}

void TfrmMain::SetTabOrder() {
  QWidget* const order[] = {
      FilterComboBox1, DriveComboBox1, Edit1,        FileListBox1, DirectoryListBox1,
      Memo1,           btnRename,      btnConcat,    btnSave,      btnGreeklish,
      btnGreek,        Edit4,          Edit5,        btnReplace,   CheckBox1,
      ListBox1,        HTMLCheckBox,   btnReloadINI, Edit2};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

// ---- Start-up ----

void TfrmMain::FormCreate() {
  setWindowTitle(QString::fromUtf8(kCaption));
  ReadSchemeFile();
}

void TfrmMain::FormShow() {
  state_.CmdLineMode = false;
  if (arguments_.size() == 3) {
    state_.CmdLineMode = true;
    const bool loaded = LoadFile(FileName(arguments_[0]));
    const int type = StrToIntOrZero(arguments_[2].toStdString());
    if (type != 1 && type != 2) {
      Message(QStringLiteral("Error in command line. \"") + arguments_[2] +
              QStringLiteral("\" should be a 1 or 2"));
      return;
    }
    // A file that did not load is not converted, and its target is left alone.
    if (!loaded) return;
    if (type == 1)
      btnGreeklishClick();
    else
      btnGreekClick();
    SaveFile(arguments_[1]);
  } else if (!arguments_.isEmpty()) {
    Message(QStringLiteral("Syntax error. See Help"));
  }
}

void TfrmMain::FormActivate() {
  QDir::setCurrent(DirectoryListBox1->Directory());
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TfrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Not claiming the keys lets the Edit menu's shortcuts act on the editor.
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : {Cut1, Copy1, Paste1})
      if (pressed == action->shortcut()) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Conversion and schemes ----

void TfrmMain::ReadSchemeFile() {
  const TSchemeList list = LoadSchemes(std::filesystem::path("."), state_.Schemes);
  if (!list.Opened) {
    Message(QStringLiteral("Cannot open ZELT.INI file. Proceeding with defaults only."));
    return;
  }
  for (const std::u16string& title : list.Titles)
    ListBox1->addItem(QString::fromStdU16String(title));
}

std::optional<TConverter> TfrmMain::ChosenConverter(TDirection direction) {
  const bool html = HTMLCheckBox->isChecked();
  if (!CheckBox1->isChecked()) return TConverter(direction, html);
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  const int index = selected.isEmpty() ? -1 : ListBox1->row(selected.front());
  if (index < 0 || index >= kMaxSchemes) {
    Message(QString::fromUtf8(kSelectScheme));
    return std::nullopt;
  }
  return TConverter(direction, state_.Schemes[static_cast<std::size_t>(index)], html);
}

void TfrmMain::ConvertEditorText(TDirection direction) {
  std::optional<TConverter> converter = ChosenConverter(direction);
  if (!converter) return;
  TEditorLines text = Memo1->Lines();
  converter->ConvertLines(text.Lines);
  Memo1->ReplaceLines(std::move(text.Lines));
}

void TfrmMain::btnGreeklishClick() {
  ConvertEditorText(TDirection::ToGreeklish);
}

void TfrmMain::btnGreekClick() {
  ConvertEditorText(TDirection::ToGreek);
}

void TfrmMain::btnReloadINIClick() {
  ListBox1->clear();
  ReadSchemeFile();
}

// ---- Loading and saving ----

void TfrmMain::FileListBox1Click() {
  Edit2->setFocus();
}

void TfrmMain::FileListBox1DblClick() {
  LoadFile(FileName(Edit1->text()));
  Memo1->ShowLineEnd(0);
  Edit2->setFocus();
  Edit2->setText(Edit1->text());
}

void TfrmMain::Memo1DragDrop(const QString& fileName) {
  LoadFile(FileName(fileName));
  Memo1->ShowLineEnd(0);
  Edit2->setFocus();
  Edit2->setText(QFileInfo(fileName).fileName());
}

bool TfrmMain::LoadFile(const std::string& name) {
  state_.CurrentFileName = name;
  const TLoadResult result = LoadDocument(name);
  switch (result.Status) {
    case TLoadStatus::Ok:
      ShowDocument(result.Document);
      return true;
    case TLoadStatus::NotExist:
      break;
    case TLoadStatus::CannotOpen:
      Memo1->clear();
      break;
    case TLoadStatus::CannotClose:
      ShowDocument(result.Document);
      break;
  }
  Message(LoadMessage(result.Status, FromFileText(name)));
  return false;
}

void TfrmMain::ShowDocument(const TDocument& document) {
  Memo1->SetLines(document.Lines, document.LastLineEnded);
  SetFormat(document.Format);
}

TDocument TfrmMain::EditorDocument() const {
  TEditorLines text = Memo1->Lines();
  return {std::move(text.Lines), state_.Format, text.LastLineEnded};
}

void TfrmMain::SetFormat(const TTextFormat& format) {
  state_.Format = format;
  cmbEncoding->setCurrentIndex(cmbEncoding->findData(static_cast<int>(format.Encoding)));
  cmbLineEnd->setCurrentIndex(cmbLineEnd->findData(static_cast<int>(format.LineEnd)));
}

void TfrmMain::btnSaveClick() {
  const QString name = Edit2->text();
  if (name.isEmpty()) {
    Message(QStringLiteral("You have not defined a New Name yet!"));
    Edit2->setFocus();
    return;
  }
  if (FileExists(FileName(name)) &&
      !messages_->WarningYesNo(name + QStringLiteral(" already exists! Replace it?")))
    return;
  SaveFile(name);
  FileListBox1->Reread();
}

void TfrmMain::Save1Click() {
  btnSaveClick();
}

void TfrmMain::SaveFile(const QString& name) {
  const std::string file = FileName(name);
  TDocument document = EditorDocument();
  const TSaveOptions options{.DecodeCodes = true, .PreserveHtml = HTMLCheckBox->isChecked()};
  TSaveResult result = SaveDocument(file, document, options);
  if (result.Status == TSaveStatus::Unencodable) {
    // Never lose characters silently: offer UTF-8, or save nothing.
    if (!messages_->WarningYesNo(SaveMessage(result.Status, name))) return;
    document.Format.Encoding = TEncoding::Utf8;
    SetFormat(document.Format);
    result = SaveDocument(file, document, options);
  }
  Message(SaveMessage(result.Status, name));
}

void TfrmMain::DirectoryListBox1Change() {
  if (!QDir::setCurrent(DirectoryListBox1->Directory()))
    Message(QStringLiteral("Cannot change directory!"));
}

// ---- Menu ----

void TfrmMain::New1Click() {
  Memo1->clear();
  SetFormat(TTextFormat{});
}

void TfrmMain::Exit1Click() {
  close();
}
void TfrmMain::Cut1Click() {
  Memo1->cut();
}
void TfrmMain::Copy1Click() {
  Memo1->copy();
}
void TfrmMain::Paste1Click() {
  Memo1->paste();
}

void TfrmMain::Font1Click() {
  if (const std::optional<QFont> font = fontChooser_(Memo1->font())) Memo1->setFont(*font);
}

// ---- File list operations ----

void TfrmMain::btnRenameClick() {
  if (RenameFile(FileName(Edit1->text()), FileName(Edit2->text())) != 0) {
    Message(QStringLiteral("Cannot Rename File"));
    Edit2->setFocus();
    return;
  }
  Edit2->clear();
  FileListBox1->Reread();
}

void TfrmMain::btnConcatClick() {
  const QString name = Edit2->text();
  if (name.isEmpty()) {
    Message(QStringLiteral("You have not defined a New Name yet!"));
    Edit2->setFocus();
    return;
  }
  // In the list's order, whatever order they were selected in.
  std::vector<std::string> sources;
  for (int i = 0; i < FileListBox1->count(); ++i)
    if (const QListWidgetItem* item = FileListBox1->item(i); item->isSelected())
      sources.push_back(FileName(item->text()));
  if (sources.size() < 2) {
    Message(QStringLiteral("Less than 2 files selected!"));
    return;
  }
  const std::string target = FileName(name);
  if (FileExists(target)) {
    Message(name + QStringLiteral(" already exists! Cannot continue."));
    Edit2->setFocus();
    return;
  }
  const TConcatResult result = ConcatenateFiles(sources, target);
  if (result.Status == TConcatStatus::CannotCreate) {
    Message(QStringLiteral("Cannot create file ") + name);
    Edit2->setFocus();
    return;
  }
  for (const std::string& source : result.Unreadable)
    Message(QStringLiteral("Cannot open file ") + FromFileText(source));
  if (result.Status != TConcatStatus::Ok) {
    // The target is gone and every source is still there; the selection and
    // the name stay for another try.
    Message(QStringLiteral("Cannot write to file ") + name +
            QStringLiteral(". The source files are kept."));
    Edit2->setFocus();
    return;
  }
  if (messages_->ConfirmYesNo(QStringLiteral("Delete Source (Concatenated) files?")))
    DeleteFiles(result.Copied);
  Edit2->clear();
  FileListBox1->Reread();
}

void TfrmMain::FilterComboBox1Change() {
  FileListBox1->SetMask(FilterComboBox1->currentData().toString());
}

// ---- Find and replace ----

void TfrmMain::btnReplaceClick() {
  const std::u16string find = Edit4->text().toStdU16String();
  if (find.empty()) return;
  TEditorLines text = Memo1->Lines();
  const TReplaceAllResult result = ReplaceAll(text.Lines, find, Edit5->text().toStdU16String());
  Memo1->ReplaceLines(std::move(text.Lines));
  Memo1->ShowLineEnd(0);
  if (result.UnfinishedLine)
    Message(QStringLiteral("Line %1 was left unfinished: the replacement keeps producing new "
                           "matches.")
                .arg(*result.UnfinishedLine + 1));
}

// ---- Help and About ----

void TfrmMain::Contents1Click() {
  TfrmHelp frmHelp(this);
  dialogRunner_(frmHelp);
}

void TfrmMain::About1Click() {
  TfrmAbout frmAbout(this);
  dialogRunner_(frmAbout);
}

void TfrmMain::Message(const QString& text) {
  messages_->Message(text);
}

}  // namespace zelt
