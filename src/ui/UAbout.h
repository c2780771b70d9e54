#pragma once
// The About window (frmAbout): the program's name, version and notices, and
// the way to its web site.

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

#include "version.h"  // kWebAddress

namespace zelt {

/// Asks the desktop to open a web address.
using TUrlOpener = std::function<void(const QUrl& url)>;

class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  /// Creates the window with the focus on "OK"; it opens centred over
  /// `parent`, wholly on that screen. Web addresses go to the desktop's browser.
  explicit TfrmAbout(QWidget* parent = nullptr);

  /// Replaces the way the web address is opened (tests open none).
  void SetUrlOpener(TUrlOpener opener) { urlOpener_ = std::move(opener); }

 public slots:
  void FormShow();
  /// Opens the address that Label11 shows; the outcome is not looked at.
  void Label11Click();

  /// Only "OK" closes the window: Esc and the window's close request do
  /// nothing.
  void reject() override {}

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TUrlOpener urlOpener_;

  QFrame* Panel1 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* lblName = nullptr;
  QLabel* lblCopyright = nullptr;
  QLabel* Label3 = nullptr;
  QFrame* Panel2 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QPushButton* btnOK = nullptr;
};

}  // namespace zelt
