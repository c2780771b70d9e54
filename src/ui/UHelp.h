#pragma once
// The Help window (frmHelp): how to write the scheme file, and the command
// line.

#include <QDialog>

class QKeyEvent;
class QPlainTextEdit;
class QPushButton;

namespace zelt {

class TfrmHelp : public QDialog {
  Q_OBJECT

 public:
  /// Creates the window at its fixed place on the screen, with the help text
  /// and the focus on "OK".
  explicit TfrmHelp(QWidget* parent = nullptr);

 protected:
  /// Esc does nothing; Enter presses "OK" unless the text has the focus.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* btnOK = nullptr;
};

}  // namespace zelt
