// Conversion throughput in MB/s of Windows-1253 input (one byte per character),
// on 10 MB of Greek text in ordinary lines and as one single line: of a
// document's lines, and of the same text as bytes (Greeklish as UTF-8, which
// is ASCII, towards Greek).
#include <benchmark/benchmark.h>

#include "engine/char_tables.h"
#include "engine/converter.h"
#include "greek_text.h"

namespace zelt {
namespace {

// Times TConverter in two ways: on UTF-16 lines that ConvertLines changes in place, and on encoded
// bytes that ConvertText turns into an output string. The mode number drives both: its parity
// picks the direction and, through Input, whether the source is Greek or Greeklish, while modes 3
// and 4 replace the built-in tables with the scheme of ThirtyTwoPairs. Source text and converter
// are built before the loop, so their cost stays out of the figures.
constexpr std::size_t kSize = 10 << 20;

TConvScheme ThirtyTwoPairs() {
  TConvScheme s;
  s.GreekLetters = kDefaultGreekLetters;
  // 26 capitals, then the same 26 places in small letters, in the order of the Latin alphabet: the
  // third is Ψ, at the place of C. Q and W hold an underscore; toGreek below has its own pair for
  // w.
  s.LatinLetters = std::u16string(u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖ") + u"αβψδεφγηιξκλμνοπ_ρστθω_χυζ";
  const TMultiPair toGreeklish[] = {{u"θ", u"th"},  {u"χ", u"ch"},   {u"ψ", u"ps"},  {u"ξ", u"ks"},
                                    {u"Θ", u"Th"},  {u"Χ", u"Ch"},   {u"Ψ", u"Ps"},  {u"Ξ", u"Ks"},
                                    {u"ου", u"ou"}, {u"ού", u"ou"},  {u"μπ", u"mp"}, {u"ντ", u"nt"},
                                    {u"γγ", u"ng"}, {u"γκ", u"gk"},  {u"αυ", u"av"}, {u"ευ", u"ev"},
                                    {u"αι", u"ai"}, {u"ει", u"ei"},  {u"οι", u"oi"}, {u"ΟΥ", u"OU"},
                                    {u"Ου", u"Ou"}, {u"ΜΠ", u"MP"},  {u"Μπ", u"Mp"}, {u"ΝΤ", u"NT"},
                                    {u"Ντ", u"Nt"}, {u"ΘΗ", u"THI"}, {u"ΓΓ", u"NG"}, {u"ΓΚ", u"GK"},
                                    {u"ΑΥ", u"AV"}, {u"ΕΥ", u"EV"},  {u"ηυ", u"iv"}, {u"ώ", u"o"}};
  const TMultiPair toGreek[] = {{u"th", u"θ"},  {u"ch", u"χ"},  {u"ps", u"ψ"},  {u"ks", u"ξ"},
                                {u"Th", u"Θ"},  {u"Ch", u"Χ"},  {u"Ps", u"Ψ"},  {u"Ks", u"Ξ"},
                                {u"TH", u"Θ"},  {u"CH", u"Χ"},  {u"PS", u"Ψ"},  {u"KS", u"Ξ"},
                                {u"ou", u"ου"}, {u"Ou", u"Ου"}, {u"OU", u"ΟΥ"}, {u"mp", u"μπ"},
                                {u"nt", u"ντ"}, {u"ng", u"γγ"}, {u"gk", u"γκ"}, {u"av", u"αυ"},
                                {u"ev", u"ευ"}, {u"ai", u"αι"}, {u"ei", u"ει"}, {u"oi", u"οι"},
                                {u"Mp", u"Μπ"}, {u"Nt", u"Ντ"}, {u"MP", u"ΜΠ"}, {u"NT", u"ΝΤ"},
                                {u"AV", u"ΑΥ"}, {u"EV", u"ΕΥ"}, {u"iv", u"ηυ"}, {u"w", u"ω"}};
  // std::copy checks no bounds, so each array of the scheme must have room for the 32 pairs of its
  // list.
  std::copy(std::begin(toGreeklish), std::end(toGreeklish), s.MultiToGreeklish.begin());
  std::copy(std::begin(toGreek), std::end(toGreek), s.MultiToGreek.begin());
  return s;
}

// Greek input for the to-Greeklish modes, its Greeklish form for the others.
std::vector<std::u16string> Input(int mode, bool oneLine) {
  std::vector<std::u16string> lines =
      oneLine ? std::vector<std::u16string>{bench::GreekLine(kSize)} : bench::GreekLines(kSize);
  // The built-in tables make the Greeklish for mode 4 as well, so modes 2 and 4 read identical
  // input and differ in the tables they convert it with. Its length can differ from kSize, so
  // callers count what they get.
  if (mode % 2 == 0) TConverter(TDirection::ToGreeklish).ConvertLines(lines);
  return lines;
}

void BM_Convert(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const bool oneLine = state.range(1) != 0;
  const bool html = state.range(2) != 0;
  // Modes 1 and 2: the built-in tables; 3 and 4: a scheme of 32 pairs. Odd
  // modes convert to Greeklish.
  const TDirection direction = mode % 2 == 1 ? TDirection::ToGreeklish : TDirection::ToGreek;
  TConverter converter =
      mode >= 3 ? TConverter(direction, ThirtyTwoPairs(), html) : TConverter(direction, html);
  const std::vector<std::u16string> input = Input(mode, oneLine);
  std::size_t bytes = 0;
  // Adds a CR LF for each separate line: 80 characters count as 82 bytes. The single line has no
  // end to count.
  for (const auto& l : input) bytes += l.size() + (oneLine ? 0 : 2);
  for (auto _ : state) {
    state.PauseTiming();
    // ConvertLines overwrites its argument, so each iteration needs a fresh copy; otherwise the
    // second would convert text that is already converted. The copying is done with the clock
    // stopped.
    std::vector<std::u16string> lines = input;
    state.ResumeTiming();
    converter.ConvertLines(lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetLabel(std::string(oneLine ? "one line" : "lines") + (html ? ", html" : ""));
}

// The lists follow the order of the state.range indices in BM_Convert, so the two must change
// together. They multiply to 4 × 2 × 2 = 16 runs.
BENCHMARK(BM_Convert)
    ->ArgNames({"mode", "oneline", "html"})
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_ConvertText(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const bool html = state.range(1) != 0;
  const TDirection direction = mode % 2 == 1 ? TDirection::ToGreeklish : TDirection::ToGreek;
  TConverter converter =
      mode >= 3 ? TConverter(direction, ThirtyTwoPairs(), html) : TConverter(direction, html);
  TDocument doc;
  doc.Lines = Input(mode, false);
  doc.Format.Encoding = mode % 2 == 1 ? TEncoding::Windows1253 : TEncoding::Utf8;
  doc.LastLineEnded = true;
  std::string bytes;
  EncodeDocumentExactly(doc, bytes);
  TTextOptions options;
  // Must name the encoding the bytes were just written in, since they are handed over without the
  // document's format.
  options.Encoding = doc.Format.Encoding;
  std::string out;
  for (auto _ : state) {
    // The input is left as it is, so no copy is needed here. Clearing the output keeps one result
    // from piling onto the last, and its memory can be reused by later iterations.
    out.clear();
    converter.ConvertText(bytes, options, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.SetLabel(html ? "bytes, html" : "bytes");
}

BENCHMARK(BM_ConvertText)
    ->ArgNames({"mode", "html"})
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelt

BENCHMARK_MAIN();
