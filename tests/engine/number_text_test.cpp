/*
 * Pins down how number text becomes an int, using tables of inputs and expected values. Text that
 * does not parse as a whole gives 0, so a caller cannot tell a refusal from a real zero. The
 * general reader also gives 0 on overflow, while the eight-digit hex reader lets the top bit make
 * the result negative. Both rest on the notion of a hex digit that the last test checks against
 * all 16-bit values.
 */
#include "engine/number_text.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(StrToIntOrZero, ReadsWholeNumbersAndGivesZeroForEverythingElse) {
  struct Case {
    std::string_view text;
    int value;
  };
  // A sign goes with decimal digits only, so "-1" is read but "-$1" and "+x1" give 0. Leading
  // spaces are skipped, but a tab or anything after the digits spoils the whole text.
  const Case cases[] = {
      {"1", 1},
      {"01", 1},
      {"+1", 1},
      {"-1", -1},
      {"$1", 1},
      {"$2", 2},
      {"x1", 1},
      {"X1", 1},
      {"0x1f", 31},
      {"0X1f", 31},
      {"$aBc", 0xABC},
      {"   42", 42},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
      {"0000000000012", 12},  // leading zeros are no overflow
      {"-0", 0},
      // Zero for everything below.
      {"2147483648", 0},
      {"-2147483649", 0},
      {"$80000000", 0},
      {"$FFFFFFFF", 0},
      {"99999999999999999999", 0},
      {"", 0},
      {"   ", 0},
      {"1 ", 0},
      {"1\t", 0},
      {"\t1", 0},
      {"1x", 0},
      {"1.0", 0},
      {"+", 0},
      {"-", 0},
      {"$", 0},
      {"x", 0},
      {"0x", 0},
      {"+-1", 0},
      {"-$1", 0},
      {"+x1", 0},
      {"$-1", 0},
      {"0x0x1", 0},
      {"+1f", 0},
      {"1f", 0},
      {"$1g", 0},
      {"$ 1", 0},
      {"- 1", 0},
      {"\xCE\xB1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToIntOrZero(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexStrToInt, ReadsUpToEightDigitsOfEitherCase) {
  struct Case {
    std::string_view text;
    int value;
  };
  const Case cases[] = {
      {"0", 0},
      {"9", 9},
      {"a", 10},
      {"F", 15},
      {"E9", 0xE9},
      {"e9", 0xE9},
      {"4a", 0x4A},
      {"Ff", 0xFF},
      {"00000041", 0x41},
      {"7FFFFFFF", 0x7FFFFFFF},
      {"FFFFFFFF", -1},
      {"80000000", -2147483647 - 1},
      // Zero: nothing, too long, or not a digit.
      {"", 0},
      {"123456789", 0},
      {"zz", 0},
      {"4g", 0},
      {"-1", 0},
      {" 1", 0},
      {"1 ", 0},
      {"0x1", 0},
  };
  for (const Case& c : cases) {
    // Copying char by char widens correctly only because the table is pure ASCII.
    const std::u16string wide(c.text.begin(), c.text.end());
    EXPECT_EQ(HexStrToInt(wide), c.value) << '"' << c.text << "\" as UTF-16";
  }
  // A character that only matches a digit once cut to 8 or 16 bits is no digit.
  EXPECT_EQ(HexStrToInt(u"\u0131"), 0);
  // Cut to 8 bits, U+FF41 would be 0x41, 'A', and U+0131 above would be 0x31, '1'.
  EXPECT_EQ(HexStrToInt(u"\uFF41"), 0);
}

TEST(HexDigitValue, KnowsExactlyTheTwentyTwoDigits) {
  constexpr std::u16string_view lower = u"0123456789abcdef";
  constexpr std::u16string_view upper = u"0123456789ABCDEF";
  // The counter is wider than 16 bits so that it can reach 0x10000; a char16_t would wrap to 0 and
  // loop forever.
  for (char32_t c = 0; c < 0x10000; ++c) {
    const std::size_t l = lower.find(static_cast<char16_t>(c));
    const std::size_t u = upper.find(static_cast<char16_t>(c));
    // The -1 becomes the largest size_t in the conditional and turns back into -1 in the cast to
    // int.
    const int expected = static_cast<int>(l != lower.npos ? l : u != upper.npos ? u : -1);
    EXPECT_EQ(HexDigitValue(c), expected) << static_cast<unsigned long>(c);
  }
  EXPECT_EQ(HexDigitValue(U'\U00010061'), -1);  // 'a' beyond 16 bits
}

}  // namespace
}  // namespace zelt
