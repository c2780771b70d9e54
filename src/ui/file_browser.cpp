/*
 * Provides three parts of a file chooser: a list of a folder's files, a tree of the path to a
 * folder with its subfolders, and a box of mount points. They do not call each other: each takes a
 * folder through its own SetDirectory() and reports a choice by a signal, so their user must pass
 * the folder on. The file list also watches its folder on disk and fills itself again after
 * changes, keeping the selection by name.
 */
#include "ui/file_browser.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStorageInfo>
#include <algorithm>

#include "ui/glyphs.h"

namespace zelt {
namespace {

bool NameLess(const QString& a, const QString& b) {
  // Case folding is the same in every locale; equal names fall back to code
  // units so that the order never depends on the directory's order.
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

constexpr int kItemHeight = 16;

void SetUpList(QAbstractItemView* view) {
  // The view does not take ownership of its delegate; the parent given here does.
  view->setItemDelegate(new TItemHeightDelegate(kItemHeight, view));
  view->setIconSize(QSize(16, 16));
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

}  // namespace

QSize TItemHeightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
}

std::vector<QFileInfo> ListedFiles(const QString& dir, const QString& mask) {
  // The mask "*.txt;*.md" becomes two patterns; empty parts are skipped.
  QStringList patterns;
  for (const QString& pattern : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    patterns << (pattern == QLatin1String(kAllFilesMask) ? QStringLiteral("*") : pattern);
  // Without QDir::Hidden and QDir::System: no dot files, devices, sockets,
  // pipes or broken links. Without QDir::CaseSensitive: "*.txt" lists
  // "NOTES.TXT" too.
  const QFileInfoList found =
      QDir(dir).entryInfoList(patterns, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  std::vector<QFileInfo> files(found.begin(), found.end());
  std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    return NameLess(a.fileName(), b.fileName());
  });
  return files;
}

QStringList ListedSubdirectories(const QString& dir) {
  QStringList names = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
  std::sort(names.begin(), names.end(), NameLess);
  return names;
}

QStringList MountedDrives() {
  QStringList drives{QStringLiteral("/")};
  const QString home = QDir::homePath();
  if (home != QLatin1String("/")) drives << home;
  QStringList media;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    if ((root.startsWith(QLatin1String("/media/")) ||
         root.startsWith(QLatin1String("/run/media/")) ||
         root.startsWith(QLatin1String("/mnt/"))) &&
        QFileInfo(root).isDir())
      media << root;
  }
  media.sort();
  media.removeDuplicates();
  return drives + media;
}

// ---- File list ----

TFileListBox::TFileListBox(QWidget* parent)
    : QListWidget(parent), fileGlyph_(Glyph(TGlyph::File)), programGlyph_(Glyph(TGlyph::Program)) {
  SetUpList(this);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemSelectionChanged, this, &TFileListBox::OnSelectionChanged);
  // The current item can change without the selection, as with Ctrl and an arrow key, and the name
  // box depends on both.
  connect(this, &QListWidget::currentItemChanged, this, [this] {
    if (!filling_) UpdateNameBox();
  });
  // Each change on disk restarts the timer, so a burst of them leads to one refill, 150 ms after
  // the last.
  settle_.setSingleShot(true);
  settle_.setInterval(150);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
  connect(&settle_, &QTimer::timeout, this, &TFileListBox::FollowDisk);
}

void TFileListBox::SetNameBox(QLineEdit* box) {
  nameBox_ = box;
  UpdateNameBox();
}

void TFileListBox::SetDirectory(const QString& dir) {
  // QFileSystemWatcher warns about an empty list or path, hence both checks.
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  dir_ = dir;
  if (!dir_.isEmpty()) watcher_.addPath(dir_);
  Fill();
}

// Fill() deletes the items, so selection, current item and scroll position are noted first, the
// items by name; a file that is gone simply drops out.
void TFileListBox::FollowDisk() {
  QStringList selected;
  for (const QListWidgetItem* item : selectedItems()) selected << item->text();
  const int scrolled = verticalScrollBar()->value();
  Fill(selected, currentItem() ? currentItem()->text() : QString());
  verticalScrollBar()->setValue(scrolled);
}

void TFileListBox::Reread() {
  Fill();
}

void TFileListBox::SetMask(const QString& mask) {
  mask_ = mask;
  Fill();
}

void TFileListBox::Fill(const QStringList& selected, const QString& current) {
  // clear() and the selecting below send signals; the flag holds back the name box and
  // selectionChange until the list is whole.
  filling_ = true;
  clear();
  for (const QFileInfo& file : ListedFiles(dir_, mask_)) {
    auto* item = new QListWidgetItem(file.isExecutable() ? programGlyph_ : fileGlyph_,
                                     file.fileName(), this);
    // NoUpdate makes the item current without selecting it, so that a file the user had deselected
    // stays so.
    if (!current.isEmpty() && item->text() == current)
      setCurrentItem(item, QItemSelectionModel::NoUpdate);
    if (selected.contains(item->text())) item->setSelected(true);
  }
  filling_ = false;
  UpdateNameBox();
}

void TFileListBox::UpdateNameBox() {
  if (!nameBox_) return;
  const QListWidgetItem* current = currentItem();
  nameBox_->setText(current && current->isSelected() ? current->text() : Mask());
}

void TFileListBox::OnSelectionChanged() {
  if (filling_) return;
  emit selectionChange();
  UpdateNameBox();
}

// ---- Directory list ----

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QTreeWidget(parent),
      openGlyph_(Glyph(TGlyph::FolderOpen)),
      closedGlyph_(Glyph(TGlyph::FolderClosed)) {
  SetUpList(this);
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setIndentation(8);
  setUniformRowHeights(true);
  connect(this, &QTreeWidget::itemDoubleClicked, this, &TDirectoryListBox::Open);
}

// For "/usr/share" the tree shows "/", "usr" and "share" nested and open, then the subfolders of
// "share" closed below it. It is built again even for the same folder, which picks up new
// subfolders; only change() is held back.
void TDirectoryListBox::SetDirectory(const QString& dir) {
  const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
  const bool changed = clean != dir_;
  dir_ = clean;
  clear();

  QTreeWidgetItem* parent = nullptr;
  // Hangs the item under the current `parent`, caught by reference; the loop below moves that one
  // level down each time.
  const auto add = [&](const QString& label, const QString& path, const QIcon& glyph) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, label);
    item->setIcon(0, glyph);
    item->setData(0, Qt::UserRole, path);
    return item;
  };
  parent = add(QStringLiteral("/"), QStringLiteral("/"), openGlyph_);
  QString path;
  for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    path += QLatin1Char('/') + part;
    parent = add(part, path, openGlyph_);
  }
  QTreeWidgetItem* current = parent;
  // At the root `path` is empty, so the prefix is "/" and not "//".
  const QString prefix = path + QLatin1Char('/');
  for (const QString& sub : ListedSubdirectories(clean)) add(sub, prefix + sub, closedGlyph_);

  expandAll();
  setCurrentItem(current);
  scrollToItem(current);
  if (changed) emit change();
}

// Compares paths as text, so `dir` must be absolute and clean, as SetDirectory() stores them; null
// when the tree does not show it.
QTreeWidgetItem* TDirectoryListBox::ItemFor(const QString& dir) const {
  for (QTreeWidgetItemIterator it(const_cast<TDirectoryListBox*>(this)); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toString() == dir) return *it;
  return nullptr;
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
    Open(currentItem());
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TDirectoryListBox::Open(QTreeWidgetItem* item) {
  // toString() gives a copy of the path, which matters because SetDirectory() deletes the item.
  if (item) SetDirectory(item->data(0, Qt::UserRole).toString());
}

// ---- Drive list ----

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
  addItems(MountedDrives());
  // QComboBox sends activated only for the user's own choice, so SetDirectory() does not lead to
  // driveChosen.
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit driveChosen(itemText(index)); });
}

// Picks the longest mount point that holds `dir`: with "/" and "/media/disk" listed,
// "/media/disk/a" gives the second, but "/media/disk2" gives "/", thanks to the slash added before
// comparing. Without a match nothing is chosen.
void TDriveComboBox::SetDirectory(const QString& dir) {
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < count(); ++i) {
    const QString drive = itemText(i);
    const bool holds =
        drive == QLatin1String("/") || dir == drive || dir.startsWith(drive + QLatin1Char('/'));
    if (holds && drive.size() > bestLength) {
      best = i;
      bestLength = drive.size();
    }
  }
  setCurrentIndex(best);
}

// Reads the mounts afresh at each opening; if the one shown is gone, findText() gives -1 and
// nothing is chosen.
void TDriveComboBox::showPopup() {
  const QString shown = currentText();
  clear();
  addItems(MountedDrives());
  setCurrentIndex(findText(shown));
  QComboBox::showPopup();
}

}  // namespace zelt
