#include "ui/about_window.h"

#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "data/installed_data.h"
#include "ui/fonts.h"
#include "ui/glyphs.h"
#include "ui/placement.h"
#include "version.h"

namespace zelt {
namespace {

constexpr QSize kClientSize(274, 359);

// Raised inside a lowered edge: an etched frame.
QFrame* Panel(QWidget* parent, const char* name, const QRect& place) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  panel->setGeometry(place);
  return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A label of fixed size, its text centred.
QLabel* Centred(QWidget* parent, const char* name, const QRect& place, const QString& text) {
  QLabel* label = Label(parent, name, text);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(place);
  return label;
}

// A centred, word-wrapped notice of fixed size.
QLabel* Notice(QWidget* parent, const char* name, const QRect& place, const QString& text) {
  QLabel* label = Centred(parent, name, place, text);
  label->setWordWrap(true);
  return label;
}

// Moves `label` to `left`, `width` wide, keeping it between its parent's
// edges (`margin` from each).
void PlaceAcross(QLabel* label, int left, int width, int margin) {
  const int room = label->parentWidget()->width() - 2 * margin;
  width = std::min(width, room);
  left = std::clamp(left, margin, margin + room - width);
  label->setGeometry(left, label->y(), width, label->height());
}

// A centred label too narrow for its text (a translation, or the desktop's
// font) grows on both sides, keeping its centre, as far as its parent allows.
void Widen(QLabel* label) {
  const QRect place = label->geometry();
  const int width = std::max(place.width(), label->sizeHint().width());
  PlaceAcross(label, place.left() - (width - place.width()) / 2, width, 0);
}

// A one-line label as large as its text, centred across its parent at `top`.
QLabel* CentredAcross(QWidget* parent, const char* name, int top, const QString& text) {
  QLabel* label = Label(parent, name, text);
  label->adjustSize();
  label->move(0, top);
  PlaceAcross(label, (parent->width() - label->width()) / 2, label->width(), 0);
  return label;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

}  // namespace

QString TfrmAbout::DefaultDocDir() {
  return QFile::decodeName(QByteArray::fromStdString(InstalledDocDir().string()));
}

TfrmAbout::TfrmAbout(QWidget* parent, const QString& docDir)
    : QDialog(parent),
      urlOpener_([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      docDir_(docDir) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(tr("About ..."));
  // A title bar without buttons, and a border that cannot be dragged.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(Sans(12));
  setFixedSize(kClientSize);

  Panel1 = Panel(this, "Panel1", {1, 4, 272, 65});
  Image2 = Label(Panel1, "Image2", {});
  Image2->setGeometry(4, 4, 32, 32);
  Image2->setPixmap(ProgramIcon().pixmap(32, 32));
  lblName = Centred(Panel1, "lblName", {36, 4, 199, 24}, {});
  lblName->setFont(Sans(21));
  lblCopyright = Centred(Panel1, "lblCopyright", {44, 46, 185, 13}, {});
  SetTextColour(lblCopyright, Qt::red);
  Label3 = Centred(Panel1, "Label3", {68, 28, 136, 13}, tr("by the ZELT team"));
  SetTextColour(Label3, QColor(0x00, 0x00, 0x80));
  Widen(Label3);

  // The notices say what the licence (GPL-3+) says: the terms, and no warranty.
  Panel2 = Panel(this, "Panel2", {1, 72, 272, 257});
  Label8 = Notice(Panel2, "Label8", {10, 8, 253, 57},
                  tr("ZELT is free software: you may pass it on and change it under the terms of "
                     "the GNU General Public License, version 3 or any later version."));
  Label5 = Notice(Panel2, "Label5", {22, 68, 229, 65},
                  tr("Read its manual with \"man zelt\". Its copyright, licence and list of "
                     "changes are installed with it."));
  Label7 = Notice(Panel2, "Label7", {6, 172, 261, 81},
                  tr("ZELT comes with no warranty, to the extent permitted by law: not even that "
                     "it is fit for sale or for any particular purpose. See the GNU General "
                     "Public License for details."));
  Label10 = CentredAcross(Panel2, "Label10", 135, tr("Documentation folder :"));
  // The folder's path, shortened in the middle when it is longer than the
  // panel is wide; its tip shows it whole.
  Label11 = Label(Panel2, "Label11", {});
  QFont link = Sans(13);
  link.setBold(true);
  Label11->setFont(link);
  SetTextColour(Label11, Qt::blue);
  Label11->setCursor(Qt::PointingHandCursor);
  Label11->setToolTip(docDir_);
  constexpr int kLinkMargin = 6;
  Label11->setText(Label11->fontMetrics().elidedText(docDir_, Qt::ElideMiddle,
                                                     Panel2->width() - 2 * kLinkMargin));
  Label11->adjustSize();
  Label11->move(0, 150);
  PlaceAcross(Label11, (Panel2->width() - Label11->width()) / 2, Label11->width(), kLinkMargin);
  Label11->installEventFilter(this);

  btnOK = new QPushButton(tr("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(196, 332, 75, 25);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  btnOK->setFocus();
}

void TfrmAbout::FormShow() {
  lblName->setText(QString::fromUtf8(kProgramName));
  lblCopyright->setText(QString::fromUtf8(kCopyright));
  Widen(lblName);
  Widen(lblCopyright);
}

void TfrmAbout::Label11Click() {
  if (!docDir_.isEmpty()) urlOpener_(QUrl::fromLocalFile(docDir_));
}

void TfrmAbout::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
  PlaceOver(*this, parentWidget());
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
  // A click is a press and a release on the label.
  if (watched == Label11 && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && Label11->rect().contains(mouse->position().toPoint()))
      Label11Click();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zelt
