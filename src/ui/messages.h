#pragma once
// Everything the window tells the user or asks goes through TMessages, so
// that tests can record the texts and choose the answers.

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace zelt {

enum class TMessageKind {
  Plain,         ///< captioned with the application title, one "OK" button
  Warning,       ///< captioned "Warning", warning symbol, "&Yes" and "&No"
  Confirmation,  ///< captioned "Confirm", question symbol, "&Yes" and "&No"
};

class TMessages {
 public:
  virtual ~TMessages() = default;
  /// Shows `text` until the user closes it.
  virtual void Message(const QString& text) = 0;
  /// Asks a warning question; true for Yes. Closing it unanswered is No.
  virtual bool WarningYesNo(const QString& text) = 0;
  /// Asks a confirmation question; true for Yes. Closing it unanswered is No.
  virtual bool ConfirmYesNo(const QString& text) = 0;
};

/// The modal box that shows a message of `kind`: Enter answers with the
/// default button ("OK" or "&Yes"), Esc and the close box with "OK" or "&No".
std::unique_ptr<QMessageBox> MakeMessageBox(TMessageKind kind, const QString& text,
                                            QWidget* parent);

/// Modal message boxes over `parent`.
class TDialogMessages : public TMessages {
 public:
  explicit TDialogMessages(QWidget* parent) : parent_(parent) {}
  void Message(const QString& text) override;
  bool WarningYesNo(const QString& text) override;
  bool ConfirmYesNo(const QString& text) override;

 private:
  QWidget* parent_;
};

}  // namespace zelt
