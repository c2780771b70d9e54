/*
 * Checks ReplaceAll against hand-written results and against Reference, a slow but literal form of
 * the same rule. Each line is rewritten in place until the searched text is gone or RunawayBound
 * steps are used up, and the result names the first line left unfinished. Two inputs fall outside
 * the repeating rule and are tested by hand only: an empty search text, and a replacement that
 * contains the search text.
 */
#include "engine/find_replace.h"

#include <gtest/gtest.h>

#include "engine/utf8.h"

#include <limits>
#include <random>
#include <vector>

namespace zelt {
namespace {

// The rule as it reads: replace the first occurrence from the start of the
// line, again and again, at most `bound` times. Quadratic; for small inputs.
struct TReference {
  std::u16string line;
  bool unfinished = false;
};
// Needs a non-empty `find`, since an empty one is found at 0 every time. Without a real bound it
// also never ends when `replace` contains `find`.
TReference Reference(std::u16string s, std::u16string_view find, std::u16string_view replace,
                     std::size_t bound) {
  std::size_t steps = 0;
  // Each search starts at 0 again because a replacement can complete an occurrence to the left of
  // where it was made.
  for (std::size_t p = s.find(find); p != std::u16string::npos && steps < bound;
       p = s.find(find), ++steps)
    s.replace(p, find.size(), replace);
  // Searching once more, instead of comparing steps with the bound, counts a line as finished when
  // its last allowed step removed the last occurrence.
  return {s, s.find(find) != std::u16string::npos};
}

std::u16string Repeat(std::u16string_view s, std::size_t n) {
  std::u16string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ReplaceAll, Lines) {
  struct Case {
    const char* name;
    std::u16string find;
    std::u16string replace;
    std::vector<std::u16string> in;
    std::vector<std::u16string> out;
  };
  // With "ab" to "a", "abbb" shrinks to "abb", "ab" and "a", as each result is searched again. A
  // replacement holding the search text is applied in one pass that resumes after each match:
  // "aaa" with "aa" to "aab" becomes "aab" plus the remaining "a".
  const Case cases[] = {
      {"pairs", u"aa", u"b", {u"aaaa", u"aaa"}, {u"bb", u"ba"}},
      {"empty replacement deletes", u"ab", u"", {u"xabyab", u""}, {u"xy", u""}},
      {"rescans from the start", u"ab", u"a", {u"abbb"}, {u"a"}},
      {"replacement holding the text: once each", u"a", u"ab", {u"aXa"}, {u"abXab"}},
      {"holding the text, no overlaps", u"aa", u"aab", {u"aaa"}, {u"aaba"}},
      {"empty find does nothing", u"", u"x", {u"abc"}, {u"abc"}},
      {"case-sensitive", u"Α", u"A", {u"Αα"}, {u"Aα"}},
      {"matches never span lines", u"ab", u"X", {u"a", u"b"}, {u"a", u"b"}},
      {"no lines", u"a", u"b", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> lines = c.in;
    const TReplaceAllResult r = ReplaceAll(lines, c.find, c.replace);
    EXPECT_EQ(lines, c.out) << c.name;
    EXPECT_EQ(r.UnfinishedLine, std::nullopt) << c.name;
  }
}

TEST(ReplaceAll, RepeatsUntilNoneIsLeftAsTheRuleReads) {
  struct Case {
    const char* name;
    std::u16string find;
    std::u16string replace;
    std::u16string in;
    std::u16string out;  // written by hand
  };
  const std::u16string a50 = Repeat(u"a", 50);
  const std::u16string b50 = Repeat(u"b", 50);
  // In the first case each of 50 a's must pass each of 50 b's, so 50 * 50 = 2,500 swaps, well
  // under the bound of 100 * 100 + 1024. For "abc" to "c", "ababcc" becomes "abcc", where the new
  // match starts at 0 although the replacement was made at 2. The longer case runs "aab", "abba",
  // "bbaba", "bbbbaa".
  const Case cases[] = {
      {"equal length: a sort of 2,500 steps", u"ab", u"ba", a50 + b50, b50 + a50},
      {"equal length: a short sort", u"ab", u"ba", u"abab", u"bbaa"},
      {"equal length, three characters", u"aab", u"aba", u"aaaabbbb", u"abababab"},
      {"one character", u"a", u"b", u"aaXa", u"bbXb"},
      {"shorter: halves a run", u"aa", u"a", Repeat(u"a", 100), u"a"},
      {"shorter: deletes nested pairs", u"ab", u"", u"aaabbbab", u""},
      {"shorter: a new occurrence starts two characters back", u"abc", u"c", u"ababcc", u"cc"},
      {"shorter: surrogate pair to one unit", u"😀", u"x", u"😀a😀", u"xax"},
      {"longer, finishing", u"ab", u"bba", u"aab", u"bbbbaa"},
      {"no occurrence", u"ab", u"ba", u"bbaa", u"bbaa"},
      {"occurrence at the end", u"ab", u"c", u"xxab", u"xxc"},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> lines = {c.in};
    const TReplaceAllResult r = ReplaceAll(lines, c.find, c.replace);
    EXPECT_EQ(r.UnfinishedLine, std::nullopt) << c.name;
    EXPECT_EQ(lines[0], c.out) << c.name;
    // The reference can run without a bound here because every case in the table comes to an end.
    const std::size_t unbounded = std::numeric_limits<std::size_t>::max();
    EXPECT_EQ(lines[0], Reference(c.in, c.find, c.replace, unbounded).line) << c.name;
  }
}

TEST(ReplaceAll, AgreesWithTheRuleOnRandomInput) {
  std::mt19937 random(20240601);
  const auto text = [&](std::size_t maxLength) {
    std::u16string s(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), u'a');
    // Two letters, with "a" twice as likely as "b", make short search texts occur often and
    // overlap.
    for (char16_t& c : s) c = std::uniform_int_distribution<int>(0, 2)(random) == 0 ? u'b' : u'a';
    return s;
  };
  int runaways = 0;
  int equalLengthSteps = 0;  // lines an equal-length replacement changed
  for (int i = 0; i < 3000; ++i) {
    std::u16string find;
    while (find.empty()) find = text(3);
    // Lengths from 0 to 4 against a search text of 1 to 3 give shorter, equal and longer
    // replacements.
    const std::u16string replace = text(4);
    // Such a replacement is applied once per match, which the repeating reference does not model.
    if (replace.find(find) != std::u16string::npos) continue;
    const std::vector<std::u16string> in = {text(30), text(30)};
    std::vector<std::u16string> lines = in;
    const TReplaceAllResult r = ReplaceAll(lines, find, replace);
    std::optional<std::size_t> unfinished;
    for (std::size_t k = 0; k < in.size(); ++k) {
      // The bound comes from the line's length before any replacement. Both sides share
      // RunawayBound, so a wrong formula would not show here; the table of bounds below checks it.
      const TReference want =
          Reference(in[k], find, replace, RunawayBound(in[k].size(), find.size(), replace.size()));
      ASSERT_EQ(lines[k], want.line)
          << EncodeUtf8(find) << " -> " << EncodeUtf8(replace) << " in " << EncodeUtf8(in[k]);
      // Only the first unfinished line is kept, yet the lines after it are still compared in full,
      // so ReplaceAll must go on past a runaway.
      if (want.unfinished && !unfinished) unfinished = k;
      runaways += want.unfinished ? 1 : 0;
      equalLengthSteps += replace.size() == find.size() && want.line != in[k] ? 1 : 0;
    }
    ASSERT_EQ(r.UnfinishedLine, unfinished) << EncodeUtf8(find) << " -> " << EncodeUtf8(replace);
  }
  // The input reaches both kinds of bounded line.
  EXPECT_GT(runaways, 0);
  EXPECT_GT(equalLengthSteps, 0);
}

TEST(RunawayBound, DependsOnWhetherTheReplacementShortensTheLine) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  struct Case {
    std::size_t line, find, replace, bound;
  };
  // A shortening replacement must end by itself, so it has no limit. Equal length allows the line
  // length squared plus 1024, and growth only the length plus 1024: 100 gives 11,024 and 1,124.
  const Case cases[] = {
      {100, 2, 1, kNone},
      {100, 2, 0, kNone},
      {100, 2, 2, 100 * 100 + 1024},
      {0, 1, 1, 1024},
      {100, 2, 3, 100 + 1024},
      {100, 1, 9, 100 + 1024},
      {std::size_t{1} << 40, 1, 1, kNone},  // the square would overflow
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunawayBound(c.line, c.find, c.replace), c.bound)
        << c.line << " " << c.find << " " << c.replace;
}

TEST(ReplaceAll, RunawayReplacementStopsAndNamesTheLine) {
  // Moving a "b" left past an "a" doubles both, so the steps explode with the number of leading
  // a's: the first line needs one step, while the second exceeds its bound.
  std::vector<std::u16string> lines = {u"ab", u"aaaaaaaaaaaaaaaaaaaaaaaaab", u"aab"};
  const TReplaceAllResult r = ReplaceAll(lines, u"ab", u"bbaa");
  EXPECT_EQ(r.UnfinishedLine, 1u);
  EXPECT_EQ(lines[0], u"bbaa");
  EXPECT_NE(lines[1].find(u"ab"), std::u16string::npos);
  // The bound is 26 + 1024 = 1,050 steps and each adds two characters, so the line may reach 26 +
  // 2,100 = 2,126 at most.
  EXPECT_LT(lines[1].size(), 26 + 2 * RunawayBound(26, 2, 4) + 1);
}

TEST(ReplaceAll, ManyOrdinaryReplacementsInOneLongLineFinish) {
  std::u16string line;
  // Rescanning from the start for each of the 100,000 matches would read about 20 billion
  // characters, so this input needs a search that does not begin again each time.
  for (int i = 0; i < 100000; ++i) line += u"σας ";
  std::vector<std::u16string> lines = {line};
  const TReplaceAllResult r = ReplaceAll(lines, u"σ", u"s");
  EXPECT_EQ(r.UnfinishedLine, std::nullopt);
  EXPECT_EQ(lines[0].find(u'σ'), std::u16string::npos);
  EXPECT_EQ(lines[0].size(), line.size());
}

}  // namespace
}  // namespace zelt
