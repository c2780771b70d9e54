#include "ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zelt {

void PlaceOver(QWidget& window, const QWidget* parent) {
  const QRect frame = window.frameGeometry();
  const QPoint centre = parent ? parent->frameGeometry().center() : QPoint();
  QScreen* screen = parent ? parent->screen() : nullptr;
  if (parent) {
    if (QScreen* at = QGuiApplication::screenAt(centre)) screen = at;
  }
  if (!screen) screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect placed = frame;
  placed.moveCenter(parent ? centre : area.center());
  // Into the screen: the left and top edges win when the window is larger.
  placed.moveLeft(
      std::max(area.left(), std::min(placed.left(), area.right() - placed.width() + 1)));
  placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - placed.height() + 1)));
  window.move(placed.topLeft());  // a window's position is that of its frame
}

}  // namespace zelt
