// Reading scheme files: a 10,000-line file of complete schemes, and one
// multi-letter list line of megabytes of spaces, which must cost linear time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/utf8.h"
#include "schemes/load_schemes.h"

namespace zelt {
namespace {

// Measures the scheme parser on two kinds of input: many well-formed schemes, from memory and from
// a file, and a single list with a huge run of spaces before its one pair. The first kind checks
// the number of schemes found on each iteration, so a parser that stops early cannot pass for a
// fast one. The second runs at growing sizes and fits the times to a straight line.
constexpr int kLines = 10000;

// 2,000 complete schemes of five lines each, in UTF-8 with CR LF.
std::string TenThousandLines() {
  const std::u16string greek = u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ";
  std::u16string toGreeklish;
  std::u16string toGreek;
  for (int i = 0; i < 32; ++i) {
    // The two cycles differ in length, so pairs stay distinct while their sides repeat: i = 0
    // gives αα-aa, i = 24 gives αα-yy and i = 26 gives γγ-aa.
    const std::u16string g(1, static_cast<char16_t>(u'α' + i % 24));
    const std::u16string l(1, static_cast<char16_t>(u'a' + i % 26));
    toGreeklish += g + g + u"-" + l + l + u"  ";
    toGreek += l + l + u"-" + g + g + u" ";
  }
  std::string text;
  for (int i = 0; i < kLines / 5; ++i) {
    // The digit repeats every ten schemes, so names are not unique; the expected count of 2,000
    // relies on schemes of the same name being counted separately.
    text +=
        EncodeUtf8(u"[*]Σχήμα αριθμός " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    text += "\r\n[1]ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv\r\n[2]";
    text += EncodeUtf8(greek) + "\r\n[3]" + EncodeUtf8(toGreeklish) + "\r\n[4]" +
            EncodeUtf8(toGreek) + "\r\n";
  }
  return text;
}

void BM_ParseTenThousandLines(benchmark::State& state) {
  const std::string text = TenThousandLines();
  TSchemes schemes;
  for (auto _ : state) {
    const TSchemeList list = ParseSchemes(text, schemes);
    if (list.SchemeCount != kLines / 5) state.SkipWithError("wrong scheme count");
    benchmark::DoNotOptimize(list);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_LoadTenThousandLinesFromFile(benchmark::State& state) {
  // A random suffix keeps runs at the same time from sharing, and then removing, one another's
  // file.
  std::random_device random;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zelt-schemes-bench-" + std::to_string(random()));
  const std::string text = TenThousandLines();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the first load reads it.
  std::ofstream(file, std::ios::binary) << text;
  TSchemes schemes;
  for (auto _ : state) {
    const TSchemeList list = LoadSchemesFromFile(file, schemes);
    if (list.SchemeCount != kLines / 5) state.SkipWithError("wrong scheme count");
    benchmark::DoNotOptimize(list);
  }
  std::filesystem::remove(file);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadTenThousandLinesFromFile)->Unit(benchmark::kMillisecond);

// A complete scheme whose "[3]" line holds state.range(0) spaces.
void BM_ParseSpacesInListLine(benchmark::State& state) {
  // The pair a-b comes after the spaces, so the parser has to get through the whole run to reach
  // it.
  const auto spaces = static_cast<std::size_t>(state.range(0));
  const std::string text =
      "[*]Spaces\r\n[1]ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv\r\n"
      "[2]ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\r\n[3]" +
      std::string(spaces, ' ') + "a-b\r\n[4]\r\n";
  TSchemes schemes;
  for (auto _ : state) benchmark::DoNotOptimize(ParseSchemes(text, schemes));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// The multiplier has to be set before Range, which uses it at once: the sizes are 262,144,
// 1,048,576 and 4,194,304. Complexity reports the fit to linear time but does not fail a run that
// grows faster.
BENCHMARK(BM_ParseSpacesInListLine)
    ->RangeMultiplier(4)
    ->Range(1 << 18, 1 << 22)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The list parser on its own, given the whole line of spaces.
void BM_ParseMultiListSpaces(benchmark::State& state) {
  // Already decoded and without the "[3]" mark, so a slowdown seen here lies in ParseMultiList and
  // not in the splitting or decoding around it.
  const std::u16string list =
      std::u16string(static_cast<std::size_t>(state.range(0)), u' ') + u"a-b";
  TMultiPairs pairs;
  for (auto _ : state) {
    ParseMultiList(list, pairs);
    benchmark::DoNotOptimize(pairs);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseMultiListSpaces)
    ->RangeMultiplier(4)
    ->Range(1 << 18, 1 << 22)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace zelt

BENCHMARK_MAIN();
