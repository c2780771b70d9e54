#include "engine/find_replace.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelt {
namespace {

TEST(ReplaceAll, Lines) {
  struct Case {
    const char* name;
    std::u16string find;
    std::u16string replace;
    std::vector<std::u16string> in;
    std::vector<std::u16string> out;
  };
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

TEST(ReplaceAll, RunawayReplacementStopsAndNamesTheLine) {
  std::vector<std::u16string> lines = {u"ab", u"aaaaaaaaaaaaaaaaaaaaaaaaab", u"aab"};
  const TReplaceAllResult r = ReplaceAll(lines, u"ab", u"bbaa");
  EXPECT_EQ(r.UnfinishedLine, 1u);
  EXPECT_EQ(lines[0], u"bbaa");
  EXPECT_NE(lines[1].find(u"ab"), std::u16string::npos);
  EXPECT_LT(lines[1].size(), 26 + 2 * RunawayBound(26) + 1);
}

TEST(ReplaceAll, ManyOrdinaryReplacementsInOneLongLineFinish) {
  std::u16string line;
  for (int i = 0; i < 100000; ++i) line += u"σας ";
  std::vector<std::u16string> lines = {line};
  const TReplaceAllResult r = ReplaceAll(lines, u"σ", u"s");
  EXPECT_EQ(r.UnfinishedLine, std::nullopt);
  EXPECT_EQ(lines[0].find(u'σ'), std::u16string::npos);
  EXPECT_EQ(lines[0].size(), line.size());
}

}  // namespace
}  // namespace zelt
