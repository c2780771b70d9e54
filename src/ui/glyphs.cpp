/*
 * Paints the window's small pictures and the program icon with QPainter on transparent pixmaps and
 * returns them as icons. Glyph() prepares a square canvas and hands the painter to Draw(), which
 * picks the strokes for one picture and shares Page(), Letters() and Folder() among similar ones.
 * The painter's pen and brush carry over from one step to the next, so each step sets what it
 * needs. Pixmaps require the GUI application object to exist before either public function is
 * called.
 */
#include "ui/glyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zelt {
namespace {

constexpr int kSize = 16;
const QColor kInk(0x20, 0x20, 0x20);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kBlue(0x1F, 0x4E, 0x99);
const QColor kFolder(0xE8, 0xB8, 0x4A);

// An outlined rectangle covers one pixel more than its width and height, so a page 11 wide from x
// = 2 ends at x = 13. The grey pen is still set on return; callers that draw on must choose their
// own.
void Page(QPainter& p, const QRect& r) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setPen(QColor(0x90, 0x90, 0x90));
  // Text lines fall on every second row and stop short of the lower edge: for top 1 and height 13,
  // bottom() is 13 and the rows are 4, 6, 8 and 10.
  for (int y = r.top() + 3; y < r.bottom() - 1; y += 2)
    p.drawLine(r.left() + 2, y, r.right() - 2, y);
}

void Letters(QPainter& p, const QString& text, const QColor& colour) {
  QFont font;
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

void Folder(QPainter& p, bool open) {
  p.setPen(kInk);
  p.setBrush(kFolder);
  p.drawRect(1, 4, 13, 9);
  // The tab's lower outline falls on y = 4, the upper outline of the body, so the two join.
  p.drawRect(1, 2, 5, 2);
  if (open) {
    p.setBrush(kFolder.lighter(130));
    // The lighter front flap is painted last, over the body, and leans out one pixel past its
    // right edge.
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
  }
}

void Draw(QPainter& p, TGlyph glyph) {
  switch (glyph) {
    case TGlyph::Save:
      p.setPen(kInk);
      p.setBrush(kBlue);
      p.drawRect(1, 1, 13, 13);
      p.setBrush(QColor(0xC0, 0xC0, 0xC0));
      p.drawRect(4, 1, 7, 4);
      p.setBrush(kPaper);
      p.drawRect(3, 8, 9, 6);
      break;
    case TGlyph::Rename:
      Page(p, QRect(1, 1, 9, 13));
      p.setPen(QPen(QColor(0xD0, 0x70, 0x10), 2));
      p.drawLine(6, 13, 14, 5);
      p.setPen(kInk);
      p.drawPoint(5, 14);
      break;
    case TGlyph::Concat:
      Page(p, QRect(1, 1, 7, 9));
      // The second page is painted over the corner of the first, so the order decides which one
      // lies in front.
      Page(p, QRect(5, 5, 7, 9));
      p.setPen(QPen(QColor(0x10, 0x80, 0x10), 2));
      p.drawLine(12, 3, 12, 7);
      p.drawLine(10, 5, 14, 5);
      break;
    case TGlyph::Greeklish:
      Letters(p, QStringLiteral("Ab"), kBlue);
      break;
    case TGlyph::Greek:
      Letters(p, QStringLiteral("Αβ"), QColor(0x10, 0x70, 0x10));
      break;
    case TGlyph::Restore:
      Letters(p, QStringLiteral("ά"), QColor(0x80, 0x20, 0x90));
      break;
    case TGlyph::Replace: {
      QFont font;
      font.setPixelSize(9);
      font.setBold(true);
      p.setFont(font);
      p.setPen(kInk);
      p.drawText(QRect(0, 0, 8, 9), Qt::AlignCenter, QStringLiteral("a"));
      p.setPen(QColor(0xB0, 0x20, 0x20));
      p.drawText(QRect(8, 7, 8, 9), Qt::AlignCenter, QStringLiteral("b"));
      p.setPen(kBlue);
      p.drawLine(3, 10, 3, 13);
      p.drawLine(3, 13, 7, 13);
      p.drawLine(5, 11, 7, 13);
      p.drawLine(5, 15, 7, 13);
      break;
    }
    case TGlyph::ReloadIni: {
      p.setPen(QPen(QColor(0x10, 0x80, 0x10), 2));
      p.setBrush(Qt::NoBrush);
      // Angles are in sixteenths of a degree, counted counterclockwise from three o'clock: the arc
      // starts at 60 degrees and runs 290, leaving a gap of 70 for the arrowhead at its start.
      p.drawArc(QRect(2, 2, 11, 11), 60 * 16, 290 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x10, 0x80, 0x10));
      p.drawPolygon(QPolygon({QPoint(9, 0), QPoint(14, 3), QPoint(9, 6)}));
      break;
    }
    case TGlyph::File:
      Page(p, QRect(2, 1, 11, 13));
      break;
    case TGlyph::Program:
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawRect(1, 2, 13, 11);
      p.setBrush(kBlue);
      p.drawRect(1, 2, 13, 3);
      break;
    case TGlyph::FolderOpen:
      Folder(p, true);
      break;
    case TGlyph::FolderClosed:
      Folder(p, false);
      break;
  }
}

}  // namespace

QIcon Glyph(TGlyph glyph) {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap's contents are undefined until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // Without smoothing, one-pixel lines stay sharp at this size.
  p.setRenderHint(QPainter::Antialiasing, false);
  Draw(p, glyph);
  p.end();
  return QIcon(pixmap);
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is drawn on its own rather than scaled, with measures in proportion: the letters are
  // 9 pixels high at 16 and 18 at 32.
  for (const int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The half-pixel inset keeps the smoothed edge inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont font;
    font.setPixelSize(size * 9 / 16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kPaper);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Ζz"));
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace zelt
