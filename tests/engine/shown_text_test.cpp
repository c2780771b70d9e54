// How lines show in an editor: each line comes back exactly, and what shows
// holds nothing an editor would break a line at or lose.
#include "engine/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

TEST(ShownText, EveryCodeUnitComesBackAndNoneBreaksTheLine) {
  // Every UTF-16 code unit but the lone surrogates no malformed byte stands
  // for, the stand-ins and the escape among them.
  std::u16string line;
  for (char32_t c = 0; c < 0x10000; ++c)
    if (c < 0xD800 || c > 0xDFFF || (c >= 0xDC80 && c <= 0xDCFF)) line += static_cast<char16_t>(c);
  std::u16string shown;
  AppendShownLine(line, shown);
  EXPECT_EQ(ShownLength(line), shown.size());
  for (char16_t c : shown) {
    EXPECT_TRUE(c != u'\n' && c != u'\r' && c != u'\u2028' && c != u'\u2029' && c != u'\uFDD0' &&
                c != u'\uFDD1')
        << std::hex << int(c);
    EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF) << std::hex << int(c);
  }
  std::u16string back;
  AppendLineFromShown(shown, back);
  EXPECT_TRUE(back == line);
  EXPECT_FALSE(ShowsAsItIs(line));
  EXPECT_TRUE(ShowsAsItIs(u"καλημέρα, hello\t\u00A0"));
}

}  // namespace
}  // namespace zelt
