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
          const TWindowControls controls(&window);
          QProgressBar* bar = controls.Progress();
          seen.barShown = QTest::qWaitFor([bar] { return bar->isVisible(); }, 5000);
          QAbstractButton* button = controls.CancelButton();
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

}  // namespace

class BusyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  void seconds() { QCOMPARE(SecondsText(1.84), QStringLiteral("1.8")); }

  void work_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("after");  // a pattern
    QTest::addColumn<bool>("changed");   // the text changed
    QTest::newRow("convert") << "convert" << false << "Converting…"
                             << "Converted 20,000 lines in \\d+\\.\\d s" << true;
    QTest::newRow("convert, cancelled") << "convert" << true << "Converting…"
                                        << "Conversion cancelled" << false;
    QTest::newRow("replace") << "replace" << false << "Replacing…"
                             << "Replaced in 20,000 lines in \\d+\\.\\d s" << true;
    QTest::newRow("replace, cancelled") << "replace" << true << "Replacing…"
                                        << "Replacing cancelled" << false;
    QTest::newRow("load") << "load" << false << "Loading other.txt…"
                          << "Loaded 1 line in \\d+\\.\\d s" << true;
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
    TWindowFixture w;
    w.Dir.Write("big.txt", BigText());
    w.Dir.Write("other.txt", "other");
    QVERIFY(w.Start());
    QVERIFY(w.Window->LoadFile("big.txt"));
    QVERIFY(w.Window->statusBar()->currentMessage().startsWith("Loaded 20,000 lines in "));
    w.FindBox()->setText("κόσμε");
    w.ReplaceBox()->setText("world");
    w.NewName()->setText("out.txt");
    QAbstractButton* button = command == "convert"   ? w.GreeklishButton()
                              : command == "replace" ? w.ReplaceButton()
                                                     : w.GreekButton();
    button->setFocus();
    // An edit that a Ctrl+Z pressed during the work would undo.
    QTextCursor edit(w.Editor()->document());
    edit.insertText("x");
    const Lines before = w.Editor()->Lines().Lines;

    const TSeen seen = WhileHeld(*w.Window, cancel, [&] {
      if (command == "load")
        w.Window->LoadFile("other.txt");
      else if (command == "save")
        QTest::mouseClick(w.SaveButton(), Qt::LeftButton);
      else
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QVERIFY(seen.held);
    QCOMPARE(seen.cursor, Qt::WaitCursor);
    QCOMPARE(seen.status, during);
    QVERIFY(!seen.controlsEnabled);
    QVERIFY(seen.barShown);
    QCOMPARE(seen.cancelShown, command != "save");

    const QString status = w.Window->statusBar()->currentMessage();
    QVERIFY2(QRegularExpression("^" + after + "$").match(status).hasMatch(), qPrintable(status));
    QCOMPARE(w.Editor()->Lines().Lines != before, changed);
    if (command == "save")
      QCOMPARE(w.Dir.Read("out.txt")->size(), BigText().size() + 1);  // and the "x"
    // The Ctrl+Z pressed during the work was not taken; converting and
    // replacing are one step of Ctrl+Z, and loading starts a new history.
    const bool edits = command == "convert" || command == "replace";
    if (edits && changed) w.Editor()->undo();
    if (command != "load" || !changed) QCOMPARE(w.Editor()->Lines().Lines, before);
    if (command == "load" && changed) QVERIFY(!w.Editor()->document()->isUndoAvailable());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(w.Window->centralWidget()->isEnabled());
    QVERIFY(!w.Progress()->isVisible());
    QVERIFY(!w.CancelButton()->isVisible());
    if (edits) QCOMPARE(QApplication::focusWidget(), button);
    if (command == "load")
      QCOMPARE(w.Window->State().CurrentFileName, std::string(changed ? "other.txt" : "big.txt"));
  }

  // Closing the window while it works cancels the work and keeps it open.
  void closeWhileBusy() {
    TWindowFixture w;
    w.Dir.Write("big.txt", BigText());
    QVERIFY(w.Start());
    QVERIFY(w.Window->LoadFile("big.txt"));
    const Lines before = w.Editor()->Lines().Lines;
    bool closed = true;
    QSemaphore gate;
    w.Window->Busy().SetWorkerGate([&gate] { gate.acquire(); });
    connect(&w.Window->Busy(), &TBusy::started, this, [&] {
      QMetaObject::invokeMethod(
          this,
          [&] {
            closed = w.Window->close();
            gate.release();
          },
          Qt::QueuedConnection);
    });
    QTest::mouseClick(w.GreeklishButton(), Qt::LeftButton);
    QVERIFY(!closed);
    QVERIFY(w.Window->isVisible());
    QCOMPARE(w.Editor()->Lines().Lines, before);
    QCOMPARE(w.Window->statusBar()->currentMessage(), QStringLiteral("Conversion cancelled"));
  }
};

QTEST_MAIN(BusyTest)
#include "busy_test.moc"
