#pragma once
// Long work in the window: the wait cursor and a status text while it runs,
// the core's part on a worker thread with a progress bar and a Cancel button,
// and the time it took afterwards.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>

class QMainWindow;
class QProgressBar;
class QPushButton;
class QWidget;

namespace zelt {

/// Shared between the window and a worker: how far the work is, and whether
/// the user asked to stop it.
struct TProgress {
  std::atomic<std::size_t> Done{0};
  std::atomic<std::size_t> Total{0};  ///< 0: unknown, the bar just shows activity
  std::atomic<bool> Cancelled{false};
};

/// Calls `step(first, count)` on `total` items in chunks, recording progress;
/// stops between chunks once the work is cancelled.
void ForEachChunk(std::size_t total, TProgress& progress,
                  const std::function<void(std::size_t first, std::size_t count)>& step);

/// The number of chunks ForEachChunk cuts `total` items into.
std::size_t ChunkCount(std::size_t total);

/// The threads worth running work of `chunks` chunks on: one per processor, at most four.
unsigned ChunkWorkers(std::size_t chunks);

/// As ForEachChunk, on `workers` threads at once (the calling one among
/// them): `step(worker, index, first, count)` runs for chunk `index` (0 for
/// the first) on thread `worker` (below `workers`), chunks of different
/// indices at the same time. Progress counts the chunks done.
void ForEachChunkInParallel(std::size_t total, TProgress& progress, unsigned workers,
                            const std::function<void(unsigned worker, std::size_t index,
                                                     std::size_t first, std::size_t count)>& step);

class TBusy : public QObject {
  Q_OBJECT

 public:
  /// Adds a progress bar ("ProgressBar1") and a Cancel button ("btnCancel"),
  /// hidden, to `window`'s status bar.
  explicit TBusy(QMainWindow& window);

  /// Starts a busy spell: the wait cursor, `text` in the status bar (painted
  /// at once, for work on the window's own thread) and the window's controls
  /// and commands disabled. Spells nest; the outermost End() restores.
  void Begin(const QString& text);
  /// Ends the spell and shows `text` (such as the time taken) in the status bar.
  void End(const QString& text);

  /// Runs `work` on a worker thread while the window keeps handling events;
  /// after a moment the progress bar shows, with Cancel when `cancellable`.
  /// Needs Begin() first. False when the user cancelled: whatever `work` made
  /// is then to be thrown away.
  bool Run(const std::function<void(TProgress&)>& work, bool cancellable);

  /// Seconds since Begin().
  double Seconds() const { return static_cast<double>(clock_.elapsed()) / 1000.0; }

  /// Runs `gate` on the worker before its work (tests hold the work there to
  /// act on the window while it is known to be running).
  void SetWorkerGate(std::function<void()> gate) { gate_ = std::move(gate); }

 public slots:
  /// Asks the running work to stop; its result will be thrown away.
  void Cancel();

 signals:
  /// A worker has been started; the window is busy.
  void started();

 protected:
  /// Closing the window while work runs cancels the work instead; shortcuts
  /// do nothing while the window is busy.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateBar();

  QMainWindow& window_;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  TProgress* progress_ = nullptr;
  std::function<void()> gate_;
  QElapsedTimer clock_;
  int depth_ = 0;
  bool running_ = false;
  QPointer<QWidget> focus_;
};

/// Seconds with one decimal: "1.8", "1,8" in Greek.
QString SecondsText(double seconds);

}  // namespace zelt
