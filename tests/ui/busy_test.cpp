// Long work: the wait cursor, a status text, a progress bar and Cancel while
// the core works on a worker thread, the time taken afterwards, and a Cancel
// that leaves the text as it was.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <functional>

#include "ui/busy.h"
#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;
using Lines = std::vector<std::u16string>;

namespace {

constexpr int kLines = 20000;

QByteArray BigText() {
  QByteArray text;
  for (int i = 0; i < kLines; ++i) text += QStringLiteral("καλημέρα κόσμε\r\n").toUtf8();
  return text;
}

// What the window showed while its work was held on the worker.
struct TSeen {
  bool held = false;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  QString status;
  bool controlsEnabled = true;
  bool barShown = false;
  bool cancelShown = false;
  QString afterShortcut;  // the editor's first line after Ctrl+A, Delete was tried
};

// Runs `act` with the work held on the worker until the window has been
// looked at and, when `cancel`, Cancel has been clicked. The window's events
// are handled meanwhile, or nothing here could happen before the work ends.
TSeen WhileHeld(TfrmMain& window, bool cancel, const std::function<void()>& act) {
  TSeen seen;
  QSemaphore gate;
  TBusy& busy = window.Busy();
  busy.SetWorkerGate([&gate] { gate.acquire(); });
  const QMetaObject::Connection c = QObject::connect(&busy, &TBusy::started, &busy, [&] {
    QMetaObject::invokeMethod(
        &busy,
        [&] {
          struct TRelease {
            QSemaphore& s;
            ~TRelease() { s.release(); }
          } release{gate};
          seen.held = true;
          seen.cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                       : Qt::ArrowCursor;
          seen.status = window.statusBar()->currentMessage();
          seen.controlsEnabled = window.centralWidget()->isEnabled();
          auto* bar = window.findChild<QProgressBar*>("ProgressBar1");
          seen.barShown = QTest::qWaitFor([bar] { return bar->isVisible(); }, 5000);
          auto* button = window.findChild<QPushButton*>("btnCancel");
          seen.cancelShown = button->isVisible();
          QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);  // Undo must wait
          if (cancel && seen.cancelShown) QTest::mouseClick(button, Qt::LeftButton);
        },
        Qt::QueuedConnection);
  });
  act();
  QObject::disconnect(c);
  busy.SetWorkerGate({});
  return seen;
}

void Click(const TWindow& w, const char* button) {
  QTest::mouseClick(w.operator()<QPushButton>(button), Qt::LeftButton);
}

}  // namespace

class BusyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  void counts() {
    QCOMPARE(CountText(200000), QStringLiteral("200,000"));
    QCOMPARE(CountText(7), QStringLiteral("7"));
    QCOMPARE(SecondsText(1.84), QStringLiteral("1.8"));
  }

  void work_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("after");  // a pattern
    QTest::addColumn<bool>("changed");   // the text changed
    QTest::newRow("convert") << "btnGreeklish" << false << "Converting…"
                             << "Converted 20,000 lines in \\d+\\.\\d s" << true;
    QTest::newRow("convert, cancelled") << "btnGreeklish" << true << "Converting…"
                                        << "Conversion cancelled" << false;
    QTest::newRow("replace") << "btnReplace" << false << "Replacing…"
                             << "Replaced in 20,000 lines in \\d+\\.\\d s" << true;
    QTest::newRow("replace, cancelled") << "btnReplace" << true << "Replacing…"
                                        << "Replacing cancelled" << false;
    QTest::newRow("load") << "load" << false << "Loading other.txt…"
                          << "Loaded 1 lines in \\d+\\.\\d s" << true;
    QTest::newRow("load, cancelled") << "load" << true << "Loading other.txt…"
                                     << "Loading other.txt cancelled" << false;
    QTest::newRow("save: no Cancel") << "save" << true << "Saving out.txt…"
                                     << "Saved out.txt in \\d+\\.\\d s" << false;
  }

  void work() {
    QFETCH(QString, command);
    QFETCH(bool, cancel);
    QFETCH(QString, during);
    QFETCH(QString, after);
    QFETCH(bool, changed);
    TWorkDir dir;
    dir.Write("big.txt", BigText());
    dir.Write("other.txt", "other");
    TWindow w;
    QVERIFY(w.ShowActive());
    QVERIFY(w.window->LoadFile("big.txt"));
    QCOMPARE(w.window->statusBar()->currentMessage(),
             QStringLiteral("Loaded 20,000 lines in ") +
                 w.window->statusBar()->currentMessage().section(' ', 4));
    w.operator()<QLineEdit>("Edit4")->setText("κόσμε");
    w.operator()<QLineEdit>("Edit5")->setText("world");
    w.operator()<QLineEdit>("Edit2")->setText("out.txt");
    auto* focus = w.operator()<QPushButton>(command.startsWith("btn") ? command.toLatin1().data()
                                                                      : "btnGreek");
    focus->setFocus();
    // An edit that a Ctrl+Z pressed during the work would undo.
    QTextCursor edit(Memo(w)->document());
    edit.insertText("x");
    const Lines before = Memo(w)->Lines().Lines;

    const TSeen seen = WhileHeld(*w.window, cancel, [&] {
      if (command == "load")
        w.window->LoadFile("other.txt");
      else if (command == "save")
        Click(w, "btnSave");
      else
        Click(w, command.toLatin1().data());
    });
    QVERIFY(seen.held);
    QCOMPARE(seen.cursor, Qt::WaitCursor);
    QCOMPARE(seen.status, during);
    QVERIFY(!seen.controlsEnabled);
    QVERIFY(seen.barShown);
    QCOMPARE(seen.cancelShown, command != "save");

    QVERIFY2(QRegularExpression("^" + after + "$")
                 .match(w.window->statusBar()->currentMessage())
                 .hasMatch(),
             qPrintable(w.window->statusBar()->currentMessage()));
    QCOMPARE(Memo(w)->Lines().Lines != before, changed);
    if (command == "save")
      QCOMPARE(dir.Read("out.txt")->size(), BigText().size() + 1);  // and the "x"
    // The Ctrl+Z pressed during the work was not taken; converting and
    // replacing are one step of Ctrl+Z, and loading starts a new history.
    if (command.startsWith("btn") && changed) Memo(w)->undo();
    if (command != "load" || !changed) QCOMPARE(Memo(w)->Lines().Lines, before);
    if (command == "load" && changed) QVERIFY(!Memo(w)->document()->isUndoAvailable());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(w.window->centralWidget()->isEnabled());
    QVERIFY(!w.operator()<QProgressBar>("ProgressBar1")->isVisible());
    QVERIFY(!w.operator()<QPushButton>("btnCancel")->isVisible());
    if (command.startsWith("btn")) QCOMPARE(QApplication::focusWidget(), focus);
    if (command == "load")
      QCOMPARE(w.window->State().CurrentFileName, std::string(changed ? "other.txt" : "big.txt"));
  }

  // Closing the window while it works cancels the work and keeps it open.
  void closeWhileBusy() {
    TWorkDir dir;
    dir.Write("big.txt", BigText());
    TWindow w;
    QVERIFY(w.ShowActive());
    QVERIFY(w.window->LoadFile("big.txt"));
    const Lines before = Memo(w)->Lines().Lines;
    bool closed = true;
    QSemaphore gate;
    w.window->Busy().SetWorkerGate([&gate] { gate.acquire(); });
    connect(&w.window->Busy(), &TBusy::started, this, [&] {
      QMetaObject::invokeMethod(
          this,
          [&] {
            closed = w.window->close();
            gate.release();
          },
          Qt::QueuedConnection);
    });
    Click(w, "btnGreeklish");
    QVERIFY(!closed);
    QVERIFY(w.window->isVisible());
    QCOMPARE(Memo(w)->Lines().Lines, before);
    QCOMPARE(w.window->statusBar()->currentMessage(), QStringLiteral("Conversion cancelled"));
  }
};

QTEST_MAIN(BusyTest)
#include "busy_test.moc"
