#pragma once
// Qt's own texts that the window shows: the menus of its text boxes and
// scroll bars, the font dialog and the standard buttons. Debian ships no
// Greek translation of Qt, so the program's own translation carries them,
// in the contexts Qt looks them up in; listing them here keeps them in it.

#include <span>

namespace zelt {

/// A text as Qt asks for it: QCoreApplication::translate(Context,
/// Text.Source, Text.Comment).
struct TQtText {
  const char* Context;
  struct {
    const char* Source;
    const char* Comment = nullptr;  ///< the disambiguation, if any
  } Text;
};

/// Qt 6's texts that the window can show, as Qt asks for them (the
/// shortcut that a menu entry shows after a tab is not part of its text).
std::span<const TQtText> QtTexts();

}  // namespace zelt
