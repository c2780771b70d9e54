// What the window keeps: texts dropped unsaved (the recovery store), its
// settings between runs, and files it lets go (the trash). Also the desktop's
// Open and Save As dialogs.
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "data/installed_data.h"
#include "files/file_ops.h"
#include "files/recovery_store.h"
#include "ui/file_browser.h"
#include "ui/main_window.h"
#include "ui/memo.h"

namespace zelt {
namespace {

std::filesystem::path StoreDir() {
  return RecoveryDir(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

// The settings file, beside the user's scheme file; empty when no folder is known.
QString SettingsFile() {
  const std::filesystem::path dir =
      UserConfigDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  return dir.empty() ? QString() : QString::fromStdString((dir / "zelt.conf").string());
}

}  // namespace

void TfrmMain::MarkUnchanged() {
  Memo1->document()->setModified(false);
}

void TfrmMain::KeepDroppedText(bool wait) {
  if (!Memo1->document()->isModified() || Memo1->document()->isEmpty()) return;
  if (!keeper_) {
    keeper_ = std::make_unique<QThreadPool>();
    keeper_->setMaxThreadCount(1);  // one at a time, so the store's count stays right
  }
  auto doc = std::make_shared<TDocument>(EditorDocument());
  const std::string former = state_.CurrentFileName;
  // Later than any kept before, so that the newest lists first even within a millisecond.
  const std::int64_t time = lastKept_ =
      std::max<std::int64_t>(QDateTime::currentMSecsSinceEpoch(), lastKept_ + 1);
  QPointer<TfrmMain> self(this);
  keeper_->start([doc, former, time, self] {
    const TKeepResult kept = KeepText(StoreDir(), *doc, former, time);
    if (kept.Ok()) return;
    const QString reason = QString::fromLocal8Bit(std::strerror(kept.Error));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, reason] {
          if (self)
            self->statusBar()->showMessage(
                tr("The text could not be kept for recovery: %1").arg(reason));
        },
        Qt::QueuedConnection);
  });
  if (wait) keeper_->waitForDone();
}

void TfrmMain::WaitForKeptTexts() {
  if (keeper_) keeper_->waitForDone();
}

void TfrmMain::RecoverText1Click() {
  const std::vector<TRecoveredEntry> entries = ListKeptTexts(StoreDir());
  if (entries.empty()) {
    Message(tr("No text has been kept for recovery."));
    return;
  }
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("frmRecover"));
  dialog.setWindowTitle(tr("Recover Text"));
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("RecoverList"));
  for (const TRecoveredEntry& e : entries) {
    const QString when =
        QLocale().toString(QDateTime::fromMSecsSinceEpoch(e.Time), QLocale::ShortFormat);
    const QString from = e.FormerName.empty()
                             ? tr("new text")
                             : QFileInfo(QFile::decodeName(e.FormerName.c_str())).fileName();
    list->addItem(
        QStringLiteral("%1 — %2 — %3").arg(when, from, QString::fromUtf8(e.FirstLine.c_str())));
  }
  list->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addWidget(buttons);
  dialog.resize(560, 320);
  if (dialogRunner_(dialog) != QDialog::Accepted || list->currentRow() < 0) return;
  const TRecoveredEntry& chosen = entries[static_cast<std::size_t>(list->currentRow())];
  const std::optional<TDocument> doc = LoadKeptText(chosen.File);
  if (!doc) {
    Message(tr("The kept text cannot be read."));
    return;
  }
  KeepDroppedText();
  ShowDocument(*doc);
  state_.CurrentFileName = chosen.FormerName;
  // Not saved anywhere yet: dropping it again keeps it again.
  Memo1->document()->setModified(true);
  Edit2->setText(QFileInfo(QFile::decodeName(chosen.FormerName.c_str())).fileName());
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  KeepDroppedText(true);
  WriteSettings();
  QMainWindow::closeEvent(event);
}

// ---- Settings ----

void TfrmMain::ReadSettings() {
  const QString file = SettingsFile();
  if (file.isEmpty() || !QFileInfo::exists(file)) return;  // the first start looks as designed
  const QSettings settings(file, QSettings::IniFormat);
  QFont font = Memo1->font();
  if (font.fromString(settings.value(QStringLiteral("editor/font")).toString()))
    Memo1->setFont(font);
  CheckBox1->setChecked(settings.value(QStringLiteral("convert/useScheme"), false).toBool());
  HTMLCheckBox->setChecked(settings.value(QStringLiteral("convert/preserveHtml"), false).toBool());
  const QString title = settings.value(QStringLiteral("convert/scheme")).toString();
  for (int i = 0; !title.isEmpty() && i < ListBox1->count(); ++i)
    if (ListBox1->item(i)->text() == title) {
      ListBox1->setCurrentRow(i);
      break;
    }
  // A command line names files from where it was started: the folder stays that one.
  const QString folder = settings.value(QStringLiteral("files/folder")).toString();
  if (arguments_.isEmpty() && !folder.isEmpty() && QFileInfo(folder).isDir())
    DirectoryListBox1->SetDirectory(folder);
}

void TfrmMain::WriteSettings() const {
  const QString file = SettingsFile();
  if (file.isEmpty()) return;
  QSettings settings(file, QSettings::IniFormat);
  settings.setValue(QStringLiteral("editor/font"), Memo1->font().toString());
  settings.setValue(QStringLiteral("convert/useScheme"), CheckBox1->isChecked());
  settings.setValue(QStringLiteral("convert/preserveHtml"), HTMLCheckBox->isChecked());
  const QListWidgetItem* scheme = ListBox1->currentItem();
  settings.setValue(QStringLiteral("convert/scheme"), scheme ? scheme->text() : QString());
  settings.setValue(QStringLiteral("files/folder"), DirectoryListBox1->Directory());
}

// ---- Files ----

void TfrmMain::TrashFiles(const std::vector<std::string>& files) {
  // The user's trash, made where it is missing. Only files on its own file
  // system go there: elsewhere Qt would look for a trash of that disk, and
  // where it finds none it moves the file into the current folder.
  const QString trash =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
  struct stat trashStat {};
  const bool haveTrash =
      trash.startsWith('/') && QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info") &&
      QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
      ::stat(QFile::encodeName(trash).constData(), &trashStat) == 0;
  std::vector<std::string> left;
  for (const std::string& file : files) {
    struct stat st {};
    QString inTrash;
    if (!haveTrash || ::stat(file.c_str(), &st) != 0 || st.st_dev != trashStat.st_dev ||
        !QFile::moveToTrash(QFile::decodeName(file.c_str()), &inTrash))
      left.push_back(file);
  }
  DeleteFiles(left);  // no trash for them: deleted, as they always were
}

void TfrmMain::Open1Click() {
  const QString chosen = fileChooser_(false, DirectoryListBox1->Directory());
  if (!chosen.isEmpty()) Memo1DragDrop(chosen);  // as a file dropped from elsewhere
}

void TfrmMain::SaveAs1Click() {
  const QString chosen = fileChooser_(true, DirectoryListBox1->Directory());
  if (chosen.isEmpty()) return;  // the dialog asked before replacing a file
  SaveFile(chosen);
  SelectInBrowser(QFileInfo(chosen));
}

TFileChooser DefaultFileChooser(QWidget* parent) {
  return [parent](bool save, const QString& dir) {
    return save ? QFileDialog::getSaveFileName(parent, TfrmMain::tr("Save As"), dir)
                : QFileDialog::getOpenFileName(parent, TfrmMain::tr("Open"), dir);
  };
}

}  // namespace zelt
