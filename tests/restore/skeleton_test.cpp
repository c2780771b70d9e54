#include "restore/skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "restore/greek_letters.h"
#include "restore/lexicon.h"

namespace zelt::restore {
namespace {

std::string Key(std::u16string_view greek) {
  std::string codes;
  EXPECT_TRUE(EncodeGreekWord(greek, codes));
  TSkeleton s;
  EXPECT_TRUE(GreekSkeleton(codes, s));
  return std::string(s.KeyText());
}

class TKeys final : public TKeySink {
 public:
  bool Key(const TSkeleton& s, std::uint64_t hash) override {
    EXPECT_EQ(hash, KeyHash(s.KeyText()));
    keys.insert(std::string(s.KeyText()));
    return true;
  }
  std::set<std::string> keys;
};

std::set<std::string> Expand(std::string_view latin, const TKeyPrefixes& prefixes = {}) {
  TKeys sink;
  ExpandGreeklish(latin, 100000, sink, prefixes);
  return sink.keys;
}

TEST(Skeleton, GreekKeysFoldWhatGreeklishCannotTell) {
  EXPECT_EQ(Key(u"ήθελα"), Key(u"ηθελα"));  // accents dropped
  EXPECT_EQ(Key(u"κείμενο"), Key(u"κιμενο"));
  EXPECT_EQ(Key(u"τοίχος"), Key(u"τείχος"));
  EXPECT_EQ(Key(u"πόλη"), Key(u"πώλη"));
  EXPECT_EQ(Key(u"παιδί"), Key(u"πεδί"));
  EXPECT_EQ(Key(u"άλλος"), Key(u"άλος"));  // doubled letters collapsed
  EXPECT_EQ(Key(u"άγγελος"), Key(u"άγκελος"));
  EXPECT_EQ(Key(u"πέντε"), Key(u"πέδε"));
  EXPECT_EQ(Key(u"ΘΆΛΑΣΣΑ"), Key(u"θάλασσα"));
  // A tonos on the first vowel or a dialytika on the second splits a digraph.
  EXPECT_NE(Key(u"τσάι"), Key(u"τσαι"));
  EXPECT_NE(Key(u"προϊόν"), Key(u"προιόν"));
  EXPECT_NE(Key(u"μπάλα"), Key(u"βάλα"));
}

TEST(Skeleton, GreekKeyRefusesWhatIsNotAGreekWord) {
  TSkeleton s;
  EXPECT_FALSE(GreekSkeleton("", s));
  EXPECT_FALSE(GreekSkeleton("abc", s));
  EXPECT_FALSE(GreekSkeleton(std::string(kMaxKeyLength + 1, '\xE1'), s));  // α × 41
}

TEST(Skeleton, EveryConventionReachesTheKeyOfItsGreekWord) {
  struct Case {
    std::u16string_view Greek;
    std::string_view Latin;
  };
  const Case cases[] = {
      // phonetic
      {u"θέλω", "thelo"},
      {u"ήθελα", "ithela"},
      {u"ευχαριστώ", "efxaristo"},
      {u"ευχαριστώ", "eyxaristw"},
      {u"αύριο", "avrio"},
      {u"αύριο", "aurio"},
      {u"παιδί", "paidi"},
      {u"παιδί", "pedi"},
      {u"μπορώ", "mporo"},
      {u"μπορώ", "boro"},
      {u"ντροπή", "ntroph"},
      {u"ντροπή", "dropi"},
      {u"άγγελος", "aggelos"},
      {u"άγγελος", "angelos"},
      {u"εκκλησία", "ekklisia"},
      {u"εκκλησία", "eklisia"},
      {u"ξέρω", "ksero"},
      {u"ψάχνω", "psaxno"},
      {u"χθες", "chthes"},
      {u"όχι", "ohi"},
      {u"τσάι", "tsai"},
      {u"ουρανός", "ouranos"},
      {u"ουρανός", "uranos"},
      {u"συγχαρητήρια", "sinharitiria"},
      // visual
      {u"θέλω", "8elw"},
      {u"ξέρω", "3erw"},
      {u"ψάχνω", "4axnw"},
      // keyboard position
      {u"θέλω", "uelv"},
      {u"ξέρω", "jerv"},
      {u"ψάχνω", "caxnv"},
  };
  // The lexicon of these words, its forms of one key side by side.
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const Case& c : cases) {
    std::string codes;
    EncodeGreekWord(c.Greek, codes);
    keyed.emplace_back(Key(c.Greek), codes + '\n');
  }
  std::sort(keyed.begin(), keyed.end());
  keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
  std::string forms;
  for (const auto& [key, form] : keyed) forms += form;
  const auto index = TLexicon::MakeIndex(forms, nullptr);
  ASSERT_TRUE(index);
  const TKeyPrefixes prefixes(index->KeyPrefixes);

  for (const Case& c : cases) {
    EXPECT_TRUE(Expand(c.Latin).count(Key(c.Greek))) << c.Latin;
    // Leaving the ways that begin no key of the lexicon never loses one that does.
    EXPECT_TRUE(Expand(c.Latin, prefixes).count(Key(c.Greek))) << c.Latin;
  }
  EXPECT_FALSE(Expand("pelo").count(Key(u"θέλω")));
  EXPECT_FALSE(Expand("kalo").count(Key(u"καλός")));
  // Ways that begin no key are left early: of the 3^8 of "uuuuuuuu" (ου, υ
  // or θ each), few are followed to the end.
  EXPECT_EQ(Expand("uuuuuuuu").size(), 6561u);
  EXPECT_LT(Expand("uuuuuuuu", prefixes).size(), 100u);
  // A key that only begins others ("the" of θέλω) is no key to look up.
  std::string thelo;
  EncodeGreekWord(u"θέλω", thelo);
  const auto one = TLexicon::MakeIndex(thelo + '\n', nullptr);
  ASSERT_TRUE(one);
  EXPECT_EQ(Expand("thelo", TKeyPrefixes(one->KeyPrefixes)), std::set{Key(u"θέλω")});
  EXPECT_TRUE(Expand("the").count(Key(u"θε")));
  EXPECT_FALSE(Expand("the", TKeyPrefixes(one->KeyPrefixes)).count(Key(u"θε")));
}

TEST(Skeleton, ExpansionStopsAtTheLimit) {
  TKeys sink;
  EXPECT_EQ(ExpandGreeklish("uuuuuuuu", 5, sink), 5u);
  EXPECT_EQ(sink.keys.size(), 5u);
  EXPECT_EQ(ExpandGreeklish("", 5, sink), 0u);
  EXPECT_EQ(ExpandGreeklish("a-b", 5, sink), 0u);
}

TEST(Skeleton, SegmentNamesRoundTrip) {
  EXPECT_EQ(GreekSegmentName(0), u"α");
  EXPECT_EQ(GreekSegmentName(kGreekSegmentCount - 1), u"ψψ");
  for (int l = 0; l < kLatinSegmentCount; ++l) EXPECT_EQ(LatinSegmentId(LatinSegmentName(l)), l);
  EXPECT_EQ(LatinSegmentId("abc"), -1);
  EXPECT_EQ(LatinSegmentId("A"), -1);
}

}  // namespace
}  // namespace zelt::restore
