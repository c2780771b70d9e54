#include "ui/UAbout.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/fonts.h"
#include "ui/glyphs.h"
#include "ui/placement.h"
#include "version.h"

namespace zelt {
namespace {

// The fixed positions below must fit in this: the lower panel ends at 72 + 257 = 329 and the
// button at 332 + 25 = 357, within 359.
constexpr QSize kClientSize(274, 359);

// Raised inside a lowered edge: an etched frame.
QFrame* Panel(QWidget* parent, const char* name, const QRect& place) {
  // The parent owns the widget and deletes it, here and in the helpers below.
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  panel->setGeometry(place);
  return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  // Without this Qt guesses the format, and text that looks like markup would be rendered as such.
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

// A label as large as its text.
QLabel* Natural(QWidget* parent, const char* name, QPoint place, const QString& text) {
  QLabel* label = Label(parent, name, text);
  // Measured once, with the font in force now; a later change of font or text would not resize the
  // label.
  label->adjustSize();
  label->move(place);
  return label;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent), urlOpener_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(tr("About ..."));
  // A title bar without buttons, and a border that cannot be dragged.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Set before the children exist, so that Label10 is measured in the font it is shown in.
  setFont(Sans(12));
  setFixedSize(kClientSize);

  // Positions count from the parent's corner: Label3 at y = 28 in this panel lies at 4 + 28 = 32
  // in the dialog.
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

  Panel2 = Panel(this, "Panel2", {1, 72, 272, 257});
  Label8 = Notice(Panel2, "Label8", {10, 8, 253, 57},
                  tr("ZELT is free: you may use it as much as you like and pass it on to others, "
                     "as long as you pass it on unchanged."));
  Label5 = Notice(Panel2, "Label5", {22, 68, 229, 65},
                  tr("Your comments, suggestions and reports of errors are welcome on our web "
                     "site."));
  Label7 = Notice(Panel2, "Label7", {6, 172, 261, 81},
                  tr("ZELT comes without any warranty: you use it at your own risk. Its "
                     "developers are not liable for any loss or damage that using it may cause."));
  Label10 = Natural(Panel2, "Label10", {81, 135}, tr("Visit our WWW site at :"));
  // Not made with Natural, which would measure the text before the larger bold font is set.
  Label11 = Label(Panel2, "Label11", QString::fromUtf8(kWebAddress));
  QFont link = Sans(13);
  link.setBold(true);
  Label11->setFont(link);
  SetTextColour(Label11, Qt::blue);
  Label11->setCursor(Qt::PointingHandCursor);
  Label11->adjustSize();
  Label11->move(64, 150);
  // QLabel has no signal for a plain click, so the dialog watches the label's events itself.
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
}

void TfrmAbout::Label11Click() {
  // The text shown is also the target, so changing one changes the other.
  urlOpener_(QUrl(Label11->text()));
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
    // The release goes to the label that took the press even if the pointer has since left it, so
    // letting go outside cancels the click.
    if (mouse->button() == Qt::LeftButton && Label11->rect().contains(mouse->position().toPoint()))
      Label11Click();
  }
  // The click is not swallowed: the label still gets the event.
  return QDialog::eventFilter(watched, event);
}

}  // namespace zelt
