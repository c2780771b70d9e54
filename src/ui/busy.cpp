/*
 * Keeps a window alive but locked while long work runs, and gives that work its chunk loops.
 * Begin() and End() bracket a busy spell and count their nesting; between them Run() hands the
 * work to a worker thread and turns a local event loop until it has finished. The two threads meet
 * in one TProgress on Run()'s stack: the worker writes Done and Total, the window sets Cancelled
 * and reads the rest for the bar. Cancelling is a request, which the chunk loops look at before
 * each chunk.
 */
#include "ui/busy.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

namespace zelt {
namespace {

constexpr std::size_t kChunkLines = 4096;
// Work that ends sooner than this shows no bar, to spare a flicker.
constexpr int kBarDelayMs = 300;
constexpr int kBarUpdateMs = 100;

QLocale NumberLocale() {
  // The C locale groups no digits; the English default does.
  QLocale locale;
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
  locale.setNumberOptions(QLocale::DefaultNumberOptions);
  return locale;
}

}  // namespace

// With 10000 items the steps are (0, 4096), (4096, 4096) and (8192, 1808); with none, `step` is
// not called.
void ForEachChunk(std::size_t total, TProgress& progress,
                  const std::function<void(std::size_t, std::size_t)>& step) {
  progress.Total = total;
  for (std::size_t first = 0; first < total; first += kChunkLines) {
    if (progress.Cancelled) return;
    const std::size_t count = std::min(kChunkLines, total - first);
    step(first, count);
    progress.Done = first + count;
  }
}

// Rounds up: 4096 items make one chunk, 4097 make two, none make none.
std::size_t ChunkCount(std::size_t total) {
  return (total + kChunkLines - 1) / kChunkLines;
}

// hardware_concurrency() may return 0, hence the floor of one. On eight processors 3 chunks get 3
// threads, 10 get 4, and 0 still get 1.
unsigned ChunkWorkers(std::size_t chunks) {
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::clamp<std::size_t>(chunks, 1, std::min(processors, 4u)));
}

void ForEachChunkInParallel(
    std::size_t total, TProgress& progress, unsigned workers,
    const std::function<void(unsigned, std::size_t, std::size_t, std::size_t)>& step) {
  progress.Total = total;
  const std::size_t chunks = ChunkCount(total);
  std::atomic<std::size_t> next{0};
  const auto work = [&](unsigned worker) {
    // The atomic increment hands each index to one worker only, so a slow chunk does not hold up
    // the others.
    for (std::size_t index = next++; index < chunks; index = next++) {
      if (progress.Cancelled) return;
      const std::size_t first = index * kChunkLines;
      const std::size_t count = std::min(kChunkLines, total - first);
      step(worker, index, first, count);
      // Chunks finish in any order, so the count is added up instead of taken from `first`.
      progress.Done += count;
    }
  };
  // Declared after `next` and `work`, so the jthreads are joined on leaving before what they refer
  // to is destroyed.
  std::vector<std::jthread> helpers;
  for (unsigned worker = 1; worker < workers; ++worker) helpers.emplace_back(work, worker);
  work(0);
}

QString SecondsText(double seconds) {
  return NumberLocale().toString(seconds, 'f', 1);
}

TBusy::TBusy(QMainWindow& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("Busy"));
  bar_ = new QProgressBar(window.statusBar());
  bar_->setObjectName(QStringLiteral("ProgressBar1"));
  // Narrow, so that the status text beside it fits in either language.
  bar_->setMaximumWidth(80);
  bar_->hide();
  cancel_ = new QPushButton(tr("Cancel"), window.statusBar());
  cancel_->setObjectName(QStringLiteral("btnCancel"));
  cancel_->hide();
  window.statusBar()->insertPermanentWidget(0, bar_);
  window.statusBar()->insertPermanentWidget(1, cancel_);
  connect(cancel_, &QPushButton::clicked, this, &TBusy::Cancel);
  window.installEventFilter(this);
}

void TBusy::Begin(const QString& text) {
  if (depth_++ == 0) {
    clock_.start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Taken before the widgets are disabled, which would move the focus away.
    focus_ = QApplication::focusWidget();
    window_.centralWidget()->setEnabled(false);
    window_.menuBar()->setEnabled(false);
    // The menu's shortcuts too wait until the work is done.
    qApp->installEventFilter(this);
  }
  window_.statusBar()->showMessage(text);
  window_.statusBar()->repaint();
}

void TBusy::End(const QString& text) {
  // An End() without a Begin() is ignored, and an inner one leaves the status text alone.
  if (depth_ == 0 || --depth_ > 0) return;
  qApp->removeEventFilter(this);
  window_.menuBar()->setEnabled(true);
  window_.centralWidget()->setEnabled(true);
  if (focus_) focus_->setFocus();
  QApplication::restoreOverrideCursor();
  window_.statusBar()->showMessage(text);
}

bool TBusy::Run(const std::function<void(TProgress&)>& work, bool cancellable) {
  TProgress progress;
  progress_ = &progress;
  running_ = true;
  QFutureWatcher<void> watcher;
  QEventLoop loop;
  bool finished = false;
  // Connected before setFuture(), so that even work that ends at once is noticed.
  connect(&watcher, &QFutureWatcher<void>::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QTimer showBar;
  showBar.setSingleShot(true);
  connect(&showBar, &QTimer::timeout, this, [this, cancellable] {
    UpdateBar();
    bar_->show();
    cancel_->setVisible(cancellable);
  });
  QTimer update;
  connect(&update, &QTimer::timeout, this, &TBusy::UpdateBar);
  watcher.setFuture(QtConcurrent::run([&progress, &work, gate = gate_] {
    if (gate) gate();
    work(progress);
  }));
  showBar.start(kBarDelayMs);
  update.start(kBarUpdateMs);
  // A slot of started() may handle events itself and so take in the finish; `finished` then keeps
  // the loop from waiting for a signal already gone.
  emit started();
  // The finish arrives as an event of this thread, so the flag is exact.
  if (!finished) loop.exec();
  bar_->hide();
  cancel_->hide();
  cancel_->setEnabled(true);
  running_ = false;
  progress_ = nullptr;
  return !progress.Cancelled;
}

void TBusy::Cancel() {
  if (!progress_) return;
  progress_->Cancelled = true;
  cancel_->setEnabled(false);
  window_.statusBar()->showMessage(tr("Cancelling…"));
}

void TBusy::UpdateBar() {
  if (!progress_) return;
  const std::size_t total = progress_->Total;
  if (total == 0) {
    bar_->setRange(0, 0);  // activity without a measure
    return;
  }
  // The bar counts in thousandths, whatever the number of lines.
  bar_->setRange(0, 1000);
  // Multiplied before dividing, as these are whole numbers: 5000 of 20000 gives 250.
  bar_->setValue(static_cast<int>(progress_->Done * 1000 / total));
}

// Watches the window all the time, for its close request, and the whole application from Begin()
// to End(), for shortcuts.
bool TBusy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Shortcut && depth_ > 0) return true;
  if (watched == &window_ && event->type() == QEvent::Close && running_) {
    Cancel();
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zelt
