// The example scheme file shipped in data/: each scheme converts as its comments promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "../engine/mode_converter.h"
#include "engine/char_tables.h"
#include "engine/converter.h"
#include "engine/cp1253.h"
#include "engine/utf8.h"
#include "schemes/load_schemes.h"

namespace zelt {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(ZELT_SOURCE_DIR) / "data" / "ZELT.INI";

int UsedPairs(const TMultiPairs& pairs) {
  return static_cast<int>(std::count_if(pairs.begin(), pairs.end(),
                                        [](const TMultiPair& p) { return !p.Source.empty(); }));
}

class ShippedSchemes : public ::testing::Test {
 protected:
  void SetUp() override { list_ = LoadSchemesFromFile(kShipped, schemes_); }

  // Converts `line` with scheme `index` (0-based) as the window's buttons do.
  std::u16string Convert(int index, int mode, std::u16string line) const {
    test::ConverterFor(mode, schemes_[index], false).ConvertLine(line);
    return line;
  }

  TSchemeList list_;
  TSchemes schemes_;
};

TEST_F(ShippedSchemes, AllThreeAreListedWithEveryPair) {
  EXPECT_TRUE(list_.Opened);
  EXPECT_EQ(list_.SchemeCount, 3);
  EXPECT_EQ(list_.Titles,
            (std::vector<std::u16string>{u"Greeklish: th ch ps ks", u"ELOT 743 transliteration",
                                         u"Visual Greeklish: 8 3 4 w"}));
  // A list cut at its 255th character would lose its last pairs.
  const int pairs[3][2] = {{8, 12}, {32, 18}, {0, 15}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(UsedPairs(schemes_[i].MultiToGreeklish), pairs[i][0]) << i;
    EXPECT_EQ(UsedPairs(schemes_[i].MultiToGreek), pairs[i][1]) << i;
  }
}

TEST_F(ShippedSchemes, FirstSchemeHasTheBuiltInLetters) {
  EXPECT_EQ(BuildSchemeToGreeklish(schemes_[0].GreekLetters), BuildDefaultToGreeklish());
  EXPECT_EQ(BuildSchemeToGreek(schemes_[0].LatinLetters), BuildDefaultToGreek());
}

TEST_F(ShippedSchemes, SampleSentences) {
  struct Case {
    int scheme;
    int mode;
    std::u16string in;
    std::u16string out;
  };
  const Case cases[] = {
      {0, test::cmSchemeToGreeklish, u"Η θάλασσα της Χαλκιδικής είναι ψυχρή και ξεκάθαρη.",
       u"H thalassa ths Chalkidikhs einai psychrh kai ksekatharh."},
      {0, test::cmSchemeToGreek, u"O Thanos ksereis oti psaxnei ta CHARTIA.",
       u"Ο Θανος ξερεις οτι ψαχνει τα ΧΑΡΤΙΑ."},
      {1, test::cmSchemeToGreeklish,
       u"Αυτός ο άγγελος ευχαρίστησε τη Θεσσαλονίκη για το ψωμί και το τυρί του χωριού.",
       u"Aftos o angelos efcharistise ti Thessaloniki gia to psomi kai to tyri tou choriou."},
      {1, test::cmSchemeToGreeklish, u"σύγχρονος ευτυχία, Ευρώπη", u"synchronos eftychia, Evropi"},
      {1, test::cmSchemeToGreek, u"O angelos tou Thanasi psachnei sto chorio.",
       u"Ο αγγελος του Θανασι ψαχνει στο χοριο."},
      {2, test::cmSchemeToGreeklish, u"Θέλω να ξέρω τι ψάχνεις εδώ.",
       u"8elw na 3erw ti 4axneis edw."},
      {2, test::cmSchemeToGreek, u"Thelw na 3erw ti 4axneis sto xwrio.",
       u"Θελω να ξερω τι ψαχνεις στο χωριο."},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.scheme, c.mode, c.in), c.out) << EncodeUtf8(c.in);
}

TEST_F(ShippedSchemes, ReadAlikeInWindows1253WithCrLf) {
  std::ifstream in(kShipped, std::ios::binary);
  const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<std::u16string> text = DecodeUtf8(utf8);
  ASSERT_TRUE(text);
  std::string cp1253;
  ASSERT_EQ(EncodeCp1253(*text, cp1253), std::nullopt);
  std::string crLf;
  for (const char c : cp1253) c == '\n' ? crLf += "\r\n" : crLf += c;
  TSchemes schemes;
  EXPECT_EQ(ParseSchemes(crLf, schemes).Titles, list_.Titles);
  EXPECT_EQ(schemes, schemes_);
}

}  // namespace
}  // namespace zelt
