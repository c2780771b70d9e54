// ConvertLine in every mode with arbitrary schemes, and the multi-letter pass
// against the rule as it reads.
#include <cstdint>

#include "../engine/mode_converter.h"
#include "../engine/naive_replace.h"
#include "engine/byte_passes.h"
#include "engine/char_tables.h"
#include "engine/converter.h"
#include "engine/cp1253.h"
#include "engine/utf8.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

namespace {

// Sets the first 0 to kMaxPairs pairs and leaves the others as they were. Once the input runs out
// the length bytes read as 0, so the remaining texts are empty.
void FillPairs(zelt::fuzz::TFuzzInput& in, zelt::TMultiPairs& pairs) {
  const int n = in.Byte() % (zelt::kMaxPairs + 1);
  for (int i = 0; i < n; ++i) {
    pairs[i].Source = in.Text(zelt::kMaxPairText);
    pairs[i].Target = in.Text(zelt::kMaxPairText);
  }
}

}  // namespace

// The order of the reads gives each input byte its meaning, so changing it makes saved inputs
// stand for other cases.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelt;
  fuzz::TFuzzInput in(data, size);
  const test::TMode mode = test::kModes[in.Byte() % 4];
  const bool html = in.Bool();
  TConvScheme scheme;
  // The length may pass the letter count by up to four, so strings both too short and too long
  // come up.
  scheme.GreekLetters = in.Text(kGreekLetters + 4);
  scheme.LatinLetters = in.Text(kLatinLetters + 4);
  FillPairs(in, scheme.MultiToGreeklish);
  FillPairs(in, scheme.MultiToGreek);
  const std::u16string original = in.RestAsText();

  std::u16string line = original;
  TConverter converter = test::ConverterFor(mode, scheme, html);
  converter.ConvertLine(line);

  if (!mode.Scheme) {
    // Without a scheme a line keeps its length, and characters outside Windows-1253 pass through
    // unchanged.
    ZELT_FUZZ_CHECK(line.size() == original.size());
    for (std::size_t i = 0; i < line.size(); ++i)
      if (!UnicodeToCp1253(original[i])) ZELT_FUZZ_CHECK(line[i] == original[i]);
  }

  // The multi-letter pass agrees with the plain rule where that is affordable.
  if (original.size() <= 256) {
    const TMultiPairs& pairs =
        mode.Direction == TDirection::ToGreeklish ? scheme.MultiToGreeklish : scheme.MultiToGreek;
    std::u16string fast = original, naive = original;
    MultiLetterPass(fast, pairs, html);
    // Pairs run in order, each on the result of the one before. The search limit ends pairs such
    // as a to aa, which would otherwise always find more.
    for (const TMultiPair& p : pairs)
      testing::NaiveReplace(naive, p.Source, p.Target, kMaxPairSearches, html);
    ZELT_FUZZ_CHECK(fast == naive);
  }

  // The byte passes, where they take the line, give its encoding.
  if (converter.UsesScheme()) {
    const TMultiPairs& pairs =
        mode.Direction == TDirection::ToGreeklish ? scheme.MultiToGreeklish : scheme.MultiToGreek;
    for (const TEncoding encoding : {TEncoding::Windows1253, TEncoding::Utf8}) {
      auto plan = TPairBytes::Of(pairs, converter.Table(), encoding, html,
                                 mode.Direction == TDirection::ToGreek);
      std::string bytes, expected;
      if (!plan) continue;
      if (encoding == TEncoding::Utf8) {
        // The input can escape to any UTF-16 unit, lone surrogates included, so text that does not
        // encode to valid UTF-8 is skipped.
        if (!IsValidUtf8(bytes = EncodeUtf8(original))) continue;
        expected = EncodeUtf8(line);
      } else if (EncodeCp1253(original, bytes) || EncodeCp1253(line, expected)) {
        continue;
      }
      // The pass writes through a bare pointer, so the buffer must hold the plan's worst growth
      // plus its slack beforehand. An empty result means the pass declined the line.
      std::string out(plan->Growth() * bytes.size() + TPairBytes::kSlack, '\0');
      if (const auto n = plan->ConvertLine(bytes, out.data()))
        ZELT_FUZZ_CHECK(out.substr(0, *n) == expected);
    }
  }
  return 0;
}
