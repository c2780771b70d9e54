// Every caption fits its control, in English and in Greek, at the resolution
// this run is for (ctest runs the test at 96 dpi and, with QT_FONT_DPI=144,
// at 144): the rendered width of its text is no more than the room the
// control gives it, and no captioned control reaches over a neighbour or out
// of its parent. The windows: the main window with its menu and the status
// bar's texts, About, Help, the messages and the font dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextBlock>
#include <cmath>
#include <memory>

#include "ui/about_window.h"
#include "ui/help_window.h"
#include "ui/messages.h"
#include "ui/translation.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;

namespace {

// A caption as drawn: the marks of access keys are not.
QString Drawn(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

QString Name(const QWidget& control) {
  const QWidget* window = control.window();
  return window->objectName() + "/" +
         (control.objectName().isEmpty() ? QString::fromLatin1(control.metaObject()->className())
                                         : control.objectName());
}

// The room a push button leaves its text: its contents less the icon and the
// 4 pixels that the style puts between icon and text.
int Room(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  const QRect contents =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  return contents.width() - (button.icon().isNull() ? 0 : button.iconSize().width() + 4);
}

int Room(const QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  option.text = box.text();
  return box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box).width();
}

int Room(const QComboBox& box) {
  QStyleOptionComboBox option;
  option.initFrom(&box);
  option.editable = box.isEditable();
  option.frame = box.hasFrame();
  return box.style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box)
      .width();
}

int Room(const QLabel& label) {
  const int indent = label.indent() > 0 ? label.indent() : 0;
  return label.contentsRect().width() - 2 * label.margin() - indent;
}

// The room QStatusBar leaves its message: from 6 pixels in to 2 before the
// first of its own widgets that shows.
int MessageRoom(const QStatusBar& bar) {
  int right = bar.width() - 12;
  for (const QWidget* child : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible()) right = std::min(right, child->x() - 2);
  return right - 6;
}

class TFit {
 public:
  QStringList Misfits;

  void Text(const QWidget& control, const QString& text, int room) {
    const int needed = control.fontMetrics().horizontalAdvance(Drawn(text));
    if (needed > room)
      Misfits
          << QStringLiteral("%1 \"%2\": %3 > %4").arg(Name(control), text).arg(needed).arg(room);
  }

  // A control placed by hand lies inside its parent, clear of its neighbours.
  void Placement(const QWidget& control) {
    const QWidget* parent = control.parentWidget();
    if (!parent || parent->layout() || control.isWindow()) return;
    if (!parent->rect().contains(control.geometry()))
      Misfits << Name(control) + " out of its parent";
    for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (other != &control && other->isVisible() && !other->isWindow() &&
          other->geometry().intersects(control.geometry()))
        Misfits << Name(control) + " over " + Name(*other);
  }

  void Label(const QLabel& label) {
    if (label.text().isEmpty()) return;
    Placement(label);
    if (!label.wordWrap()) {
      Text(label, label.text(), Room(label));
      return;
    }
    if (label.heightForWidth(label.width()) > label.height())
      Misfits << Name(label) + " too short for its lines";
    for (const QString& word : label.text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
      Text(label, word, Room(label));
  }

  // Every visible captioned control of `window`.
  void Window(const QWidget& window) {
    for (const QWidget* control : window.findChildren<QWidget*>()) {
      if (!control->isVisible()) continue;
      if (const auto* label = qobject_cast<const QLabel*>(control)) {
        Label(*label);
      } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        if (button->text().isEmpty()) continue;
        Placement(*button);
        Text(*button, button->text(), Room(*button));
      } else if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        Placement(*box);
        Text(*box, box->text(), Room(*box));
      } else if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        // Folders and sizes are no captions.
        if (combo->isEditable() || combo->objectName() == QLatin1String("DriveComboBox1")) continue;
        for (int i = 0; i < combo->count(); ++i) Text(*combo, combo->itemText(i), Room(*combo));
      } else if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        Text(*group, group->title(), group->contentsRect().width());
      } else if (const auto* menus = qobject_cast<const QMenuBar*>(control)) {
        for (QAction* menu : menus->actions())
          if (!menus->rect().contains(menus->actionGeometry(menu)))
            Misfits << "menu " + menu->text() + " out of the menu bar";
      }
    }
  }
};

// Status texts as the window shows them (context, text, count), %1 filled in.
struct TStatusText {
  const char* context;
  const char* text;
  int count = -1;
};

// While work runs, with the progress bar and Cancel showing.
const TStatusText kBusyTexts[] = {
    {"zelt::TfrmMain", "Converting…"},
    {"zelt::TfrmMain", "Replacing…"},
    {"zelt::TfrmMain", "Loading the restore model…"},
    {"zelt::TfrmMain", "Restoring Greek…"},
    {"zelt::TfrmMain", "Loading %1…"},
    {"zelt::TfrmMain", "Saving %1…"},
    {"zelt::TBusy", "Cancelling…"},
};

// Afterwards.
const TStatusText kDoneTexts[] = {
    {"zelt::TfrmMain", "Conversion cancelled"},
    {"zelt::TfrmMain", "Replacing cancelled"},
    {"zelt::TfrmMain", "Restoring cancelled"},
    {"zelt::TfrmMain", "Loading %1 cancelled"},
    {"zelt::TfrmMain", "Saved %1 in %2 s"},
    {"zelt::TfrmMain", "Converted %Ln line(s) in %1 s", 20000},
    {"zelt::TfrmMain", "Loaded %Ln line(s) in %1 s", 20000},
    {"zelt::TfrmMain", "Replaced in %Ln line(s) in %1 s", 20000},
    {"zelt::TfrmMain", "Restored %Ln line(s) in %1 s", 20000},
};

QString Status(const TStatusText& status) {
  QString text = QCoreApplication::translate(status.context, status.text, nullptr, status.count);
  // A file name and a time as the window fills them in.
  if (text.contains(QLatin1String("%2"))) return text.arg(QStringLiteral("notes.txt"), "12.5");
  if (text.contains(QLatin1String("%1")))
    return text.arg(status.count >= 0 ? QStringLiteral("12.5") : QStringLiteral("notes.txt"));
  return text;
}

}  // namespace

class FitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    SetApplicationTitle();
    // The resolution asked for took effect (offscreen, QT_FONT_DPI scales by 1.5).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen->logicalDotsPerInch() * screen->devicePixelRatio();
    QCOMPARE(qRound(dpi), qEnvironmentVariableIntValue("ZELT_TEST_DPI"));
  }

  void cleanup() {
    QLocale::setDefault(QLocale::c());
    InstallTranslation(QLocale::c());
  }

  void captionsFit_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("window");
    for (const char* window : {"main", "status", "about", "help", "messages", "font"}) {
      QTest::addRow("English, %s", window) << QLocale::c() << window;
      QTest::addRow("Greek, %s", window) << QLocale(QLocale::Greek, QLocale::Greece) << window;
    }
  }

  void captionsFit() {
    QFETCH(QLocale, locale);
    QFETCH(QString, window);
    QLocale::setDefault(locale);
    TWindowFixture w;
    QVERIFY(w.Start());
    TFit fit;
    if (window == "main") {
      fit.Window(*w.Window);
    } else if (window == "status") {
      QStatusBar* bar = w.Window->statusBar();
      w.Progress()->show();
      w.CancelButton()->show();
      // Laid out: the bar, Cancel and the lists side by side.
      QTRY_VERIFY(w.Progress()->geometry().right() < w.CancelButton()->x() &&
                  w.CancelButton()->geometry().right() < w.Encoding()->x());
      for (const TStatusText& status : kBusyTexts)
        fit.Text(*bar, Status(status), MessageRoom(*bar));
      w.Progress()->hide();
      w.CancelButton()->hide();
      for (const TStatusText& status : kDoneTexts)
        fit.Text(*bar, Status(status), MessageRoom(*bar));
    } else if (window == "about") {
      TfrmAbout about(w.Window.get(), QStringLiteral("/usr/share/doc/zelt"));
      about.show();
      QVERIFY(QTest::qWaitForWindowExposed(&about));
      fit.Window(about);
    } else if (window == "help") {
      TfrmHelp help(w.Window.get());
      help.show();
      QVERIFY(QTest::qWaitForWindowExposed(&help));
      fit.Window(help);
      // Every line of the text within the text box, none broken.
      const auto* memo = help.findChild<QPlainTextEdit*>();
      const int room = memo->viewport()->width() -
                       2 * static_cast<int>(std::ceil(memo->document()->documentMargin())) -
                       memo->cursorWidth();
      for (QTextBlock line = memo->document()->begin(); line.isValid(); line = line.next())
        fit.Text(*memo, line.text(), room);
    } else if (window == "messages") {
      for (const TMessageKind kind :
           {TMessageKind::Plain, TMessageKind::Warning, TMessageKind::Confirmation}) {
        std::unique_ptr<QMessageBox> box = MakeMessageBox(kind, "notes.txt", w.Window.get());
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        fit.Window(*box);
      }
    } else {
      QFontDialog fonts(w.Window.get());
      fonts.show();
      QVERIFY(QTest::qWaitForWindowExposed(&fonts));
      fit.Window(fonts);
    }
    QVERIFY2(fit.Misfits.isEmpty(), qPrintable(fit.Misfits.join("\n")));
  }
};

QTEST_MAIN(FitTest)
#include "fit_test.moc"
