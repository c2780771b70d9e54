#pragma once
// The window's small file browser: a drive list, a directory list and a file
// list with its name box. The window links them; each keeps to itself.

#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

class QLineEdit;

namespace zelt {

/// Gives every item of a list the same height in pixels.
class TItemHeightDelegate : public QStyledItemDelegate {
 public:
  TItemHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int height_;
};

/// Every name, also one without a dot.
inline constexpr char kAllFilesMask[] = "*.*";

/// The entries of `dir` that the file list shows: neither directories nor
/// hidden (names beginning with "."), nor devices, sockets or pipes, and
/// matching `mask`; sorted without regard to case, whatever the locale (names
/// equal but for case in code-unit order). The mask holds wildcard patterns
/// separated by ";", matched without regard to case; "*.*" matches every name.
std::vector<QFileInfo> ListedFiles(const QString& dir,
                                   const QString& mask = QLatin1String(kAllFilesMask));

/// The subdirectories of `dir` that the directory list shows (hidden ones
/// left out), sorted as the file list is.
QStringList ListedSubdirectories(const QString& dir);

/// The "drives" of this machine: "/", the home directory and the file systems
/// mounted under /media, /run/media and /mnt, in that order.
QStringList MountedDrives();

/// File list (FileListBox1): the files of one directory, several selectable.
class TFileListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TFileListBox(QWidget* parent = nullptr);

  /// Which names are listed (see ListedFiles); the name box shows it when
  /// the entry with the focus mark is not selected.
  const QString& Mask() const { return mask_; }

  /// Lists only the names that match `mask`, read afresh: afterwards nothing
  /// is selected and the name box shows the mask.
  void SetMask(const QString& mask);

  /// The box that shows the name of the entry with the focus mark.
  void SetNameBox(QLineEdit* box);

  /// Shows the files of `dir`, and follows it: files made, removed or
  /// renamed there by anyone show soon after, the selection kept.
  void SetDirectory(const QString& dir);
  const QString& Directory() const { return dir_; }

  /// Reads the directory again; afterwards nothing is selected and the name
  /// box shows the mask.
  void Reread();

 signals:
  /// The selection changed by a click or a key; the name box follows after.
  void selectionChange();

 private:
  /// Fills the list afresh, with the names in `selected` selected and the
  /// focus mark on `current`.
  void Fill(const QStringList& selected = {}, const QString& current = {});
  /// Fills the list afresh after a change on disk, keeping the selection,
  /// the focus mark and the scroll position.
  void FollowDisk();
  void UpdateNameBox();
  void OnSelectionChanged();

  QString dir_;
  QFileSystemWatcher watcher_;
  QTimer settle_;  ///< one reading for a burst of changes
  QString mask_ = QLatin1String(kAllFilesMask);
  QLineEdit* nameBox_ = nullptr;
  bool filling_ = false;
  QIcon fileGlyph_;
  QIcon programGlyph_;
};

/// Directory list (DirectoryListBox1): the directory's ancestors and its
/// subdirectories; double-click or Enter opens an entry.
class TDirectoryListBox : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);

  /// Shows `dir` (made absolute and clean); emits change() when it differs
  /// from the directory shown before.
  void SetDirectory(const QString& dir);
  const QString& Directory() const { return dir_; }

  /// The entry that stands for `dir`, if shown.
  QTreeWidgetItem* ItemFor(const QString& dir) const;

 signals:
  void change();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  /// No expand marks: every entry is always open, and indentation alone
  /// shows the nesting.
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

 private:
  void Open(QTreeWidgetItem* item);

  QString dir_;
  QIcon openGlyph_;
  QIcon closedGlyph_;
};

/// Drive list (DriveComboBox1).
class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TDriveComboBox(QWidget* parent = nullptr);

  /// Shows the drive that holds `dir`: the longest drive path it lies under.
  void SetDirectory(const QString& dir);

  /// Lists the drives afresh, so that media mounted meanwhile are offered.
  void showPopup() override;

 signals:
  /// The user chose the drive whose root is `root`.
  void driveChosen(const QString& root);
};

}  // namespace zelt
