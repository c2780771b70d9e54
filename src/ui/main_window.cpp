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
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <algorithm>
#include <filesystem>

#include "engine/find_replace.h"
#include "engine/number_text.h"
#include "files/file_ops.h"
#include "files/load_save.h"
#include "ui/about_window.h"
#include "ui/busy.h"
#include "ui/file_browser.h"
#include "ui/file_messages.h"
#include "ui/fonts.h"
#include "ui/glyphs.h"
#include "ui/help_window.h"
#include "ui/memo.h"
#include "ui/plural.h"

namespace zelt {
namespace {

constexpr QSize kClientSize(661, 511);

// File names are bytes on this platform; the boxes hold them as text.
std::string FileName(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

QString FromFileText(const std::string& text) {
  return QFile::decodeName(QByteArray::fromStdString(text));
}

// A change of the text's format, undone and redone with the edit it is part of.
class TFormatStep : public QAbstractUndoItem {
 public:
  TFormatStep(std::function<void(const TTextFormat&)> apply, TTextFormat before, TTextFormat after)
      : apply_(std::move(apply)), before_(before), after_(after) {}
  void undo() override { apply_(before_); }
  void redo() override { apply_(after_); }

 private:
  std::function<void(const TTextFormat&)> apply_;
  TTextFormat before_;
  TTextFormat after_;
};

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
        const QFont font = QFontDialog::getFont(&ok, current, this, tr("Font"));
        return ok ? std::optional<QFont>(font) : std::nullopt;
      }),
      dialogRunner_([](QDialog& dialog) { return dialog.exec(); }) {
  setObjectName(QStringLiteral("frmMain"));
  setFont(Sans(13));
  CreateControls();
  CreateMenu();
  CreateStatusBar();
  busy_ = new TBusy(*this);
  SetTabOrder();
  // Smaller, the panels' controls would be cut off; the layout adds the menu
  // and the status bar to this for the window's smallest size.
  centralWidget()->setMinimumSize(kClientSize);
  resize(kClientSize.width(),
         kClientSize.height() + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
  FilterComboBox1->setFocus();
  FormCreate();
  ReadSettings();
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
      Message(tr("Error in command line. \"%1\" should be a 1 or 2").arg(arguments_[2]));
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
    Message(tr("Syntax error. See Help"));
  }
}

void TfrmMain::FormActivate() {
  QDir::setCurrent(DirectoryListBox1->Directory());
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    // Once the window is on the screen, so that long work shows in it.
    QMetaObject::invokeMethod(this, &TfrmMain::FormShow, Qt::QueuedConnection);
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
    for (const QAction* action : {Undo1, Redo1, Cut1, Copy1, Paste1})
      if (action->shortcuts().contains(pressed)) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Conversion and schemes ----

bool TfrmMain::EditWholeText(const TLinesEdit& edit) {
  // Only reading the text and putting the new one in need the window's
  // thread; splitting, editing and joining the lines happen on the worker.
  QString before = Memo1->RawText();
  QString after;
  bool changed = false;
  if (!busy_->Run(
          [&](TProgress& progress) {
            TEditorLines text = LinesOfRawText(before);
            edit(text.Lines, progress);
            if (progress.Cancelled) return;
            progress.Total = 0;  // joining the lines has no measure to show
            after = RawTextOf(text.Lines, text.LastLineEnded);
            changed = after != before;
          },
          true))
    return false;
  // The old text is not needed while the document takes the new one.
  before = QString();
  if (changed) Memo1->ReplaceRawText(after);
  return true;
}

void TfrmMain::ConvertEditorText(TDirection direction) {
  std::optional<TConverter> converter = ChosenConverter(direction);
  if (!converter) return;
  busy_->Begin(tr("Converting…"));
  // The converter is self-contained: it converts the lines on the worker
  // while the editor keeps the text.
  std::size_t count = 0;
  if (!EditWholeText([&](std::vector<std::u16string>& lines, TProgress& progress) {
        const std::span<std::u16string> span(lines);
        count = span.size();
        ForEachChunk(span.size(), progress, [&](std::size_t first, std::size_t n) {
          converter->ConvertLines(span.subspan(first, n));
        });
      })) {
    busy_->End(tr("Conversion cancelled"));
    return;
  }
  busy_->End(tr("Converted %Ln line(s) in %1 s", nullptr, PluralCount(count))
                 .arg(SecondsText(busy_->Seconds())));
}

void TfrmMain::btnGreeklishClick() {
  ConvertEditorText(TDirection::ToGreeklish);
}

void TfrmMain::btnGreekClick() {
  ConvertEditorText(TDirection::ToGreek);
}

// ---- Loading and saving ----

void TfrmMain::FileListBox1Click() {
  Edit2->setFocus();
}

void TfrmMain::FileListBox1DblClick() {
  LoadFile(FileName(Edit1->text()));
  Memo1->ShowStart();
  Edit2->setFocus();
  Edit2->setText(Edit1->text());
}

void TfrmMain::Memo1DragDrop(const QString& fileName) {
  // The browser goes to the file as a double click there would find it, so
  // that "New Name" and saving refer to the file that was loaded.
  const QFileInfo file(fileName);
  const bool inFolder = file.absoluteDir().exists();
  if (inFolder) SelectInBrowser(file);
  LoadFile(FileName(fileName));
  Memo1->ShowStart();
  Edit2->setFocus();
  Edit2->setText(inFolder ? file.fileName() : fileName);
}

void TfrmMain::SelectInBrowser(const QFileInfo& file) {
  DirectoryListBox1->SetDirectory(file.absolutePath());
  const auto find = [this, &file] {
    const QList<QListWidgetItem*> found =
        FileListBox1->findItems(file.fileName(), Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
  };
  QListWidgetItem* item = find();
  if (!item && FilterComboBox1->currentIndex() != 0) {
    FilterComboBox1->setCurrentIndex(0);  // a file the filter hides: show all files
    item = find();
  }
  if (!item) return;
  FileListBox1->setCurrentItem(item);
  FileListBox1->scrollToItem(item);
}

bool TfrmMain::LoadFile(const std::string& name) {
  const QString shown = QFileInfo(FromFileText(name)).fileName();
  busy_->Begin(tr("Loading %1…").arg(shown));
  TLoadResult result;
  if (!busy_->Run([&](TProgress&) { result = LoadDocument(name); }, true)) {
    busy_->End(tr("Loading %1 cancelled").arg(shown));
    return false;
  }
  // The text shown so far goes; kept first when it was changed.
  if (result.Status != TLoadStatus::NotExist) KeepDroppedText();
  state_.CurrentFileName = name;
  switch (result.Status) {
    case TLoadStatus::Ok:
    case TLoadStatus::CannotClose:
      ShowDocument(result.Document);
      MarkUnchanged();
      break;
    case TLoadStatus::NotExist:
      break;
    case TLoadStatus::CannotOpen:
      Memo1->clear();
      MarkUnchanged();
      break;
  }
  const bool ok = result.Status == TLoadStatus::Ok;
  busy_->End(
      ok ? tr("Loaded %Ln line(s) in %1 s", nullptr, PluralCount(result.Document.Lines.size()))
               .arg(SecondsText(busy_->Seconds()))
         : QString());
  // Malformed bytes kept as they were are worth more than the time taken.
  if (ok && result.Document.Malformed.Count > 0)
    statusBar()->showMessage(MalformedUtf8Note(result.Document.Malformed));
  if (!ok) Message(LoadMessage(result.Status, FromFileText(name)));
  return ok;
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

std::optional<QString> TfrmMain::NewName() {
  const QString name = Edit2->text();
  if (!name.isEmpty()) return name;
  Message(tr("You have not defined a New Name yet!"));
  Edit2->setFocus();
  return std::nullopt;
}

void TfrmMain::btnSaveClick() {
  const std::optional<QString> newName = NewName();
  if (!newName) return;
  const QString& name = *newName;
  if (FileExists(FileName(name)) &&
      !messages_->WarningYesNo(tr("%1 already exists! Replace it?").arg(name)))
    return;
  SaveFile(name);
  FileListBox1->Reread();
}

void TfrmMain::Save1Click() {
  btnSaveClick();
}

void TfrmMain::SaveFile(const QString& name) {
  const std::string file = FileName(name);
  const TSaveOptions options{.DecodeCodes = true, .PreserveHtml = HTMLCheckBox->isChecked()};
  const QString shown = QFileInfo(name).fileName();
  // Half a save is worse than a slow one: saving cannot be cancelled.
  const auto save = [&](const TDocument& document) {
    TSaveResult result;
    busy_->Run([&](TProgress&) { result = SaveDocument(file, document, options); }, false);
    busy_->End(result.Status == TSaveStatus::Ok
                   ? tr("Saved %1 in %2 s").arg(shown, SecondsText(busy_->Seconds()))
                   : QString());
    return result;
  };
  busy_->Begin(tr("Saving %1…").arg(shown));
  TDocument document = EditorDocument();
  TSaveResult result = save(document);
  if (result.Status == TSaveStatus::Unencodable) {
    // Never lose characters silently: offer UTF-8, or save nothing.
    if (!messages_->WarningYesNo(SaveMessage(result.Status, name))) return;
    document.Format.Encoding = TEncoding::Utf8;
    SetFormat(document.Format);
    busy_->Begin(tr("Saving %1…").arg(shown));
    result = save(document);
  }
  if (result.Status == TSaveStatus::Ok) MarkUnchanged();
  // The copy of the old contents that could not be made is what the message names.
  Message(SaveMessage(result.Status,
                      result.Backup.empty() ? name : QString::fromStdString(result.Backup)));
}

void TfrmMain::DirectoryListBox1Change() {
  if (!QDir::setCurrent(DirectoryListBox1->Directory())) Message(tr("Cannot change directory!"));
}

// ---- Menu ----

void TfrmMain::New1Click() {
  KeepDroppedText();
  const TTextFormat before = state_.Format;
  const TTextFormat after{};
  // One step of undo, which gives back the format with the text, so that the
  // text is saved again as it was loaded.
  QTextCursor step(Memo1->document());
  step.beginEditBlock();
  Memo1->ClearText();
  if (before != after)
    Memo1->document()->appendUndoItem(
        new TFormatStep([this](const TTextFormat& f) { SetFormat(f); }, before, after));
  step.endEditBlock();
  SetFormat(after);
  MarkUnchanged();
}

void TfrmMain::Exit1Click() {
  close();
}
void TfrmMain::Undo1Click() {
  Memo1->UndoStep(false);
}
void TfrmMain::Redo1Click() {
  Memo1->UndoStep(true);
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
    Message(tr("Cannot Rename File"));
    Edit2->setFocus();
    return;
  }
  Edit2->clear();
  FileListBox1->Reread();
}

void TfrmMain::btnConcatClick() {
  const std::optional<QString> newName = NewName();
  if (!newName) return;
  const QString& name = *newName;
  // In the list's order, whatever order they were selected in.
  std::vector<std::string> sources;
  for (int i = 0; i < FileListBox1->count(); ++i)
    if (const QListWidgetItem* item = FileListBox1->item(i); item->isSelected())
      sources.push_back(FileName(item->text()));
  if (sources.size() < 2) {
    Message(tr("Less than 2 files selected!"));
    return;
  }
  const std::string target = FileName(name);
  if (FileExists(target)) {
    Message(tr("%1 already exists! Cannot continue.").arg(name));
    Edit2->setFocus();
    return;
  }
  const TConcatResult result = ConcatenateFiles(sources, target);
  if (result.Status == TConcatStatus::CannotCreate) {
    Message(tr("Cannot create file %1").arg(name));
    Edit2->setFocus();
    return;
  }
  for (const std::string& source : result.Unreadable)
    Message(tr("Cannot open file %1").arg(FromFileText(source)));
  if (result.Status != TConcatStatus::Ok) {
    // The target is gone and every source is still there; the selection and
    // the name stay for another try.
    Message(tr("Cannot write to file %1. The source files are kept.").arg(name));
    Edit2->setFocus();
    return;
  }
  if (result.MixedEncodings)
    Message(tr("The files were in different encodings; %1 was written in %2.")
                .arg(name, cmbEncoding->itemText(
                               cmbEncoding->findData(static_cast<int>(result.Written)))));
  if (messages_->ConfirmYesNo(tr("Delete Source (Concatenated) files?"))) TrashFiles(result.Copied);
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
  const std::u16string replace = Edit5->text().toStdU16String();
  busy_->Begin(tr("Replacing…"));
  std::size_t count = 0;
  std::optional<std::size_t> unfinished;
  if (!EditWholeText([&](std::vector<std::u16string>& lines, TProgress& progress) {
        const std::span<std::u16string> span(lines);
        count = span.size();
        ForEachChunk(span.size(), progress, [&](std::size_t first, std::size_t n) {
          const TReplaceAllResult r = ReplaceAll(span.subspan(first, n), find, replace);
          if (r.UnfinishedLine && !unfinished) unfinished = first + *r.UnfinishedLine;
        });
      })) {
    busy_->End(tr("Replacing cancelled"));
    return;
  }
  Memo1->ShowLineEnd(0);
  busy_->End(tr("Replaced in %Ln line(s) in %1 s", nullptr, PluralCount(count))
                 .arg(SecondsText(busy_->Seconds())));
  if (unfinished)
    Message(tr("Line %1 was left unfinished: the replacement keeps producing new matches.")
                .arg(*unfinished + 1));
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
