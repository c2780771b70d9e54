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
  /// Creates the window with the help text, wide enough that every line shows
  /// unbroken, and the focus on "OK"; it opens centred over `parent` (or its
  /// screen), wholly on that screen.
  explicit TfrmHelp(QWidget* parent = nullptr);

 protected:
  /// Esc does nothing; Enter presses "OK" unless the text has the focus.
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* Memo1 = nullptr;  ///< the instructions' text
  QPushButton* btnOK = nullptr;
};

}  // namespace zelt
