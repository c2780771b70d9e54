/*
 * Builds the modal message boxes and turns their outcome into a return value. The three dialog
 * methods each pass a kind to MakeMessageBox, run the box with exec(), which blocks until it
 * closes, and the two questions reduce the pressed button to a bool.
 */
#include "ui/messages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zelt {

std::unique_ptr<QMessageBox> MakeMessageBox(TMessageKind kind, const QString& text,
                                            QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setText(text);
  // Plain text keeps Qt from guessing rich text, so a "<b>" in the message shows as typed.
  box->setTextFormat(Qt::PlainText);
  switch (kind) {
    case TMessageKind::Plain: {
      box->setWindowTitle(QGuiApplication::applicationDisplayName());
      box->setIcon(QMessageBox::NoIcon);
      QPushButton* ok = box->addButton(QMessageBox::Ok);
      box->setDefaultButton(ok);
      box->setEscapeButton(ok);
      break;
    }
    case TMessageKind::Warning:
    case TMessageKind::Confirmation: {
      const bool warning = kind == TMessageKind::Warning;
      box->setWindowTitle(warning ? QCoreApplication::translate("zelt::TMessages", "Warning")
                                  : QCoreApplication::translate("zelt::TMessages", "Confirm"));
      box->setIcon(warning ? QMessageBox::Warning : QMessageBox::Question);
      QPushButton* yes = box->addButton(QMessageBox::Yes);
      QPushButton* no = box->addButton(QMessageBox::No);
      // Replaces the caption the standard button came with; its role and its exec() result stay
      // QMessageBox::Yes.
      yes->setText(QCoreApplication::translate("zelt::TMessages", "&Yes"));
      no->setText(QCoreApplication::translate("zelt::TMessages", "&No"));
      box->setDefaultButton(yes);
      box->setEscapeButton(no);
      break;
    }
  }
  return box;
}

void TDialogMessages::Message(const QString& text) {
  MakeMessageBox(TMessageKind::Plain, text, parent_)->exec();
}

bool TDialogMessages::WarningYesNo(const QString& text) {
  // Esc counts as the No button, so it yields false. The temporary box lives until the comparison
  // is done.
  return MakeMessageBox(TMessageKind::Warning, text, parent_)->exec() == QMessageBox::Yes;
}

bool TDialogMessages::ConfirmYesNo(const QString& text) {
  return MakeMessageBox(TMessageKind::Confirmation, text, parent_)->exec() == QMessageBox::Yes;
}

}  // namespace zelt
