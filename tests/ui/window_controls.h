#pragma once
// The main window's controls by what they are for, for the window tests and
// the window benchmark. Each accessor names the control's object name, which
// stays as the window has always called it.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QWidget>

#include "ui/file_browser.h"
#include "ui/memo.h"

namespace zelt::test {

/// The child `name` of `window` as a T, stopping the program when there is
/// none: a renamed control fails every test that uses it, loudly.
template <typename T>
T* Control(const QObject& window, const char* name) {
  T* control = window.findChild<T*>(QLatin1String(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

/// The controls of one main window (set by the constructor or by a derived
/// fixture once it has created the window).
class TWindowControls {
 public:
  TWindowControls() = default;
  explicit TWindowControls(const QWidget* window) : root_(window) {}

  // The editor and the file browser.
  TMemo* Editor() const { return Get<TMemo>("Memo1"); }
  QLineEdit* NameBox() const { return Get<QLineEdit>("Edit1"); }
  TFileListBox* Files() const { return Get<TFileListBox>("FileListBox1"); }
  TDirectoryListBox* Folders() const { return Get<TDirectoryListBox>("DirectoryListBox1"); }
  TDriveComboBox* Drives() const { return Get<TDriveComboBox>("DriveComboBox1"); }
  QComboBox* FileTypes() const { return Get<QComboBox>("FilterComboBox1"); }

  // The command panel.
  QLineEdit* NewName() const { return Get<QLineEdit>("Edit2"); }
  QAbstractButton* SaveButton() const { return Get<QAbstractButton>("btnSave"); }
  QAbstractButton* RenameButton() const { return Get<QAbstractButton>("btnRename"); }
  QAbstractButton* ConcatButton() const { return Get<QAbstractButton>("btnConcat"); }
  QAbstractButton* GreeklishButton() const { return Get<QAbstractButton>("btnGreeklish"); }
  QAbstractButton* GreekButton() const { return Get<QAbstractButton>("btnGreek"); }
  QLineEdit* FindBox() const { return Get<QLineEdit>("Edit4"); }
  QLineEdit* ReplaceBox() const { return Get<QLineEdit>("Edit5"); }
  QAbstractButton* ReplaceButton() const { return Get<QAbstractButton>("btnReplace"); }
  QCheckBox* PreserveHtml() const { return Get<QCheckBox>("HTMLCheckBox"); }
  QAbstractButton* ReloadIniButton() const { return Get<QAbstractButton>("btnReloadINI"); }
  QCheckBox* UseScheme() const { return Get<QCheckBox>("CheckBox1"); }
  QListWidget* Schemes() const { return Get<QListWidget>("ListBox1"); }

  // The panels, the status bar's lists and the menu.
  QWidget* BrowserPanel() const { return Get<QWidget>("Panel1"); }
  QWidget* CommandPanel() const { return Get<QWidget>("Panel2"); }
  QComboBox* Encoding() const { return Get<QComboBox>("cmbEncoding"); }
  QComboBox* LineEnd() const { return Get<QComboBox>("cmbLineEnd"); }
  QProgressBar* Progress() const { return Get<QProgressBar>("ProgressBar1"); }
  QAbstractButton* CancelButton() const { return Get<QAbstractButton>("btnCancel"); }
  QMenuBar* MenuBar() const { return Get<QMenuBar>("MainMenu1"); }
  QAction* EditSchemesCommand() const { return Get<QAction>("EditSchemes1"); }
  QAction* UndoCommand() const { return Get<QAction>("Undo1"); }
  QAction* RedoCommand() const { return Get<QAction>("Redo1"); }
  QAction* CutCommand() const { return Get<QAction>("Cut1"); }
  QAction* CopyCommand() const { return Get<QAction>("Copy1"); }
  QAction* PasteCommand() const { return Get<QAction>("Paste1"); }
  QAction* FontCommand() const { return Get<QAction>("Font1"); }
  QAction* RestoreCommand() const { return Get<QAction>("Restore1"); }
  QAction* HelpCommand() const { return Get<QAction>("Contents1"); }
  QAction* AboutCommand() const { return Get<QAction>("About1"); }

  /// The control with object name `name`: only for tables of cases keyed by
  /// the object name (the layout, for one); everything else uses the
  /// accessors above.
  template <typename T>
  T* ByName(const QString& name) const {
    return Get<T>(name.toLatin1().constData());
  }

 protected:
  const QWidget* root_ = nullptr;

 private:
  template <typename T>
  T* Get(const char* name) const {
    if (!root_) qFatal("no window yet for control %s", name);
    return Control<T>(*root_, name);
  }
};

}  // namespace zelt::test
