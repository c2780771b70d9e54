/*
 * Checks the tables that turn single characters of the Windows-1253 code page into their Greeklish
 * or Greek forms, both the built-in tables and those made from a scheme's letters. Expected tables
 * are written as short runs; Expand spreads them into a map by code and ExpectTable goes through
 * all 256 codes, so a change to an unlisted code fails too. The scheme tests then show which
 * position of the string serves which letters and what underscores, short strings and surrogate
 * pairs do to them.
 */
#include "engine/char_tables.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/cp1253.h"

namespace zelt {
namespace {

// Runs of consecutive codes and what they become.
struct Run {
  std::uint8_t first;
  std::u16string_view to;
};

// {0xB8, u"EHI"} gives 0xB8 E, 0xB9 H and 0xBA I. The map keeps the characters themselves, so a
// run may view a temporary such as s.substr(0, 17).
std::map<int, char16_t> Expand(std::initializer_list<Run> runs) {
  std::map<int, char16_t> m;
  for (const Run& r : runs)
    for (std::size_t k = 0; k < r.to.size(); ++k) m[r.first + static_cast<int>(k)] = r.to[k];
  return m;
}

// Every code not in `changed` must be the identity.
void ExpectTable(const TCharTable& t, const std::map<int, char16_t>& changed) {
  // An int counter, because a std::uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int b = 0; b < 256; ++b) {
    const auto code = static_cast<std::uint8_t>(b);
    const auto it = changed.find(b);
    const char16_t want = it == changed.end() ? Cp1253ToUnicode(code) : it->second;
    EXPECT_EQ(t[code], want) << "code " << std::hex << b;
    EXPECT_EQ(t.Map(Cp1253ToUnicode(code)), want) << "code " << std::hex << b;
  }
}

// The run from 0xC1 stops after 17 letters because Windows-1253 has no letter at 0xD2; Σ follows
// at 0xD3.
const std::map<int, char16_t> kDefaultToGreeklish = Expand({
    {0xA2, u"A"},
    {0xB8, u"EHI"},
    {0xBC, u"O"},
    {0xBE, u"YVi"},
    {0xC1, u"ABGDEZHUIKLMNJOPR"},
    {0xD3, u"STYFXCV"},
    {0xDA, u"IY"},
    {0xDC, u"aehiy"},
    {0xE1, u"abgdezhuiklmnjopr"},
    {0xF2, u"s"},
    {0xF3, u"styfxcv"},
    {0xFA, u"iyoyv"},
});

TEST(CharTables, DefaultToGreeklish) {
  ExpectTable(BuildDefaultToGreeklish(), kDefaultToGreeklish);
}

TEST(CharTables, DefaultToGreek) {
  ExpectTable(BuildDefaultToGreek(), Expand({
                                         {'A', u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ"},
                                         {'R', u"ΡΣΤΘΩ"},
                                         {'X', u"ΧΥΖ"},
                                         {'a', u"αβψδεφγηιξκλμνοπ"},
                                         {'r', u"ρστθω"},
                                         {'x', u"χυζ"},
                                     }));
}

TEST(CharTables, BuiltInStringIsTheExpansionOfThePlainLetters) {
  EXPECT_EQ(ExpandGreekLetters(kDefaultGreekLetters), kDefaultExpansion);
  EXPECT_EQ(BuildSchemeToGreeklish(kDefaultGreekLetters), BuildDefaultToGreeklish());
}

TEST(CharTables, UnderscoresOnlyGiveTheIdentity) {
  const TCharTable identity;
  // 48 positions are 24 Greek capitals and 24 small letters, with none for ς; 52 are the Latin
  // capitals and small letters.
  EXPECT_EQ(BuildSchemeToGreeklish(std::u16string(48, u'_')), identity);
  EXPECT_EQ(BuildSchemeToGreek(std::u16string(52, u'_')), identity);
}

TEST(CharTables, SchemeLettersReachEveryDerivedForm) {
  // Distinct replacements: capitals become digits and symbols, small letters Latin.
  const std::u16string s = u"0123456789!#$%&()*+;=?@^abcdefghijklmnopqrstuvwx";
  ASSERT_EQ(s.size(), 48u);
  // An accented letter takes its plain letter's position: Ε is at 4, so Έ gives 4, and small
  // letters start at 24, so έ is at 28 and gives e.
  ExpectTable(BuildSchemeToGreeklish(s), Expand({
                                             {0xA2, u"0"},    // Ά as Α
                                             {0xB8, u"468"},  // Έ Ή Ί
                                             {0xBC, u"&"},    // Ό as Ο
                                             {0xBE, u";^i"},  // Ύ Ώ ΐ
                                             {0xC1, s.substr(0, 17)},
                                             {0xD3, s.substr(17, 7)},
                                             {0xDA, u"8;"},     // Ϊ Ϋ
                                             {0xDC, u"aegit"},  // ά έ ή ί ΰ
                                             {0xE1, s.substr(24, 17)},
                                             {0xF2, u"r"},  // ς as σ
                                             {0xF3, s.substr(41, 7)},
                                             {0xFA, u"itotx"},  // ϊ ϋ ό ύ ώ
                                         }));
}

TEST(CharTables, UnderscoreLeavesTheLetterAndItsAccentedForms) {
  std::u16string s(kDefaultGreekLetters);
  s[24] = u'_';  // α
  const TCharTable t = BuildSchemeToGreeklish(s);
  EXPECT_EQ(t.Map(u'α'), u'α');
  EXPECT_EQ(t.Map(u'ά'), u'ά');
  EXPECT_EQ(t.Map(u'Α'), u'A');
}

TEST(CharTables, ShortSchemeStringsLeaveTheMissingPositions) {
  // Two characters fill the positions of Α and Β; small letters start at 24, so α is missing as
  // well as Γ.
  const TCharTable greeklish = BuildSchemeToGreeklish(u"AB");
  EXPECT_EQ(greeklish.Map(u'Α'), u'A');
  EXPECT_EQ(greeklish.Map(u'Β'), u'B');
  EXPECT_EQ(greeklish.Map(u'Γ'), u'Γ');
  EXPECT_EQ(greeklish.Map(u'α'), u'α');
  const TCharTable greek = BuildSchemeToGreek(u"ΑΒ");
  EXPECT_EQ(greek.Map(u'A'), u'Α');
  EXPECT_EQ(greek.Map(u'C'), u'C');
  EXPECT_EQ(greek.Map(u'a'), u'a');
  EXPECT_EQ(BuildSchemeToGreek(u""), TCharTable());
}

TEST(CharTables, SchemeToGreekTakesCapitalsThenSmallLetters) {
  std::u16string p(52, u'_');
  p[0] = u'Α';   // A
  p[25] = u'Ζ';  // Z
  p[26] = u'α';  // a
  p[51] = u'ζ';  // z
  ExpectTable(BuildSchemeToGreek(p), {{'A', u'Α'}, {'Z', u'Ζ'}, {'a', u'α'}, {'z', u'ζ'}});
}

TEST(CharTables, PositionsCountCharactersBeyondU0000FFFFOnce) {
  // A character of two UTF-16 units takes one position and leaves its letter.
  std::u16string greek48 = u"😀" + std::u16string(kDefaultGreekLetters.substr(1));
  const TCharTable greeklish = BuildSchemeToGreeklish(greek48);
  EXPECT_EQ(greeklish.Map(u'Α'), u'Α');
  EXPECT_EQ(greeklish.Map(u'Ά'), u'Ά');
  EXPECT_EQ(greeklish.Map(u'Β'), u'B');
  EXPECT_EQ(greeklish.Map(u'ω'), u'v');
  EXPECT_EQ(greeklish.Map(u'ώ'), u'v');

  std::u16string latin52(52, u'_');
  // One unit becomes two, so the string has 53 units and index 52 below is valid.
  latin52.replace(1, 1, u"😀");  // B
  latin52[3] = u'Ψ';            // C, one unit further on
  latin52[52] = u'ζ';           // z, the 52nd character
  const TCharTable greek = BuildSchemeToGreek(latin52);
  EXPECT_EQ(greek.Map(u'B'), u'B');
  EXPECT_EQ(greek.Map(u'C'), u'Ψ');
  EXPECT_EQ(greek.Map(u'z'), u'ζ');
  EXPECT_EQ(greek.Map(u'y'), u'y');
}

TEST(CharTables, CharactersOutsideWindows1253ConvertToThemselves) {
  const TCharTable t = BuildDefaultToGreeklish();
  // The loop goes by UTF-16 unit, so U+1F600 is checked as two surrogates.
  for (const char16_t c : std::u16string_view(u"ἀёЖ\u2603\U0001F600")) EXPECT_EQ(t.Map(c), c);
  // A scheme may bring a character the code page lacks.
  EXPECT_EQ(BuildSchemeToGreek(u"ё").Map(u'A'), u'ё');
}

}  // namespace
}  // namespace zelt
