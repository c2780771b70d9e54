#pragma once
// The small pictures of the window's buttons and file lists, drawn here so
// that they look the same on every desktop.

#include <QIcon>

namespace zelt {

enum class TGlyph {
  Save,       ///< a diskette
  Rename,     ///< a page and a pencil
  Concat,     ///< two pages and a plus
  Greeklish,  ///< Latin letters
  Greek,      ///< Greek letters
  Restore,    ///< an accented Greek letter
  Replace,    ///< a turned into b
  ReloadIni,  ///< a circular arrow
  File,       ///< a page
  Program,    ///< a small window
  FolderOpen,
  FolderClosed,
};

/// The 16 × 16 picture of `glyph`.
QIcon Glyph(TGlyph glyph);

/// The program's icon, drawn at 16 × 16 and 32 × 32: a Greek and a Latin
/// letter on blue.
QIcon ProgramIcon();

}  // namespace zelt
