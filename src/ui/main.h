#pragma once
// The main window (frmMain): the editor, the file browser, the naming,
// conversion and replace controls, and the menu. It owns all program state
// and wires each control to its handler; the work is done by the core.

#include <QFont>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/char_tables.h"
#include "engine/scheme.h"
#include "files/document.h"
#include "ui/messages.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace zelt {

class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TMemo;

/// Captions every plain message; set as the application's display name.
inline constexpr char kApplicationTitle[] = "Tonaria";

/// The program's name and version.
inline constexpr char kProgramName[] = "ZELT v3.00";

/// The copyright notice.
inline constexpr char kCopyright[] = "\u00A9 2026 The ZELT developers";

/// The window caption: the name and version, a space and the copyright notice.
inline constexpr char kCaption[] = "ZELT v3.00 \u00A9 2026 The ZELT developers";
static_assert(
    [] {
      constexpr std::string_view caption = kCaption, name = kProgramName, notice = kCopyright;
      return caption.size() == name.size() + 1 + notice.size() && caption.starts_with(name) &&
             caption[name.size()] == ' ' && caption.ends_with(notice);
    }(),
    "the caption is the name, a space and the copyright notice");

/// Sets the application title; the first step of the program.
void SetApplicationTitle();

/// Everything the program keeps for the whole run.
struct TProgramState {
  TCharTables Tables;  ///< the default tables are built with the state
  TSchemes Schemes;
  int SchemeCount = 0;          ///< complete schemes counted by the last reading, stored or not
  std::string CurrentFileName;  ///< the file last asked to load, as given
  bool CmdLineMode = false;     ///< set for the rest of the run by a three-argument start
  TEncoding Encoding = TEncoding::Utf8;  ///< of the editor's text, for the next save
  TLineEnd LineEnd = TLineEnd::CrLf;     ///< of the editor's text, for the next save
  bool Bom = false;                      ///< a UTF-8 byte-order mark to write back
};

/// Asks the user for a font, preset with `current`; nothing when cancelled.
using TFontChooser = std::function<std::optional<QFont>(const QFont& current)>;

/// Shows `dialog` modally until it closes and returns its result.
using TDialogRunner = std::function<int(QDialog& dialog)>;

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  /// Creates the window (FormCreate). `arguments` are the command-line
  /// arguments after the program name, Qt's own left out; the command line
  /// runs when the window is first shown. Messages go to `messages`, or to
  /// message boxes when none is given.
  explicit TfrmMain(QStringList arguments, std::unique_ptr<TMessages> messages = nullptr,
                    QWidget* parent = nullptr);
  ~TfrmMain() override;

  const TProgramState& State() const { return state_; }

  /// Replaces the font dialog (tests choose without one).
  void SetFontChooser(TFontChooser chooser) { fontChooser_ = std::move(chooser); }

  /// Replaces the way the Help and About windows are shown (tests close them
  /// without waiting for a user).
  void SetDialogRunner(TDialogRunner runner) { dialogRunner_ = std::move(runner); }

 public slots:
  // Start-up.
  void FormCreate();
  void FormShow();
  void FormActivate();

  // Conversion and schemes.
  void btnGreeklishClick();
  void btnGreekClick();
  void btnReloadINIClick();

  // Loading and saving.
  void FileListBox1Click();
  void FileListBox1DblClick();
  /// Loads a file dropped onto the editor as a double-click in the file list
  /// loads one; `fileName` is its full path.
  void Memo1DragDrop(const QString& fileName);
  /// Loads CurrentFileName into the editor; false when that failed.
  bool LoadFile();
  void btnSaveClick();
  void Save1Click();
  /// Saves the editor's text to `name` and reports the outcome.
  void SaveFile(const QString& name);
  void DirectoryListBox1Change();

  // Menu.
  void New1Click();
  void Exit1Click();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void Font1Click();

  // File list operations.
  void btnRenameClick();
  void btnConcatClick();
  void FilterComboBox1Change();

  // Find and replace.
  void btnReplaceClick();

  // Help and About.
  void Contents1Click();
  void About1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  void CreateStatusBar();
  void SetTabOrder();
  void LoadSchemes();
  /// The scheme selected in ListBox1, or nothing (and a message).
  const TConvScheme* SelectedScheme();
  void ConvertText(int mode, const TConvScheme* scheme);
  void ShowDocument(const TDocument& document);
  void SetEncoding(TEncoding encoding);
  void SetLineEnd(TLineEnd lineEnd);
  TDocument EditorDocument() const;
  void Message(const QString& text);

  TProgramState state_;
  QStringList arguments_;
  std::unique_ptr<TMessages> messages_;
  TFontChooser fontChooser_;
  TDialogRunner dialogRunner_;
  bool shown_ = false;

  // Controls, named as the tests find them.
  TMemo* Memo1 = nullptr;
  QFrame* Panel1 = nullptr;
  QFrame* Panel2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  TFileListBox* FileListBox1 = nullptr;
  TDirectoryListBox* DirectoryListBox1 = nullptr;
  TDriveComboBox* DriveComboBox1 = nullptr;
  QComboBox* FilterComboBox1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnRename = nullptr;
  QPushButton* btnConcat = nullptr;
  QPushButton* btnGreeklish = nullptr;
  QPushButton* btnGreek = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Edit5 = nullptr;
  QPushButton* btnReplace = nullptr;
  QCheckBox* HTMLCheckBox = nullptr;
  QPushButton* btnReloadINI = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QComboBox* cmbEncoding = nullptr;
  QComboBox* cmbLineEnd = nullptr;

  QAction* New1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Cut1 = nullptr;
  QAction* Copy1 = nullptr;
  QAction* Paste1 = nullptr;
  QAction* Font1 = nullptr;
  QAction* Contents1 = nullptr;
  QAction* About1 = nullptr;
};

}  // namespace zelt
