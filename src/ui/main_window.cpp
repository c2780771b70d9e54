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
const char kSelectScheme[] = "Select a conversion scheme in the list first.";

// File names are bytes on this platform; the boxes hold them as text.
std::string FileName(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

QString FromFileText(const std::string& text) {
  return QFile::decodeName(QByteArray::fromStdString(text));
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
      if (result.Document.Malformed.Count > 0)
        statusBar()->showMessage(MalformedUtf8Note(result.Document.Malformed));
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
