// The program entry: application title, the main window, the message loop.
#include <QApplication>

#include "ui/glyphs.h"
#include "ui/main_window.h"
#include "ui/translation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes Qt's own arguments (such as -platform) off argv
  zelt::InstallTranslation(QLocale());
  zelt::SetApplicationTitle();
  // Ties the window to its installed launcher and icon (Wayland's app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zelt"));
  QApplication::setWindowIcon(zelt::ProgramIcon());
  zelt::TfrmMain frmMain(QApplication::arguments().mid(1));
  frmMain.show();
  return app.exec();
}
