#pragma once
// The About window (frmAbout): the program's name, version, licence and
// warranty notices, and the way to its installed documentation.

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace zelt {

/// Asks the desktop to open an address (here the documentation folder's).
using TUrlOpener = std::function<void(const QUrl& url)>;

class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  /// Creates the window with the focus on "OK"; it opens centred over
  /// `parent`, wholly on that screen. Label11 shows `docDir` (by default the
  /// installed documentation folder), which the desktop's file manager opens.
  explicit TfrmAbout(QWidget* parent = nullptr, const QString& docDir = DefaultDocDir());

  /// Replaces the way the folder is opened (tests open none).
  void SetUrlOpener(TUrlOpener opener) { urlOpener_ = std::move(opener); }

  /// The documentation installed with the program (see InstalledDocDir).
  static QString DefaultDocDir();

 public slots:
  void FormShow();
  /// Opens the documentation folder that Label11 shows; the outcome is not
  /// looked at.
  void Label11Click();

  /// Only "OK" closes the window: Esc and the window's close request do
  /// nothing.
  void reject() override {}

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TUrlOpener urlOpener_;
  QString docDir_;

  // Controls, named as the tests find them.
  QFrame* Panel1 = nullptr;  ///< top: the program's icon, name and copyright
  QLabel* Image2 = nullptr;  ///< the program's icon
  QLabel* lblName = nullptr;
  QLabel* lblCopyright = nullptr;
  QLabel* Label3 = nullptr;   ///< "by the ZELT team"
  QFrame* Panel2 = nullptr;   ///< below: the licence's notices and the documentation folder
  QLabel* Label8 = nullptr;   ///< the licence's terms
  QLabel* Label5 = nullptr;   ///< where the manual and the copyright are
  QLabel* Label7 = nullptr;   ///< no warranty
  QLabel* Label10 = nullptr;  ///< "Documentation folder :"
  QLabel* Label11 = nullptr;  ///< the documentation folder, opened by a click
  QPushButton* btnOK = nullptr;
};

}  // namespace zelt
