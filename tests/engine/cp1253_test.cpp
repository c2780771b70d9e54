/*
 * Checks the Windows-1253 mapping in both directions, for whole strings and for single codes. The
 * string encoder returns an empty optional on success and the position of the failing character
 * otherwise, so results are compared with std::nullopt or an index. No byte may be lost on the
 * way, which is why even codes without a character of their own must map to a private-use one.
 */
#include "engine/cp1253.h"

#include <gtest/gtest.h>

#include <set>

namespace zelt {
namespace {

constexpr std::uint8_t kUndefined[] = {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98,
                                       0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA, 0xD2, 0xFF};

TEST(Cp1253, EveryByteRoundTripsThroughADistinctCharacter) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string text = DecodeCp1253(all);
  ASSERT_EQ(text.size(), 256u);
  // The set drops duplicates, so 256 means no two bytes share a character; a shared one could not
  // be encoded back to both bytes.
  EXPECT_EQ(std::set<char16_t>(text.begin(), text.end()).size(), 256u);
  std::string back;
  EXPECT_EQ(EncodeCp1253(text, back), std::nullopt);
  EXPECT_EQ(back, all);
}

TEST(Cp1253, UndefinedCodesAreExactlyTheListedOnesAndUsePrivateUse) {
  const std::set<std::uint8_t> undefined(std::begin(kUndefined), std::end(kUndefined));
  for (int b = 0; b < 256; ++b) {
    const auto code = static_cast<std::uint8_t>(b);
    const char16_t c = Cp1253ToUnicode(code);
    EXPECT_EQ(IsUndefinedCp1253(code), undefined.count(code) == 1) << b;
    EXPECT_EQ(c >= 0xE000 && c <= 0xF8FF, undefined.count(code) == 1) << b;
  }
}

TEST(Cp1253, KnownCodes) {
  struct Case {
    std::uint8_t code;
    char16_t c;
  };
  const Case cases[] = {
      {0x41, u'A'}, {0x80, u'€'}, {0xA0, 0x00A0}, {0xA1, u'΅'}, {0xA2, u'Ά'},
      {0xB4, u'΄'}, {0xB8, u'Έ'}, {0xBF, u'Ώ'},   {0xC0, u'ΐ'}, {0xC1, u'Α'},
      {0xD1, u'Ρ'}, {0xD3, u'Σ'}, {0xD9, u'Ω'},   {0xDA, u'Ϊ'}, {0xE0, u'ΰ'},
      {0xE1, u'α'}, {0xF2, u'ς'}, {0xF3, u'σ'},   {0xFE, u'ώ'}, {0xAF, u'―'},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Cp1253ToUnicode(k.code), k.c) << int(k.code);
    EXPECT_EQ(UnicodeToCp1253(k.c), k.code) << int(k.code);
  }
}

TEST(Cp1253, EncodingStopsAtTheFirstCharacterTheCodePageLacks) {
  std::string out;
  // Positions count from zero: α is 0, β is 1, ἀ is 2. The output keeps what came before the
  // failure, and γ is not written.
  EXPECT_EQ(EncodeCp1253(u"αβ\u1F00γ", out), 2u);  // ἀ is polytonic
  EXPECT_EQ(out, "\xE1\xE2");
  EXPECT_EQ(UnicodeToCp1253(u'ё'), std::nullopt);
}

}  // namespace
}  // namespace zelt
