#pragma once
// The windows' fonts, given as character heights in pixels.

#include <QFont>
#include <QFontDatabase>

namespace zelt {

/// The desktop's sans-serif family at a character height of `pixels`.
inline QFont Sans(int pixels) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace zelt
