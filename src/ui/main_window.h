#pragma once
// The main window (frmMain): the editor, the file browser, the naming,
// conversion and replace controls, and the menu. It owns all program state
// and wires each control to its handler; the work is done by the core.

#include <QFont>
#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/installed_data.h"
#include "data/scheme_places.h"
#include "engine/converter.h"
#include "engine/document.h"
#include "engine/scheme.h"
#include "ui/messages.h"
#include "version.h"

class QAction;
class QCloseEvent;
class QThreadPool;
class QCheckBox;
class QComboBox;
class QDialog;
class QFileInfo;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QUrl;

namespace zelt {

class TBusy;
struct TProgress;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TMemo;

/// Captions every plain message; set as the application's display name.
inline constexpr char kApplicationTitle[] = "Tonaria";

/// Sets the application title; the first step of the program.
void SetApplicationTitle();

/// Everything the program keeps for the whole run.
struct TProgramState {
  TSchemes Schemes;
  std::string CurrentFileName;  ///< the file last asked to load, as given
  bool CmdLineMode = false;     ///< set for the rest of the run by a three-argument start
  TTextFormat Format;  ///< of the editor's text, for the next save; the status bar shows it
};

/// Asks the user for a font, preset with `current`; nothing when cancelled.
using TFontChooser = std::function<std::optional<QFont>(const QFont& current)>;

/// Where the window finds its scheme file and how it opens it for editing;
/// tests replace both.
struct TSchemeFilePorts {
  std::function<TSchemePlaces()> Places;  ///< the places to look, asked afresh each time
  std::function<bool(const QUrl&)> Open;  ///< opens a file in the desktop's text editor
};

/// The current folder, the user's configuration folder and the program's
/// installed example; files open with the desktop's editor.
TSchemeFilePorts DefaultSchemeFilePorts();

/// Makes the restorer of "Restore Greek"; tests replace it.
using TRestorerLoader = std::function<TRestorerLoad()>;

/// Shows `dialog` modally until it closes and returns its result.
using TDialogRunner = std::function<int(QDialog& dialog)>;

/// Asks for a file to open (`save` false) or to save to, starting in `dir`;
/// an empty name when cancelled. Tests replace the desktop's dialog.
using TFileChooser = std::function<QString(bool save, const QString& dir)>;

/// The desktop's own file dialogs, over `parent`.
TFileChooser DefaultFileChooser(QWidget* parent);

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

  /// The busy indicator that long work shows (tests hold and cancel work).
  TBusy& Busy() const { return *busy_; }

  /// Replaces the font dialog (tests choose without one).
  void SetFontChooser(TFontChooser chooser) { fontChooser_ = std::move(chooser); }

  /// Replaces where the scheme file is looked for and how it is opened for
  /// editing; takes effect with the next reading (Reload INI).
  void SetSchemeFilePorts(TSchemeFilePorts ports) { schemePorts_ = std::move(ports); }

  /// The scheme file found by the last reading, and where it was looked for.
  const TSchemeFileInUse& SchemeFile() const { return schemeFile_; }

  /// Replaces the way the Help and About windows are shown (tests close them
  /// without waiting for a user).
  void SetDialogRunner(TDialogRunner runner) { dialogRunner_ = std::move(runner); }

  /// Replaces how the restore model is loaded; takes effect when no restorer
  /// has been loaded yet.
  void SetRestorerLoader(TRestorerLoader loader) { restorerLoader_ = std::move(loader); }

  /// Replaces the desktop's Open and Save As dialogs.
  void SetFileChooser(TFileChooser chooser) { fileChooser_ = std::move(chooser); }

  /// Waits until every text being kept for recovery is on disk.
  void WaitForKeptTexts();

 public slots:
  // Start-up.
  void FormCreate();
  void FormShow();
  void FormActivate();

  // Conversion and schemes.
  void btnGreeklishClick();
  void btnGreekClick();
  void btnReloadINIClick();
  /// Opens the scheme file in use in the desktop's text editor; the installed
  /// example is first copied into the user's configuration folder.
  void EditSchemes1Click();
  /// Restores spelled, accented Greek from the Greeklish of the selection, or
  /// of the whole text when nothing is selected, as one step of undo; close
  /// choices are underlined with their alternatives in the context menu.
  void Restore1Click();

  // Loading and saving.
  void FileListBox1Click();
  void FileListBox1DblClick();
  /// Loads a file dropped onto the editor as a double-click in the file list
  /// loads one: the browser goes to the file's folder and selects it (showing
  /// all files when the filter hides it). `fileName` is its full path.
  void Memo1DragDrop(const QString& fileName);
  /// Loads `name` into the editor and makes it CurrentFileName; false when
  /// loading failed (and a message was shown).
  bool LoadFile(const std::string& name);
  void btnSaveClick();
  void Save1Click();
  /// Saves the editor's text to `name` and reports the outcome.
  void SaveFile(const QString& name);
  void DirectoryListBox1Change();

  // Menu.
  void New1Click();
  /// File → Open…: the desktop's dialog, then as a double-click in the list.
  void Open1Click();
  /// File → Save As…: the desktop's dialog, then as Save with that name.
  void SaveAs1Click();
  /// File → Recover Text…: the texts kept when they were dropped unsaved,
  /// newest first; the one chosen becomes the editor's text.
  void RecoverText1Click();
  void Exit1Click();
  void Undo1Click();
  void Redo1Click();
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
  /// Keeps a changed text for recovery and the settings for the next start.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  void CreateStatusBar();
  void SetTabOrder();
  /// Reads the scheme file in use (see FindSchemeFileInUse) into the scheme
  /// list; its tip names the file.
  void ReadSchemeFile();
  /// The converter the controls ask for in `direction`: the built-in tables,
  /// or the scheme selected in ListBox1 when "Use Conv Scheme :" is ticked
  /// (nothing, and a message, when none is selected).
  std::optional<TConverter> ChosenConverter(TDirection direction);
  /// Converts the editor's text in `direction`, as one step of undo.
  void ConvertEditorText(TDirection direction);
  /// Work on the editor's lines, run on a worker.
  using TLinesEdit = std::function<void(std::vector<std::u16string>& lines, TProgress& progress)>;
  /// Changes the editor's lines with `edit` on a worker (see TBusy::Run),
  /// then puts them into the editor as one step of undo unless nothing
  /// changed. False, and the text as it was, when the user cancelled; until
  /// the text is replaced, the window keeps handling events.
  bool EditWholeText(const TLinesEdit& edit);
  /// The restorer, loaded on first use (a message names the model file and
  /// the reason when it cannot be loaded).
  const TRestorer* Restorer();
  /// The name in "New Name", or nothing (and a message) when there is none.
  std::optional<QString> NewName();
  void ShowDocument(const TDocument& document);
  /// Opens `file`'s folder in the browser and selects the file when it is listed.
  void SelectInBrowser(const QFileInfo& file);
  /// Makes `format` the text's format and shows it in the status bar.
  void SetFormat(const TTextFormat& format);
  TDocument EditorDocument() const;
  void Message(const QString& text);
  /// Keeps the editor's text in the recovery store when it changed since it
  /// was loaded or saved, before it is dropped; `wait`: on disk before this
  /// returns (quitting), else written in the background. A failure only
  /// shows in the status bar.
  void KeepDroppedText(bool wait = false);
  /// Marks the editor's text as matching its file (loaded, saved or new).
  void MarkUnchanged();
  /// Reads and writes what the window keeps between runs (font, scheme
  /// choice, "Preserve HTML codes", the last folder).
  void ReadSettings();
  void WriteSettings() const;
  /// Moves `files` to the desktop's trash; those it cannot take are deleted.
  void TrashFiles(const std::vector<std::string>& files);

  TProgramState state_;
  QStringList arguments_;
  std::unique_ptr<TMessages> messages_;
  TFontChooser fontChooser_;
  TDialogRunner dialogRunner_;
  TSchemeFilePorts schemePorts_ = DefaultSchemeFilePorts();
  TSchemeFileInUse schemeFile_;
  TRestorerLoader restorerLoader_ = [] { return LoadRestorer(); };
  TFileChooser fileChooser_ = DefaultFileChooser(this);
  std::unique_ptr<QThreadPool> keeper_;  ///< writes kept texts, one at a time
  std::int64_t lastKept_ = 0;            ///< the time of the text kept last
  std::optional<TRestorer> restorer_;
  bool shown_ = false;
  TBusy* busy_ = nullptr;

  // Controls, named as the tests and the layout find them.
  TMemo* Memo1 = nullptr;                          ///< the editor: the document's text
  QFrame* Panel1 = nullptr;                        ///< right: the file browser
  QFrame* Panel2 = nullptr;                        ///< bottom: the commands
  QLineEdit* Edit1 = nullptr;                      ///< the name of the file chosen in the list
  TFileListBox* FileListBox1 = nullptr;            ///< the files of the directory
  TDirectoryListBox* DirectoryListBox1 = nullptr;  ///< the directory and its ancestors
  TDriveComboBox* DriveComboBox1 = nullptr;        ///< the drives
  QComboBox* FilterComboBox1 = nullptr;            ///< the file types the list shows
  QLabel* Label1 = nullptr;                        ///< "New Name"
  QLineEdit* Edit2 = nullptr;                      ///< the new name: save, rename, concatenate
  QPushButton* btnSave = nullptr;
  QPushButton* btnRename = nullptr;
  QPushButton* btnConcat = nullptr;
  QPushButton* btnGreeklish = nullptr;
  QPushButton* btnGreek = nullptr;
  QPushButton* btnRestore = nullptr;
  QLabel* Label3 = nullptr;    ///< "Find"
  QLineEdit* Edit4 = nullptr;  ///< the text to find
  QLabel* Label4 = nullptr;    ///< "Replace with"
  QLineEdit* Edit5 = nullptr;  ///< what replaces it
  QPushButton* btnReplace = nullptr;
  QCheckBox* HTMLCheckBox = nullptr;
  QPushButton* btnReloadINI = nullptr;
  QCheckBox* CheckBox1 = nullptr;   ///< "Use Conv Scheme": convert with ListBox1's scheme
  QListWidget* ListBox1 = nullptr;  ///< the conversion schemes of ZELT.INI
  QComboBox* cmbEncoding = nullptr;
  QComboBox* cmbLineEnd = nullptr;

  // Menu commands, each named after its entry.
  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* RecoverText1 = nullptr;
  QAction* EditSchemes1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Undo1 = nullptr;
  QAction* Redo1 = nullptr;
  QAction* Cut1 = nullptr;
  QAction* Copy1 = nullptr;
  QAction* Paste1 = nullptr;
  QAction* Font1 = nullptr;
  QAction* Greeklish1 = nullptr;
  QAction* Greek1 = nullptr;
  QAction* Restore1 = nullptr;
  QAction* Contents1 = nullptr;
  QAction* About1 = nullptr;
};

}  // namespace zelt
