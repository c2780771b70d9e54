// The scheme file reader on arbitrary bytes: it ends, stores at most 16
// schemes within their bounds, and lists one title per stored scheme.
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "schemes/load_schemes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelt;
  TSchemes schemes;
  const TSchemeList list =
      ParseSchemes(std::string_view(reinterpret_cast<const char*>(data), size), schemes);
  ZELT_FUZZ_CHECK(list.Opened);
  ZELT_FUZZ_CHECK(list.SchemeCount >= 0);
  ZELT_FUZZ_CHECK(list.Titles.size() ==
                  static_cast<std::size_t>(std::min(list.SchemeCount, kMaxSchemes)));
  for (std::size_t i = 0; i < list.Titles.size(); ++i) {
    const TConvScheme& s = schemes[i];
    ZELT_FUZZ_CHECK(s.Title == list.Titles[i]);
    ZELT_FUZZ_CHECK(s.Title.size() <= static_cast<std::size_t>(kMaxTitle));
    ZELT_FUZZ_CHECK(s.GreekLetters.size() <= static_cast<std::size_t>(kGreekLetters));
    ZELT_FUZZ_CHECK(s.LatinLetters.size() <= static_cast<std::size_t>(kLatinLetters));
    for (const TMultiPairs* pairs : {&s.MultiToGreeklish, &s.MultiToGreek})
      for (const TMultiPair& p : *pairs) {
        ZELT_FUZZ_CHECK(p.Source.size() <= static_cast<std::size_t>(kMaxPairText));
        ZELT_FUZZ_CHECK(p.Target.size() <= static_cast<std::size_t>(kMaxPairText));
        ZELT_FUZZ_CHECK(!p.Source.empty() || p.Target.empty());
        ZELT_FUZZ_CHECK(p.Source.empty() || p.Source[0] != u'-');
      }
  }
  // Entries beyond the stored ones are untouched.
  for (std::size_t i = list.Titles.size(); i < schemes.size(); ++i)
    ZELT_FUZZ_CHECK(schemes[i] == TConvScheme{});
  return 0;
}
