// Loading and saving a 100 MB file of Greek text, in Windows-1253 and in UTF-8.
//
// Besides the time, each run reports the peak resident memory of the process
// while loading or saving (the document being saved included) in MB and as a
// multiple of the file's size. The peak is reset before each measured call
// through /proc/self/clear_refs; where that is refused, the figure is the
// peak of the whole run so far.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/cp1253.h"
#include "engine/utf8.h"
#include "files/load_save.h"
#include "greek_text.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 100'000'000;

// Writes at least kFileSize bytes of whole Greek lines, a megabyte of text at a
// time, so that making the file does not itself raise the peak.
void MakeFile(const fs::path& path, TEncoding encoding) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::size_t written = 0;
  std::string bytes;
  for (unsigned seed = 1; written < kFileSize; ++seed) {
    bytes.clear();
    for (const auto& line : bench::GreekLines(1 << 20, seed)) {
      if (encoding == TEncoding::Utf8)
        AppendEncodedUtf8(line, bytes);
      else
        AppendEncodedCp1253(line, bytes);
      bytes += "\r\n";
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written += bytes.size();
  }
}

// Gives freed heap back to the system first, so that the peak counts what is
// alive, not what earlier runs and making the files left behind.
void ResetPeakMemory() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// VmHWM of this process, in bytes.
double PeakMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) * 1024;
  return 0;
}

void Report(benchmark::State& state, const fs::path& path, double peak) {
  const auto size = static_cast<double>(fs::file_size(path));
  state.SetBytesProcessed(
      static_cast<std::int64_t>(static_cast<double>(state.iterations()) * size));
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_x_file"] = peak / size;
}

void Load(benchmark::State& state, const fs::path& path, TEncoding encoding) {
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeakMemory();
    state.ResumeTiming();
    TLoadResult result = LoadDocument(path);
    benchmark::DoNotOptimize(result.Document.Lines.data());
    state.PauseTiming();
    peak = std::max(peak, PeakMemory());
    if (result.Status != TLoadStatus::Ok || result.Document.Format.Encoding != encoding)
      state.SkipWithError("cannot load");
    result = {};  // freeing the lines is not part of loading
    state.ResumeTiming();
  }
  Report(state, path, peak);
}

void Save(benchmark::State& state, const fs::path& path, bool decodeCodes) {
  const TLoadResult loaded = LoadDocument(path);
  const fs::path target = fs::path(path).replace_extension(".saved");
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeakMemory();
    state.ResumeTiming();
    const TSaveResult result = SaveDocument(target, loaded.Document, {decodeCodes, false});
    state.PauseTiming();
    peak = std::max(peak, PeakMemory());
    if (result.Status != TSaveStatus::Ok) state.SkipWithError("cannot save");
    state.ResumeTiming();
  }
  fs::remove(target);
  Report(state, path, peak);
}

}  // namespace
}  // namespace zelt

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using zelt::TEncoding;
  benchmark::Initialize(&argc, argv);
  const fs::path dir = fs::temp_directory_path() / ("zelt-files-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::pair<const char*, TEncoding> kinds[] = {{"windows1253", TEncoding::Windows1253},
                                                     {"utf8", TEncoding::Utf8}};
  for (const auto& [name, encoding] : kinds) {
    const fs::path path = dir / (std::string(name) + ".txt");
    zelt::MakeFile(path, encoding);
    benchmark::RegisterBenchmark((std::string("BM_Load/") + name).c_str(), zelt::Load, path,
                                 encoding)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const bool decode : {false, true})
      benchmark::RegisterBenchmark(
          (std::string("BM_Save/") + name + (decode ? "/codes" : "/raw")).c_str(), zelt::Save, path,
          decode)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(dir);
  return 0;
}
