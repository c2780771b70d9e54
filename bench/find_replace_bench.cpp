// "Make all replacements" at its worst on a line of 10,000 characters: the
// most steps a replacement of equal length can take (find «ab», replace «ba»
// on a…a b…b sorts the line in (n/2)² = 25,000,000 steps), and a lengthening
// replacement that keeps making new occurrences until its bound; and an
// ordinary replacement over 20 MB of Greek text, in lines and as one line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/find_replace.h"
#include "greek_text.h"

namespace zelt {
namespace {

void Run(benchmark::State& state, std::u16string line, std::u16string_view find,
         std::u16string_view replace) {
  std::size_t unfinished = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::u16string> lines = {line};
    state.ResumeTiming();
    const TReplaceAllResult r = ReplaceAll(lines, find, replace);
    benchmark::DoNotOptimize(lines.data());
    unfinished += r.UnfinishedLine ? 1 : 0;
  }
  state.counters["unfinished"] = static_cast<double>(unfinished) / state.iterations();
}

// «ab» → «ba» on n/2 a's then n/2 b's: (n/2)² steps, each of one swap.
void BM_SortByEqualLengthReplacement(benchmark::State& state) {
  const auto half = static_cast<std::size_t>(state.range(0)) / 2;
  Run(state, std::u16string(half, u'a') + std::u16string(half, u'b'), u"ab", u"ba");
}
BENCHMARK(BM_SortByEqualLengthReplacement)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// «ab» → «bbaa» on a…ab: a new occurrence after every step, up to the bound.
void BM_RunawayLengtheningReplacement(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  Run(state, std::u16string(n - 1, u'a') + u"b", u"ab", u"bbaa");
}
BENCHMARK(BM_RunawayLengtheningReplacement)->Arg(10000)->Unit(benchmark::kMillisecond);

// «και» → «κι» over 20 MB of text: throughput in characters per second.
void BM_ReplaceWordInGreekText(benchmark::State& state) {
  constexpr std::size_t kSize = 20 << 20;
  const bool oneLine = state.range(0) != 0;
  const std::vector<std::u16string> text =
      oneLine ? std::vector<std::u16string>{bench::GreekLine(kSize)} : bench::GreekLines(kSize);
  std::size_t chars = 0;
  for (const auto& l : text) chars += l.size();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::u16string> lines = text;
    state.ResumeTiming();
    ReplaceAll(lines, u"και", u"κι");
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chars));
}
BENCHMARK(BM_ReplaceWordInGreekText)
    ->ArgName("oneLine")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelt

BENCHMARK_MAIN();
