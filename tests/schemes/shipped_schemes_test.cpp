// The example scheme file shipped in data/: each scheme converts as its comments promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>

#include "engine/char_tables.h"
#include "engine/convert.h"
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

// A real word or sentence and its conversion, written by hand.
struct TWordCase {
  int mode;
  std::u16string in;
  std::u16string out;
};

class ShippedSchemes : public ::testing::Test {
 protected:
  void SetUp() override { list_ = LoadSchemesFromFile(kShipped, schemes_); }

  // Converts `line` with scheme `index` (0-based) as the window's buttons do.
  std::u16string Convert(int index, int mode, std::u16string line) const {
    const TConvScheme& scheme = schemes_[index];
    TCharTables tables;
    tables.SchemeToGreeklish = BuildSchemeToGreeklish(scheme.GreekLetters);
    tables.SchemeToGreek = BuildSchemeToGreek(scheme.LatinLetters);
    ConvertLine(line, mode, {tables, &scheme, false});
    return line;
  }

  void ExpectWords(int index, std::span<const TWordCase> cases) const {
    for (const TWordCase& c : cases) {
      EXPECT_EQ(EncodeUtf8(Convert(index, c.mode, c.in)), EncodeUtf8(c.out))
          << "scheme " << index + 1
          << (c.mode == cmSchemeToGreek ? " to Greek: " : " to Greeklish: ") << EncodeUtf8(c.in);
    }
  }

  TSchemeList list_;
  TSchemes schemes_;
};

TEST_F(ShippedSchemes, AllThreeAreListedWithEveryPair) {
  EXPECT_TRUE(list_.opened);
  EXPECT_EQ(list_.SchemeCount, 3);
  EXPECT_EQ(list_.titles,
            (std::vector<std::u16string>{u"Greeklish: th ch ps ks", u"ELOT 743 transliteration",
                                         u"Visual Greeklish: 8 3 4 w"}));
  // A list cut at its 255th character would lose its last pairs.
  const int pairs[3][2] = {{32, 17}, {32, 18}, {0, 15}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(UsedPairs(schemes_[i].MultiToGreeklish), pairs[i][0]) << i;
    EXPECT_EQ(UsedPairs(schemes_[i].MultiToGreek), pairs[i][1]) << i;
  }
}

TEST_F(ShippedSchemes, FirstSchemeWritesGreeklishBySound) {
  const TWordCase cases[] = {
      {cmSchemeToGreeklish, u"Γιώργος", u"Giorgos"},
      {cmSchemeToGreeklish, u"Αθήνα", u"Athina"},
      {cmSchemeToGreeklish, u"Θεσσαλονίκη", u"Thessaloniki"},
      {cmSchemeToGreeklish, u"αύριο", u"avrio"},
      {cmSchemeToGreeklish, u"Ευρώπη", u"Evropi"},
      {cmSchemeToGreeklish, u"ΕΥΡΩΠΗ", u"EVROPI"},
      {cmSchemeToGreeklish, u"Αυγή", u"Avgi"},
      {cmSchemeToGreeklish, u"ευχαριστώ", u"efcharisto"},
      {cmSchemeToGreeklish, u"Ευχή", u"Efchi"},
      {cmSchemeToGreeklish, u"αυτοκίνητο", u"aftokinito"},
      {cmSchemeToGreeklish, u"Αυτός", u"Aftos"},
      {cmSchemeToGreeklish, u"εύκολα", u"efkola"},
      {cmSchemeToGreeklish, u"ευτυχία", u"eftichia"},
      {cmSchemeToGreeklish, u"ευθύνη", u"efthini"},
      {cmSchemeToGreeklish, u"αύξηση", u"afksisi"},
      {cmSchemeToGreeklish, u"ψυχή", u"psichi"},
      {cmSchemeToGreeklish, u"Ψαράς", u"Psaras"},
      {cmSchemeToGreeklish, u"ξέρω", u"ksero"},
      {cmSchemeToGreeklish, u"Ξάνθη", u"Ksanthi"},
      {cmSchemeToGreeklish, u"Χαλκιδική", u"Chalkidiki"},
      {cmSchemeToGreeklish, u"ουρανός", u"ouranos"},
      {cmSchemeToGreeklish, u"Ουρανία", u"Ourania"},
      {cmSchemeToGreeklish, u"ΟΥΡΑΝΟΣ", u"OURANOS"},
      {cmSchemeToGreeklish, u"βιβλίο", u"vivlio"},
      {cmSchemeToGreeklish, u"μπαμπάς", u"mpampas"},
      {cmSchemeToGreeklish, u"υγεία", u"igeia"},
      {cmSchemeToGreeklish, u"προϋπόθεση", u"proipothesi"},
      {cmSchemeToGreeklish, u"Η θάλασσα της Χαλκιδικής είναι ψυχρή και ξεκάθαρη.",
       u"I thalassa tis Chalkidikis einai psichri kai ksekathari."},
      {cmSchemeToGreek, u"Giorgos", u"Γιοργος"},
      {cmSchemeToGreek, u"Athina", u"Αθινα"},
      {cmSchemeToGreek, u"avrio", u"αβριο"},
      {cmSchemeToGreek, u"vivlio", u"βιβλιο"},
      {cmSchemeToGreek, u"nero kai psomi", u"νερο και ψομι"},
      {cmSchemeToGreek, u"ksero", u"ξερο"},
      {cmSchemeToGreek, u"Ksanthi", u"Ξανθι"},
      {cmSchemeToGreek, u"Thanos", u"Θανος"},
      {cmSchemeToGreek, u"THANOS", u"ΘΑΝΟΣ"},
      {cmSchemeToGreek, u"CHARTIA", u"ΧΑΡΤΙΑ"},
      {cmSchemeToGreek, u"psachnei", u"ψαχνει"},
      {cmSchemeToGreek, u"ouranos", u"ουρανος"},
      {cmSchemeToGreek, u"Ouranos", u"Ουρανος"},
      {cmSchemeToGreek, u"OURANOS", u"ΟΥΡΑΝΟΣ"},
      {cmSchemeToGreek, u"bira", u"μπιρα"},
      {cmSchemeToGreek, u"Bravo", u"Μπραβο"},
      {cmSchemeToGreek, u"kalhmera", u"καλημερα"},
      {cmSchemeToGreek, u"xronia polla", u"χρονια πολλα"},
      {cmSchemeToGreek, u"kalws", u"καλως"},
      {cmSchemeToGreek, u"ugeia", u"υγεια"},
      {cmSchemeToGreek, u"yperoxo", u"υπεροχο"},
      {cmSchemeToGreek, u"O Thanos ksereis oti psaxnei ta CHARTIA.",
       u"Ο Θανος ξερεις οτι ψαχνει τα ΧΑΡΤΙΑ."},
  };
  ExpectWords(0, cases);
}

TEST_F(ShippedSchemes, SecondSchemeTransliterates) {
  const TWordCase cases[] = {
      {cmSchemeToGreeklish, u"Αθήνα", u"Athina"},
      {cmSchemeToGreeklish, u"Θεσσαλονίκη", u"Thessaloniki"},
      {cmSchemeToGreeklish, u"Γιώργος", u"Giorgos"},
      {cmSchemeToGreeklish, u"αύριο", u"avrio"},
      {cmSchemeToGreeklish, u"Ευρώπη", u"Evropi"},
      {cmSchemeToGreeklish, u"ευχαριστώ", u"efcharisto"},
      {cmSchemeToGreeklish, u"αυτοκίνητο", u"aftokinito"},
      {cmSchemeToGreeklish, u"ευθύνη", u"efthyni"},
      {cmSchemeToGreeklish, u"άγγελος", u"angelos"},
      {cmSchemeToGreeklish, u"ΑΓΓΕΛΟΣ", u"ANGELOS"},
      {cmSchemeToGreeklish, u"σφίγξ", u"sfinx"},
      {cmSchemeToGreeklish, u"σύγχρονος", u"synchronos"},
      {cmSchemeToGreeklish, u"ψωμί", u"psomi"},
      {cmSchemeToGreeklish, u"ξένος", u"xenos"},
      {cmSchemeToGreeklish, u"Χανιά", u"Chania"},
      {cmSchemeToGreeklish, u"μπαμπάς", u"mpampas"},
      {cmSchemeToGreeklish, u"ντομάτα", u"ntomata"},
      {cmSchemeToGreeklish, u"υγεία", u"ygeia"},
      {cmSchemeToGreeklish, u"ουρανός", u"ouranos"},
      {cmSchemeToGreeklish, u"ΟΥΡΑΝΟΣ", u"OURANOS"},
      {cmSchemeToGreeklish,
       u"Αυτός ο άγγελος ευχαρίστησε τη Θεσσαλονίκη για το ψωμί και το τυρί του χωριού.",
       u"Aftos o angelos efcharistise ti Thessaloniki gia to psomi kai to tyri tou choriou."},
      {cmSchemeToGreeklish, u"σύγχρονος ευτυχία, Ευρώπη", u"synchronos eftychia, Evropi"},
      {cmSchemeToGreek, u"Athina", u"Αθινα"},
      {cmSchemeToGreek, u"Thessaloniki", u"Θεσσαλονικι"},
      {cmSchemeToGreek, u"angelos", u"αγγελος"},
      {cmSchemeToGreek, u"ANGELOS", u"ΑΓΓΕΛΟΣ"},
      {cmSchemeToGreek, u"synchronos", u"συγχρονος"},
      {cmSchemeToGreek, u"sfinx", u"σφιγξ"},
      {cmSchemeToGreek, u"xenos", u"ξενος"},
      {cmSchemeToGreek, u"psomi", u"ψομι"},
      {cmSchemeToGreek, u"Chania", u"Χανια"},
      {cmSchemeToGreek, u"ygeia", u"υγεια"},
      {cmSchemeToGreek, u"vivlio", u"βιβλιο"},
      {cmSchemeToGreek, u"ouranos", u"ουρανος"},
      {cmSchemeToGreek, u"hobby", u"hοbbυ"},
      {cmSchemeToGreek, u"O angelos tou Thanasi psachnei sto chorio.",
       u"Ο αγγελος του Θανασι ψαχνει στο χοριο."},
  };
  ExpectWords(1, cases);
}

TEST_F(ShippedSchemes, ThirdSchemeWritesByLook) {
  const TWordCase cases[] = {
      {cmSchemeToGreeklish, u"Θέλω", u"8elw"},
      {cmSchemeToGreeklish, u"ξέρω", u"3erw"},
      {cmSchemeToGreeklish, u"ψάχνεις", u"4axneis"},
      {cmSchemeToGreeklish, u"ΨΩΜΙ", u"4WMI"},
      {cmSchemeToGreeklish, u"καλημέρα", u"kalhmera"},
      {cmSchemeToGreeklish, u"ευχαριστώ", u"euxaristw"},
      {cmSchemeToGreeklish, u"Υγεία", u"Ygeia"},
      {cmSchemeToGreeklish, u"βιβλίο", u"biblio"},
      {cmSchemeToGreeklish, u"Ωραία", u"Wraia"},
      {cmSchemeToGreeklish, u"Χαλκιδική", u"Xalkidikh"},
      {cmSchemeToGreeklish, u"Θέλω να ξέρω τι ψάχνεις εδώ.", u"8elw na 3erw ti 4axneis edw."},
      {cmSchemeToGreek, u"8elw", u"θελω"},
      {cmSchemeToGreek, u"3erw", u"ξερω"},
      {cmSchemeToGreek, u"4axneis", u"ψαχνεις"},
      {cmSchemeToGreek, u"4WMI", u"ψΩΜΙ"},
      {cmSchemeToGreek, u"kalhmera", u"καλημερα"},
      {cmSchemeToGreek, u"euxaristw", u"ευχαριστω"},
      {cmSchemeToGreek, u"Thelw", u"Θελω"},
      {cmSchemeToGreek, u"kserw", u"ξερω"},
      {cmSchemeToGreek, u"psomi", u"ψομι"},
      {cmSchemeToGreek, u"biblio", u"βιβλιο"},
      {cmSchemeToGreek, u"xwrio", u"χωριο"},
      {cmSchemeToGreek, u"Thelw na 3erw ti 4axneis sto xwrio.",
       u"Θελω να ξερω τι ψαχνεις στο χωριο."},
  };
  ExpectWords(2, cases);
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
  EXPECT_EQ(ParseSchemes(crLf, schemes).titles, list_.titles);
  EXPECT_EQ(schemes, schemes_);
}

}  // namespace
}  // namespace zelt
