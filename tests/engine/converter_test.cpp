#include "engine/converter.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/text_basics.h"
#include "engine/utf8.h"
#include "mode_converter.h"
#include "naive_replace.h"

namespace zelt {
namespace {

using namespace test;

// Both lists are filled from the first slot. Latin letters are left out, so a to-Greek case that
// needs them adds its own.
TConvScheme SchemeWith(std::initializer_list<TMultiPair> toGreeklish,
                       std::initializer_list<TMultiPair> toGreek = {}) {
  TConvScheme s;
  s.GreekLetters = kDefaultGreekLetters;
  std::copy(toGreeklish.begin(), toGreeklish.end(), s.MultiToGreeklish.begin());
  std::copy(toGreek.begin(), toGreek.end(), s.MultiToGreek.begin());
  return s;
}

struct ConvertCase {
  const char* name;
  TMode mode;
  bool html;
  TConvScheme scheme;
  std::u16string in;
  std::u16string out;
};

class ConvertLineTest : public ::testing::Test {
 protected:
  std::u16string Convert(const ConvertCase& c) {
    std::u16string line = c.in;
    ConverterFor(c.mode, c.scheme, c.html).ConvertLine(line);
    return line;
  }
};

TEST_F(ConvertLineTest, Modes) {
  const TConvScheme none;
  const TConvScheme theta = SchemeWith({{u"θ", u"th"}}, {{u"th", u"θ"}});
  TConvScheme greekLatin = theta;
  greekLatin.LatinLetters =
      std::u16string(u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖ") + u"αβψδεφγηιξκλμνοπ_ρστθω_χυζ";
  // In the mask case θ becomes th first and the line grows by one, so a mask taken before that
  // would sit one place off the tags. In the colon, digit and tab case none of the three ends a
  // word, so just the last s, at the line's end, becomes ς. The case-sensitive pair takes th
  // alone; Th and TH go letter by letter through the scheme to Τη and ΤΗ.
  const ConvertCase cases[] = {
      {"default greeklish", cmDefaultToGreeklish, false, none, u"Καλημέρα, κόσμε!",
       u"Kalhmera, kosme!"},
      {"default greeklish capitals", cmDefaultToGreeklish, false, none, u"ΆΈΉΊΌΎΏΪΫ ΐΰ",
       u"AEHIOYVIY iy"},
      {"default greek with final sigma", cmDefaultToGreek, false, none, u"as, sas.", u"ας, σας."},
      {"sigma before colon digit tab stays", cmDefaultToGreek, false, none, u"s:s1s\ts",
       u"σ:σ1σ\tς"},
      {"every delimiter ends a word", cmDefaultToGreek, false, none,
       u"s s!s\"s's;s,s.s(s)s[s]s{s}s/s\\s&s*s|s<s>s?s-s=s_s+",
       u"ς ς!ς\"ς'ς;ς,ς.ς(ς)ς[ς]ς{ς}ς/ς\\ς&ς*ς|ς<ς>ς?ς-ς=ς_ς+"},
      {"tags kept to greeklish", cmDefaultToGreeklish, true, none, u"<b>Καλή</b>", u"<b>Kalh</b>"},
      {"tags latin anyway to greeklish", cmDefaultToGreeklish, false, none, u"<b>Καλή</b>",
       u"<b>Kalh</b>"},
      {"tags change to greek", cmDefaultToGreek, false, none, u"<b>kalh</b>", u"<β>καλη</β>"},
      {"tags kept to greek", cmDefaultToGreek, true, none, u"<b>kalh</b>", u"<b>καλη</b>"},
      {"unclosed tag marks to the end", cmDefaultToGreek, true, none, u"a <b c", u"α <b c"},
      {"stray > marks nothing", cmDefaultToGreek, true, none, u"c> d", u"ψ> δ"},
      {"final sigma ignores tags", cmDefaultToGreek, true, none, u"<σ>", u"<ς>"},
      {"mask follows the multi-letter pass", cmSchemeToGreeklish, true, theta, u"θ <i>α</i>",
       u"th <i>a</i>"},
      {"to-greek pair is case-sensitive", cmSchemeToGreek, false, greekLatin, u"th Th TH",
       u"θ Τη ΤΗ"},
      {"emptied by the multi-letter pass", cmSchemeToGreek, false, SchemeWith({}, {{u"abc", u""}}),
       u"abc", u""},
      {"greek through the to-greek table stays", cmDefaultToGreek, false, none, u"Καλή", u"Καλή"},
      {"greek through a scheme without letters stays", cmSchemeToGreeklish, false, none, u"Καλή",
       u"Καλή"},
      {"outside the code page", cmDefaultToGreeklish, false, none, u"ἀё😀α", u"ἀё😀a"},
      {"scheme mode without a scheme", cmSchemeToGreeklish, false, none, u"θα", u"θα"},
  };
  for (const ConvertCase& c : cases) EXPECT_EQ(Convert(c), c.out) << c.name;
}

TEST_F(ConvertLineTest, PairLimitOf101PerLine) {
  const TConvScheme theta = SchemeWith({{u"θ", u"th"}});
  // The expected text is compared here, so the case's own stays empty. The pair stops after 101
  // thetas and leaves the last one to the letter table.
  EXPECT_EQ(
      Convert({"102 thetas", cmSchemeToGreeklish, false, theta, std::u16string(102, u'θ'), {}}),
      [] {
        std::u16string s;
        for (int i = 0; i < 101; ++i) s += u"th";
        return s + u"u";  // θ by the scheme's letters
      }());
}

TEST(MultiLetterPass, Pairs) {
  struct Case {
    const char* name;
    std::vector<TMultiPair> pairs;
    bool html;
    std::u16string in;
    std::u16string out;
  };
  // aaab shrinks to aab, ab and b because each search starts over and sees what the last
  // replacement made. A target that holds its source never runs out of matches, so a grows by one
  // unit per search until the limit of 101 leaves 102. In aΠbΠ the first Π turns into an opening
  // bracket whose tag reaches the line's end, which protects the second Π. Where q already stands
  // inside an unclosed tag, the bracket that would close it is not written.
  const Case cases[] = {
      {"later pair matches earlier output", {{u"a", u"b"}, {u"b", u"c"}}, false, u"ab", u"cc"},
      {"earlier pair does not see later output", {{u"b", u"c"}, {u"a", u"b"}}, false, u"ab", u"bc"},
      {"empty target deletes", {{u"xy", u""}}, false, u"axyb xy", u"ab "},
      {"rescans from the start", {{u"ab", u"b"}}, false, u"aaab", u"b"},
      {"target containing its source runs 101 times",
       {{u"a", u"aa"}},
       false,
       u"a",
       std::u16string(102, u'a')},
      {"free pair is skipped", {{u"", u"x"}, {u"a", u"b"}}, false, u"a", u"b"},
      {"protected occurrence left", {{u"a", u"x"}}, true, u"<a>a", u"<a>x"},
      {"a tag the pair itself opens protects its later occurrences",
       {{u"Π", u"<"}},
       true,
       u"aΠbΠ",
       u"a<bΠ"},
      {"tag formed by a replacement protects",
       {{u"q", u"<"}, {u"a", u"x"}},
       true,
       u"qa a",
       u"<a a"},
      {"inside an unclosed tag nothing is replaced",
       {{u"q", u">"}, {u"a", u"x"}},
       true,
       u"<qa",
       u"<qa"},
      {"without the option tags are converted", {{u"a", u"x"}}, false, u"<a>a", u"<x>x"},
  };
  for (const Case& c : cases) {
    TMultiPairs pairs;
    std::copy(c.pairs.begin(), c.pairs.end(), pairs.begin());
    std::u16string line = c.in;
    MultiLetterPass(line, pairs, c.html);
    EXPECT_EQ(line, c.out) << c.name;
  }
}

TEST(MultiLetterPass, ProtectedOccurrencesCountTowardTheLimit) {
  TMultiPairs pairs;
  pairs[0] = {u"a", u"b"};
  // 101 occurrences in the tag use up the searches, so the a behind it stays; with 100, one search
  // is left and reaches it.
  std::u16string line = u"<" + std::u16string(101, u'a') + u">a";
  const std::u16string before = line;
  MultiLetterPass(line, pairs, true);
  EXPECT_EQ(line, before);
  line = u"<" + std::u16string(100, u'a') + u">a";
  MultiLetterPass(line, pairs, true);
  EXPECT_EQ(line, u"<" + std::u16string(100, u'a') + u">b");
}

TEST(TagMask, Rules) {
  const auto mask = [](std::u16string_view s) {
    std::string m;
    for (const bool b : TagMask(s)) m += b ? '1' : '0';
    return m;
  };
  // Brackets do not nest: after two opening ones the first closing one ends the tag, and the
  // second is unmarked.
  EXPECT_EQ(mask(u"a<b>c"), "01110");
  EXPECT_EQ(mask(u"a<bc"), "0111");
  EXPECT_EQ(mask(u"a>b"), "000");
  EXPECT_EQ(mask(u"<<a>>"), "11110");
  EXPECT_EQ(mask(u""), "");
}

TEST(ConvertLines, EmptyLinesAreLeftAndTagsDoNotCarryOver) {
  // The first line leaves a tag open; the c in the third still converts, since each line gets its
  // own mask.
  std::vector<std::u16string> lines = {u"a <b", u"", u"c> d"};
  TConverter(TDirection::ToGreek, true).ConvertLines(lines);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"α <b", u"", u"ψ> δ"}));
}

// Converting lines where they lie, all at once, gives each line as
// ConvertLine gives it: a σ before the line end is final, a tag ends with
// its line, and a line end that the table would change stays as it is.
TEST(ConvertTableLines, AgreeWithConvertLineOnEachLine) {
  const struct {
    TDirection direction;
    bool html;
    char16_t lineEnd;
    std::u16string_view text;
  } cases[] = {
      {TDirection::ToGreek, false, u'\n', u"sas\nsas.\n\nxs s\n"},
      {TDirection::ToGreek, true, u'\n', u"a <b\nc> sas\n<i>s</i>s"},
      {TDirection::ToGreeklish, false, u'\n', u"Θεέ μου\nΣΣ σς\n"},
      {TDirection::ToGreeklish, true, u'\n', u"<p title=\"θ\nθ\">θ</p>"},
      {TDirection::ToGreek, false, u'\n', u""},
      {TDirection::ToGreek, false, u'\n', u"\n\ns"},
      {TDirection::ToGreek, false, u'a', u"sas bas"},
  };
  for (const auto& c : cases) {
    const TConverter converter(c.direction, c.html);
    ASSERT_TRUE(converter.TableOnly());
    std::u16string expected;
    const std::u16string_view lineEnd(&c.lineEnd, 1);
    ForEachLine(c.text, lineEnd, [&](std::size_t, std::u16string_view line, bool ended) {
      std::u16string converted(line);
      TConverter(c.direction, c.html).ConvertLine(converted);
      expected += converted;
      if (ended) expected += lineEnd;
      return true;
    });
    std::u16string text(c.text);
    converter.ConvertTableLines(text, c.lineEnd);
    EXPECT_EQ(text, expected) << EncodeUtf8(c.text);
  }
}

TEST(ReplaceRescanning, AgreesWithTheNaiveRuleOnRandomInput) {
  std::mt19937 rng(1253);
  const std::u16string alphabet = u"abc<>";
  const auto random = [&](std::size_t lo, std::size_t hi) {
    std::u16string s(std::uniform_int_distribution<std::size_t>(lo, hi)(rng), u'a');
    for (char16_t& c : s)
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::u16string line = random(0, 24);
    const std::u16string src = random(1, 3);
    const std::u16string tgt = random(0, 3);
    const bool protect = i % 2 == 1;
    // A limit of 5 is within reach of a line of 24 units; 101 needs a target that brings its
    // source back.
    const std::size_t max = i % 3 == 0 ? 5 : 101;
    std::u16string fast = line, naive = line;
    const TReplaceCount a = ReplaceRescanning(fast, src, tgt, max, protect);
    const TReplaceCount b = testing::NaiveReplace(naive, src, tgt, max, protect);
    ASSERT_EQ(fast, naive) << "line " << std::string(line.begin(), line.end()) << " src "
                           << std::string(src.begin(), src.end()) << " tgt "
                           << std::string(tgt.begin(), tgt.end()) << " protect " << protect;
    // Equal lines would not show a wrong count, such as protected occurrences left out of it.
    ASSERT_EQ(a.Found, b.Found);
    ASSERT_EQ(a.LimitReached, b.LimitReached);
  }
}

// The multi-letter pass on `line` gives what running its pairs one by one,
// as the rule reads, gives.
::testing::AssertionResult AgreesWithThePairsOneByOne(const std::u16string& line,
                                                      const TMultiPairs& pairs, bool html) {
  std::u16string fast = line, naive = line;
  MultiLetterPass(fast, pairs, html);
  for (const TMultiPair& p : pairs)
    testing::NaiveReplace(naive, p.Source, p.Target, kMaxPairSearches, html);
  if (fast == naive) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the pass and the pairs one by one differ";
}

TEST(MultiLetterPass, AgreesWithThePairsRunOneByOneOnRandomInput) {
  std::mt19937 rng(48);
  const auto random = [&](std::u16string_view alphabet, std::size_t lo, std::size_t hi) {
    std::u16string s(std::uniform_int_distribution<std::size_t>(lo, hi)(rng), u'a');
    for (char16_t& c : s)
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    // Mostly pairs whose targets cannot rematch (the one-rebuild way), now
    // and then ones that can.
    const bool mixed = i % 4 == 0;
    // Slot 0 stays free. A target of the common kind has at least one unit: an empty one could
    // join its neighbours into a new source, as deleting ab from aabb leaves ab.
    TMultiPairs pairs;
    for (int k = std::uniform_int_distribution<int>(1, 6)(rng); k > 0; --k)
      pairs[static_cast<std::size_t>(k)] = {random(u"abc", 1, 3),
                                            random(mixed ? u"abxy<" : u"xyz", mixed ? 0 : 1, 3)};
    const std::u16string line = random(u"abcxy<>", 0, 30);
    ASSERT_TRUE(AgreesWithThePairsOneByOne(line, pairs, i % 2 == 1)) << "case " << i;
  }
}

TEST(MultiLetterPass, IndependentPairsWithLongSourcesAndNulAgreeWithThePairsOneByOne) {
  // Sources of up to six units (letters beyond U+FFFF) and U+0000, which the
  // one scan must not find past the line's end.
  std::mt19937 rng(1253);
  // U+0000 is built by count, because a literal u"\0" would convert to an empty string. Three 😀
  // make the longest source, six units.
  const std::u16string pieces[] = {u"a", u"b", u"\u03B8", std::u16string(1, u'\0'), u"😀", u"<"};
  const auto random = [&](std::size_t lo, std::size_t hi) {
    std::u16string s;
    for (std::size_t n = std::uniform_int_distribution<std::size_t>(lo, hi)(rng); n > 0; --n)
      s += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(rng)];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    TMultiPairs pairs;
    // Slots are drawn at random, so gaps arise and a slot drawn twice keeps its later pair.
    // Targets are runs of x, which no source holds, so a replacement cannot create a match.
    for (int k = std::uniform_int_distribution<int>(1, 8)(rng); k > 0; --k)
      pairs[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, kMaxPairs - 1)(rng))] = {
          random(1, 3),
          std::u16string(std::uniform_int_distribution<std::size_t>(1, 6)(rng), u'x')};
    const std::u16string line = random(0, 20);
    ASSERT_TRUE(AgreesWithThePairsOneByOne(line, pairs, i % 2 == 1)) << "case " << i;
  }
}

TEST(ReplaceRescanning, MatchFarIntoALongLineIsReplacedInPlace) {
  std::u16string line(200000, u'x');
  line[150000] = u'θ';
  // Found is 1: the search that ends the pass without a match is not counted.
  const TReplaceCount n = ReplaceRescanning(line, u"θ", u"th", 101, false);
  EXPECT_EQ(n.Found, 1u);
  EXPECT_EQ(line.size(), 200001u);
  EXPECT_EQ(line.substr(149999, 4), u"xthx");
}

}  // namespace
}  // namespace zelt
