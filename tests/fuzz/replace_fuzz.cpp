// Replace-all with arbitrary texts: it ends, within its bound, and finishes
// every line it does not report.
#include <cstdint>
#include <vector>

#include "engine/find_replace.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelt;
  fuzz::TFuzzInput in(data, size);
  const std::u16string find = in.Text(8);
  const std::u16string replace = in.Text(16);
  std::vector<std::u16string> lines;
  std::u16string text = in.RestAsText();
  // "a\n" gives the two lines "a" and "", and an empty text gives one empty line. On the last line
  // end is npos, and substr cuts the oversized count to what is left.
  for (std::size_t start = 0;;) {  // lines at "\n"
    const std::size_t end = text.find(u'\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  const std::vector<std::u16string> before = lines;
  const TReplaceAllResult r = ReplaceAll(lines, find, replace);

  // When the replacement contains the search text, as with a to aa, finished lines may still hold
  // it.
  const bool once = !find.empty() && replace.find(find) != std::u16string::npos;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each replacement of "a" by "abc" adds 2 characters, so the bound is multiplied by that
    // difference. Shrinking replacements take 0, which also avoids unsigned wraparound.
    const std::size_t grown = replace.size() > find.size()
                                  ? RunawayBound(before[i].size(), find.size(), replace.size()) *
                                        (replace.size() - find.size())
                                  : 0;
    ZELT_FUZZ_CHECK(lines[i].size() <= before[i].size() + grown);
    if (find.empty()) ZELT_FUZZ_CHECK(lines[i] == before[i]);
    // Lines from the reported one onwards are not expected to be finished.
    const bool finished = !r.UnfinishedLine || i < *r.UnfinishedLine;
    if (!find.empty() && !once && finished)
      ZELT_FUZZ_CHECK(lines[i].find(find) == std::u16string::npos);
  }
  return 0;
}
