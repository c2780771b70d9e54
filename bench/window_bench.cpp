// The window on a 20 MB Greek text of 400,000 lines, offscreen: Qt's own
// setPlainText of the text against ZELT's loading of the file into the
// editor, a whole-text conversion in each mode, a replacement and saving.
//
// Then "Restore Greek" on a bigger Greeklish text (50 MB, 1,000,000 lines;
// ZELT_BENCH_RESTORE_MB sets another size), against setPlainText of the
// restored text: the whole command, the longest time the window's thread
// went without handling events during it, its undo, loading the 20 MB file
// and a keystroke afterwards, with all its close words underlined.
//
// All times are wall-clock and include the events the editor posts for
// itself. After the runs the ratios to setPlainText are printed with their
// targets (loading ≤ 1.5×, conversion ≤ 2×, saving ≤ 0.5×; restoring ≤ 2×,
// the window's thread held ≤ 1×, undoing it ≤ 1.5×, loading after it no
// slower than into a window showing the same text unrestored) and the peak
// resident memory of the 20 MB runs (target < 700 MB).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

#include "data/installed_data.h"
#include "engine/converter.h"
#include "engine/cp1253.h"
#include "greek_text.h"
#include "schemes/load_schemes.h"
#include "ui/main_window.h"
#include "ui/memo.h"
#include "window_controls.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLines = 400'000;

// `lines` lines of 30 to 66 characters (50 bytes a line with CR LF on average).
std::vector<std::u16string> Text(std::size_t lines = kLines) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> pick(0, bench::Words().size() - 1);
  std::uniform_int_distribution<std::size_t> width(30, 66);
  std::vector<std::u16string> text(lines);
  for (auto& line : text) {
    const std::size_t w = width(rng);
    while (line.size() < w) {
      if (!line.empty()) line += u' ';
      line += bench::Words()[pick(rng)];
    }
  }
  return text;
}

// Greeklish as people write it (θ as th, χ as ch, ...): the first scheme of
// the example scheme file applied to a Greek text of `megabytes`.
std::vector<std::u16string> RestoreInput(std::size_t megabytes) {
  std::vector<std::u16string> lines = Text(megabytes * 1'000'000 / 50);
  TSchemes schemes{};
  LoadSchemesFromFile("ZELT.INI", schemes);
  TConverter(TDirection::ToGreeklish, schemes[0]).ConvertLines(lines);
  return lines;
}

std::size_t RestoreMegabytes() {
  const char* mb = std::getenv("ZELT_BENCH_RESTORE_MB");
  return mb && std::atoi(mb) > 0 ? static_cast<std::size_t>(std::atoi(mb)) : 50;
}

class TQuiet : public TMessages {
 public:
  QString last;
  void Message(const QString& text) override { last = text; }
  bool WarningYesNo(const QString& text) override { return (last = text), true; }
  bool ConfirmYesNo(const QString& text) override { return (last = text), true; }
};

struct TBench {
  std::vector<std::u16string> greek = Text();
  std::vector<std::u16string> greeklish;
  std::vector<std::u16string> restoreInput = RestoreInput(RestoreMegabytes());
  QString restored;  ///< the editor's text after restoring restoreInput, once known
  TQuiet* messages = nullptr;
  std::unique_ptr<TfrmMain> window;
  test::TWindowControls controls;
  TMemo* memo = nullptr;

  TBench() {
    greeklish = greek;
    TConverter(TDirection::ToGreeklish).ConvertLines(greeklish);
    std::string bytes;
    for (const auto& line : greek) {
      AppendEncodedCp1253(line, bytes);
      bytes += "\r\n";
    }
    std::ofstream("text.txt", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout << "text.txt: " << bytes.size() / 1e6 << " MB, " << greek.size() << " lines\n";
    std::size_t units = 0;
    for (const auto& line : restoreInput) units += line.size() + 2;
    std::cout << "Greeklish to restore: " << units / 1e6 << " MB, " << restoreInput.size()
              << " lines\n";

    auto quiet = std::make_unique<TQuiet>();
    messages = quiet.get();
    window = std::make_unique<TfrmMain>(QStringList{}, std::move(quiet));
    window->SetRestorerLoader([] { return LoadRestorer(ZELT_RESTORE_MODEL); });
    window->show();
    controls = test::TWindowControls(window.get());
    memo = controls.Editor();
  }
};

TBench* g_bench = nullptr;

void Settle() {
  QCoreApplication::processEvents();
}

double StatusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::stod(line.substr(std::strlen(field))) / 1024;
  return 0;
}

// Starts a new peak from what is alive now (freed heap given back first).
void ResetPeak() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Reports the peak resident memory of the measured calls, and how much of it
// was alive before them (the benchmark's own copies of the text included).
struct TPeak {
  double peak = 0;
  double before = 0;
  void Start() {
    ResetPeak();
    before = std::max(before, StatusMegabytes("VmRSS:"));
  }
  void Stop() { peak = std::max(peak, StatusMegabytes("VmHWM:")); }
  void Report(benchmark::State& state) const {
    state.counters["peak_MB"] = peak;
    state.counters["before_MB"] = before;
  }
};

// Times `run` alone in each iteration: `prepare` before it and `check`
// (which returns an error, or nothing) after it are not timed; the peak
// memory of the timed part is reported.
template <typename Prepare, typename Run, typename Check>
void Measure(benchmark::State& state, Prepare prepare, Run run, Check check) {
  TPeak peak;
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    Settle();
    peak.Start();
    state.ResumeTiming();
    run();
    Settle();
    state.PauseTiming();
    peak.Stop();
    if (const char* error = check()) state.SkipWithError(error);
    state.ResumeTiming();
  }
  peak.Report(state);
}

constexpr const char* kFine = nullptr;

void BM_SetPlainText(benchmark::State& state) {
  QString shown;  // the text as the editor shows it
  for (const auto& line : g_bench->greek) {
    AppendLineToDisplay(line, shown);
    shown += QLatin1Char('\n');
  }
  Measure(
      state, [] { g_bench->memo->clear(); }, [&] { g_bench->memo->setPlainText(shown); },
      [] { return kFine; });
}

void BM_Load(benchmark::State& state) {
  Measure(
      state, [] { g_bench->memo->clear(); },
      [] {
        g_bench->controls.NameBox()->setText("text.txt");
        g_bench->window->FileListBox1DblClick();
      },
      [] {
        return g_bench->memo->blockCount() == static_cast<int>(kLines) + 1 ? kFine : "not loaded";
      });
}

void BM_Convert(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  // Modes 1 and 2: the built-in tables; 3 and 4: the first scheme. Even modes
  // convert to Greek.
  const bool toGreek = mode % 2 == 0;
  const bool scheme = mode >= 3;
  g_bench->controls.UseScheme()->setChecked(scheme);
  g_bench->controls.Schemes()->setCurrentRow(0);
  auto* button = toGreek ? g_bench->controls.GreekButton() : g_bench->controls.GreeklishButton();
  Measure(
      state, [&] { g_bench->memo->SetLines(toGreek ? g_bench->greeklish : g_bench->greek, true); },
      [&] { button->click(); },
      [] { return g_bench->memo->document()->isUndoAvailable() ? kFine : "nothing converted"; });
}

// "Make all replacements" on the whole text.
void BM_Replace(benchmark::State& state) {
  g_bench->controls.FindBox()->setText(QStringLiteral("και"));
  g_bench->controls.ReplaceBox()->setText(QStringLiteral("κι"));
  auto* button = g_bench->controls.ReplaceButton();
  Measure(
      state, [] { g_bench->memo->SetLines(g_bench->greek, true); }, [&] { button->click(); },
      [] { return g_bench->memo->document()->isUndoAvailable() ? kFine : "nothing replaced"; });
}

void BM_Save(benchmark::State& state) {
  g_bench->controls.NameBox()->setText("text.txt");
  g_bench->window->FileListBox1DblClick();  // Windows-1253 with CR LF, as the file
  Measure(
      state, [] {}, [] { g_bench->window->SaveFile("saved.txt"); },
      [] {
        return g_bench->messages->last == "saved.txt succesfully created!" ? kFine : "not saved";
      });
  if (fs::file_size("saved.txt") != fs::file_size("text.txt"))
    state.SkipWithError("saved file differs");
}

// The longest time the window's thread went without handling its events,
// from Start() until Stop(): a timer that should fire every millisecond
// notes how late it came.
class TStallWatch {
 public:
  TStallWatch() {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }
  void Start() {
    longest_ = 0;
    last_ = 0;
    clock_.start();
    timer_.start();
  }
  double Stop() {
    Tick();
    timer_.stop();
    return static_cast<double>(longest_) / 1e6;
  }

 private:
  void Tick() {
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

void ShowRestoreInput() {
  g_bench->memo->SetLines(g_bench->restoreInput, true);
}

void Restore() {
  g_bench->controls.RestoreCommand()->trigger();
  Settle();
}

const char* Restored() {
  if (!g_bench->memo->document()->isUndoAvailable()) return "nothing restored";
  if (g_bench->memo->extraSelections().isEmpty()) return "no close word underlined";
  return kFine;
}

void BM_RestoreSetPlainText(benchmark::State& state) {
  if (g_bench->restored.isEmpty()) {
    ShowRestoreInput();
    Restore();
    g_bench->restored = g_bench->memo->document()->toRawText();
  }
  Measure(
      state, [] { g_bench->memo->clear(); }, [] { g_bench->memo->setPlainText(g_bench->restored); },
      [] { return kFine; });
}

// The whole command: reading the text, restoring it on the worker, putting
// it into the editor and underlining the close words.
void BM_Restore(benchmark::State& state) {
  TStallWatch watch;
  double stall = 0;
  Measure(
      state, ShowRestoreInput,
      [&] {
        watch.Start();
        Restore();
        stall = std::max(stall, watch.Stop());
      },
      Restored);
  state.counters["stall_ms"] = stall;
}

void BM_RestoreUndo(benchmark::State& state) {
  Measure(
      state,
      [] {
        ShowRestoreInput();
        Restore();
      },
      [] { g_bench->controls.UndoCommand()->trigger(); },
      [] { return g_bench->memo->document()->isRedoAvailable() ? kFine : "nothing undone"; });
}

void BM_LoadAfterRestore(benchmark::State& state) {
  Measure(
      state,
      [] {
        ShowRestoreInput();
        Restore();
      },
      [] {
        g_bench->controls.NameBox()->setText("text.txt");
        g_bench->window->FileListBox1DblClick();
      },
      [] {
        return g_bench->memo->blockCount() == static_cast<int>(kLines) + 1 ? kFine : "not loaded";
      });
}

// The same load on a window that shows the same Greeklish, never restored
// but changed, so that it too is kept for recovery before the load: what
// loading after a restore is held against.
void BM_LoadAfterShow(benchmark::State& state) {
  Measure(
      state,
      [] {
        ShowRestoreInput();
        g_bench->memo->document()->setModified(true);
      },
      [] {
        g_bench->controls.NameBox()->setText("text.txt");
        g_bench->window->FileListBox1DblClick();
      },
      [] {
        return g_bench->memo->blockCount() == static_cast<int>(kLines) + 1 ? kFine : "not loaded";
      });
}

// kKeys keystrokes in the middle of the restored text, each with its events:
// every one moves the close words after it.
constexpr int kKeys = 200;

void BM_TypingAfterRestore(benchmark::State& state) {
  Measure(
      state,
      [] {
        ShowRestoreInput();
        Restore();
        QTextCursor middle(
            g_bench->memo->document()->findBlockByNumber(g_bench->memo->blockCount() / 2));
        g_bench->memo->setTextCursor(middle);
        g_bench->memo->setFocus();
      },
      [] {
        for (int i = 0; i < kKeys; ++i) {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
          QApplication::sendEvent(g_bench->memo, &press);
          Settle();
        }
      },
      Restored);
}

// Keeps each run's time per iteration for the summary.
class TReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  std::map<std::string, double> stallMs;
  double peakMegabytes = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      ms[run.benchmark_name()] = run.GetAdjustedRealTime();
      if (const auto it = run.counters.find("stall_ms"); it != run.counters.end())
        stallMs[run.benchmark_name()] = it->second.value;
      // The restore runs hold a bigger text; the memory target is the 20 MB one's.
      if (run.benchmark_name().starts_with("restore")) continue;
      if (const auto it = run.counters.find("peak_MB"); it != run.counters.end())
        peakMegabytes = std::max(peakMegabytes, it->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace
}  // namespace zelt

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace zelt;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);

  const fs::path dir =
      fs::temp_directory_path() / ("zelt-window-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(ZELT_SOURCE_DIR) / "data" / "ZELT.INI", dir / "ZELT.INI");
  fs::current_path(dir);
  TBench setup;
  g_bench = &setup;

  const auto add = [](const char* name, void (*f)(benchmark::State&)) {
    return benchmark::RegisterBenchmark(name, f)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
  };
  add("setPlainText", BM_SetPlainText);
  add("load", BM_Load);
  add("convert", BM_Convert)->ArgName("mode")->DenseRange(1, 4);
  add("replace", BM_Replace);
  add("save", BM_Save);
  add("restore: setPlainText", BM_RestoreSetPlainText);
  add("restore", BM_Restore);
  add("restore: undo", BM_RestoreUndo);
  add("restore: then load", BM_LoadAfterRestore);
  add("restore: load unrestored", BM_LoadAfterShow);
  add("restore: then typing", BM_TypingAfterRestore);

  TReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const auto find = [&](const std::map<std::string, double>& runs, const std::string& name) {
    const auto it = runs.find(name + "/iterations:3/real_time");
    return it == runs.end() ? 0.0 : it->second;
  };
  const auto ratio = [&](const std::string& name, double ms, double base, const char* to,
                         double target) {
    if (ms <= 0 || base <= 0) return;
    const double r = ms / base;
    std::printf("%-24s %8.0f ms  %5.2f x %-13s (target <= %.1f x) %s\n", name.c_str(), ms, r, to,
                target, r <= target ? "ok" : "MISSED");
  };
  const double base = find(reporter.ms, "setPlainText");
  const auto plain = [&](const std::string& name, double target) {
    ratio(name, find(reporter.ms, name), base, "setPlainText", target);
  };
  std::printf("\nsetPlainText             %8.0f ms\n", base);
  plain("load", 1.5);
  for (int mode = 1; mode <= 4; ++mode) plain("convert/mode:" + std::to_string(mode), 2.0);
  plain("replace", 2.0);
  plain("save", 0.5);

  const double restoreBase = find(reporter.ms, "restore: setPlainText");
  const auto restored = [&](const std::string& name, double ms, double target) {
    ratio(name, ms, restoreBase, "setPlainText", target);
  };
  std::printf("\nrestore: setPlainText    %8.0f ms\n", restoreBase);
  restored("restore", find(reporter.ms, "restore"), 2.0);
  restored("restore: thread held", find(reporter.stallMs, "restore"), 1.0);
  restored("restore: undo", find(reporter.ms, "restore: undo"), 1.5);
  ratio("restore: then load", find(reporter.ms, "restore: then load"),
        find(reporter.ms, "restore: load unrestored"), "unrestored", 1.0);
  if (const double typing = find(reporter.ms, "restore: then typing"); typing > 0)
    std::printf("restore: then a key      %8.2f ms\n", typing / kKeys);
  const double peak = reporter.peakMegabytes;
  std::printf("\npeak memory              %8.0f MB  (target < 700 MB) %s\n", peak,
              peak < 700 ? "ok" : "MISSED");

  g_bench = nullptr;
  setup.window.reset();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  benchmark::Shutdown();
  return 0;
}
