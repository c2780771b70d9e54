// The example scheme file shipped in data/: each scheme converts as its comments promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>

#include "../engine/mode_converter.h"
#include "engine/char_tables.h"
#include "engine/converter.h"
#include "engine/cp1253.h"
#include "engine/utf8.h"
#include "schemes/load_schemes.h"

namespace zelt {
namespace {

// The tests read the real scheme file in the source tree, not a copy, so any edit to its titles,
// pairs or letters has to be matched by the expectations below. The path is built from
// ZELT_SOURCE_DIR, not from the folder the test is started in.
const std::filesystem::path kShipped = std::filesystem::path(ZELT_SOURCE_DIR) / "data" / "ZELT.INI";

// A slot with an empty Source counts as unused, so the result is the number of pairs filled in,
// not the size of the table.
int UsedPairs(const TMultiPairs& pairs) {
  return static_cast<int>(std::count_if(pairs.begin(), pairs.end(),
                                        [](const TMultiPair& p) { return !p.Source.empty(); }));
}

// A real word or sentence and its conversion, written by hand.
struct TWordCase {
  // Chosen per case, so one table can hold both directions; ExpectWords also reads its Direction
  // to label a failure.
  test::TMode mode;
  std::u16string in;
  // Compared exactly, case and accents included. Cases towards Greek expect no accents, because
  // Greeklish input carries none: "Athina" gives "Αθινα".
  std::u16string out;
};

// Holds the schemes loaded from the shipped file. The word tests pass a table of cases to
// ExpectWords, which sends each one through Convert and compares the result, while the other two
// tests look at the loaded data itself.
class ShippedSchemes : public ::testing::Test {
 protected:
  // Runs before each test on a fresh fixture, so every test parses the file anew and shares
  // nothing with the others. The load result is only stored here; AllThreeAreListedWithEveryPair
  // checks it.
  void SetUp() override { list_ = LoadSchemesFromFile(kShipped, schemes_); }

  // Converts `line` with scheme `index` (0-based) as the window's buttons do.
  std::u16string Convert(int index, test::TMode mode, std::u16string line) const {
    // ConvertLine changes the string in place. The parameter is taken by value, so the input in
    // the case table stays intact for the failure message.
    test::ConverterFor(mode, schemes_[index], false).ConvertLine(line);
    return line;
  }

  // The index is 0-based, but failures print index + 1, so index 0 is reported as scheme 1, in
  // line with the names of the tests.
  void ExpectWords(int index, std::span<const TWordCase> cases) const {
    for (const TWordCase& c : cases) {
      // Both sides become UTF-8 so that a mismatch prints as readable Greek or Latin text. EXPECT
      // rather than ASSERT lets the remaining cases run after a failure.
      EXPECT_EQ(EncodeUtf8(Convert(index, c.mode, c.in)), EncodeUtf8(c.out))
          << "scheme " << index + 1
          << (c.mode.Direction == TDirection::ToGreek ? " to Greek: " : " to Greeklish: ")
          << EncodeUtf8(c.in);
    }
  }

  // What the loader reported about the file: whether it opened, how many schemes it found and
  // their titles.
  TSchemeList list_;
  // The conversion tables themselves, filled by the loader through its second argument and indexed
  // in the order of the titles.
  TSchemes schemes_;
};

TEST_F(ShippedSchemes, AllThreeAreListedWithEveryPair) {
  EXPECT_TRUE(list_.Opened);
  EXPECT_EQ(list_.SchemeCount, 3);
  // The order matters as well as the text: the word tests pick their scheme by position, 0, 1 or
  // 2.
  EXPECT_EQ(list_.Titles,
            (std::vector<std::u16string>{u"Greeklish: th ch ps ks", u"ELOT 743 transliteration",
                                         u"Visual Greeklish: 8 3 4 w"}));
  // A list cut at its 255th character would lose its last pairs.
  const int pairs[3][2] = {{32, 17}, {32, 18}, {0, 15}};
  // Row i holds the pair counts of scheme i, first to Greeklish, then to Greek. The last row, {0,
  // 15}, means the third scheme writes Greeklish without any multi-letter pairs but still reads 15
  // of them, such as the "Th" of "Thelw".
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(UsedPairs(schemes_[i].MultiToGreeklish), pairs[i][0]) << i;
    EXPECT_EQ(UsedPairs(schemes_[i].MultiToGreek), pairs[i][1]) << i;
  }
}

// The way back is not an inverse: "Γιώργος" becomes "Giorgos", which returns as "Γιοργος", with
// the accent and the omega lost. Reading also accepts spellings this scheme never writes in these
// cases, such as "w" for ω and "x" for χ.
TEST_F(ShippedSchemes, FirstSchemeWritesGreeklishBySound) {
  // The υ of αυ and ευ depends on the next letter: "αύριο" gives "avrio" and "Αυγή" gives "Avgi",
  // but "αυτοκίνητο" gives "aftokinito". Capitals need their own cases, as in "ΕΥΡΩΠΗ" to
  // "EVROPI". A final s must come back as ς, yet as Σ in "OURANOS".
  const TWordCase cases[] = {
      {test::cmSchemeToGreeklish, u"Γιώργος", u"Giorgos"},
      {test::cmSchemeToGreeklish, u"Αθήνα", u"Athina"},
      {test::cmSchemeToGreeklish, u"Θεσσαλονίκη", u"Thessaloniki"},
      {test::cmSchemeToGreeklish, u"αύριο", u"avrio"},
      {test::cmSchemeToGreeklish, u"Ευρώπη", u"Evropi"},
      {test::cmSchemeToGreeklish, u"ΕΥΡΩΠΗ", u"EVROPI"},
      {test::cmSchemeToGreeklish, u"Αυγή", u"Avgi"},
      {test::cmSchemeToGreeklish, u"ευχαριστώ", u"efcharisto"},
      {test::cmSchemeToGreeklish, u"Ευχή", u"Efchi"},
      {test::cmSchemeToGreeklish, u"αυτοκίνητο", u"aftokinito"},
      {test::cmSchemeToGreeklish, u"Αυτός", u"Aftos"},
      {test::cmSchemeToGreeklish, u"εύκολα", u"efkola"},
      {test::cmSchemeToGreeklish, u"ευτυχία", u"eftichia"},
      {test::cmSchemeToGreeklish, u"ευθύνη", u"efthini"},
      {test::cmSchemeToGreeklish, u"αύξηση", u"afksisi"},
      {test::cmSchemeToGreeklish, u"ψυχή", u"psichi"},
      {test::cmSchemeToGreeklish, u"Ψαράς", u"Psaras"},
      {test::cmSchemeToGreeklish, u"ξέρω", u"ksero"},
      {test::cmSchemeToGreeklish, u"Ξάνθη", u"Ksanthi"},
      {test::cmSchemeToGreeklish, u"Χαλκιδική", u"Chalkidiki"},
      {test::cmSchemeToGreeklish, u"ουρανός", u"ouranos"},
      {test::cmSchemeToGreeklish, u"Ουρανία", u"Ourania"},
      {test::cmSchemeToGreeklish, u"ΟΥΡΑΝΟΣ", u"OURANOS"},
      {test::cmSchemeToGreeklish, u"βιβλίο", u"vivlio"},
      {test::cmSchemeToGreeklish, u"μπαμπάς", u"mpampas"},
      {test::cmSchemeToGreeklish, u"υγεία", u"igeia"},
      {test::cmSchemeToGreeklish, u"προϋπόθεση", u"proipothesi"},
      {test::cmSchemeToGreeklish, u"Η θάλασσα της Χαλκιδικής είναι ψυχρή και ξεκάθαρη.",
       u"I thalassa tis Chalkidikis einai psichri kai ksekathari."},
      {test::cmSchemeToGreek, u"Giorgos", u"Γιοργος"},
      {test::cmSchemeToGreek, u"Athina", u"Αθινα"},
      {test::cmSchemeToGreek, u"avrio", u"αβριο"},
      {test::cmSchemeToGreek, u"vivlio", u"βιβλιο"},
      {test::cmSchemeToGreek, u"nero kai psomi", u"νερο και ψομι"},
      {test::cmSchemeToGreek, u"ksero", u"ξερο"},
      {test::cmSchemeToGreek, u"Ksanthi", u"Ξανθι"},
      {test::cmSchemeToGreek, u"Thanos", u"Θανος"},
      {test::cmSchemeToGreek, u"THANOS", u"ΘΑΝΟΣ"},
      {test::cmSchemeToGreek, u"CHARTIA", u"ΧΑΡΤΙΑ"},
      {test::cmSchemeToGreek, u"psachnei", u"ψαχνει"},
      {test::cmSchemeToGreek, u"ouranos", u"ουρανος"},
      {test::cmSchemeToGreek, u"Ouranos", u"Ουρανος"},
      {test::cmSchemeToGreek, u"OURANOS", u"ΟΥΡΑΝΟΣ"},
      {test::cmSchemeToGreek, u"bira", u"μπιρα"},
      {test::cmSchemeToGreek, u"Bravo", u"Μπραβο"},
      {test::cmSchemeToGreek, u"kalhmera", u"καλημερα"},
      {test::cmSchemeToGreek, u"xronia polla", u"χρονια πολλα"},
      {test::cmSchemeToGreek, u"kalws", u"καλως"},
      {test::cmSchemeToGreek, u"ugeia", u"υγεια"},
      {test::cmSchemeToGreek, u"yperoxo", u"υπεροχο"},
      {test::cmSchemeToGreek, u"O Thanos ksereis oti psaxnei ta CHARTIA.",
       u"Ο Θανος ξερεις οτι ψαχνει τα ΧΑΡΤΙΑ."},
  };
  ExpectWords(0, cases);
}

// Differs from the first scheme in keeping υ as y ("υγεία" to "ygeia", not "igeia") and ξ as x
// ("ξένος" to "xenos").
TEST_F(ShippedSchemes, SecondSchemeTransliterates) {
  // γ turns into n before γ, ξ and χ, and the way back must restore it: "άγγελος" gives "angelos",
  // which returns as "αγγελος", and "sfinx" returns as "σφιγξ". Letters without a Greek
  // counterpart here pass through, so "hobby" keeps its h and both b's while o and y are
  // converted.
  const TWordCase cases[] = {
      {test::cmSchemeToGreeklish, u"Αθήνα", u"Athina"},
      {test::cmSchemeToGreeklish, u"Θεσσαλονίκη", u"Thessaloniki"},
      {test::cmSchemeToGreeklish, u"Γιώργος", u"Giorgos"},
      {test::cmSchemeToGreeklish, u"αύριο", u"avrio"},
      {test::cmSchemeToGreeklish, u"Ευρώπη", u"Evropi"},
      {test::cmSchemeToGreeklish, u"ευχαριστώ", u"efcharisto"},
      {test::cmSchemeToGreeklish, u"αυτοκίνητο", u"aftokinito"},
      {test::cmSchemeToGreeklish, u"ευθύνη", u"efthyni"},
      {test::cmSchemeToGreeklish, u"άγγελος", u"angelos"},
      {test::cmSchemeToGreeklish, u"ΑΓΓΕΛΟΣ", u"ANGELOS"},
      {test::cmSchemeToGreeklish, u"σφίγξ", u"sfinx"},
      {test::cmSchemeToGreeklish, u"σύγχρονος", u"synchronos"},
      {test::cmSchemeToGreeklish, u"ψωμί", u"psomi"},
      {test::cmSchemeToGreeklish, u"ξένος", u"xenos"},
      {test::cmSchemeToGreeklish, u"Χανιά", u"Chania"},
      {test::cmSchemeToGreeklish, u"μπαμπάς", u"mpampas"},
      {test::cmSchemeToGreeklish, u"ντομάτα", u"ntomata"},
      {test::cmSchemeToGreeklish, u"υγεία", u"ygeia"},
      {test::cmSchemeToGreeklish, u"ουρανός", u"ouranos"},
      {test::cmSchemeToGreeklish, u"ΟΥΡΑΝΟΣ", u"OURANOS"},
      {test::cmSchemeToGreeklish,
       u"Αυτός ο άγγελος ευχαρίστησε τη Θεσσαλονίκη για το ψωμί και το τυρί του χωριού.",
       u"Aftos o angelos efcharistise ti Thessaloniki gia to psomi kai to tyri tou choriou."},
      {test::cmSchemeToGreeklish, u"σύγχρονος ευτυχία, Ευρώπη", u"synchronos eftychia, Evropi"},
      {test::cmSchemeToGreek, u"Athina", u"Αθινα"},
      {test::cmSchemeToGreek, u"Thessaloniki", u"Θεσσαλονικι"},
      {test::cmSchemeToGreek, u"angelos", u"αγγελος"},
      {test::cmSchemeToGreek, u"ANGELOS", u"ΑΓΓΕΛΟΣ"},
      {test::cmSchemeToGreek, u"synchronos", u"συγχρονος"},
      {test::cmSchemeToGreek, u"sfinx", u"σφιγξ"},
      {test::cmSchemeToGreek, u"xenos", u"ξενος"},
      {test::cmSchemeToGreek, u"psomi", u"ψομι"},
      {test::cmSchemeToGreek, u"Chania", u"Χανια"},
      {test::cmSchemeToGreek, u"ygeia", u"υγεια"},
      {test::cmSchemeToGreek, u"vivlio", u"βιβλιο"},
      {test::cmSchemeToGreek, u"ouranos", u"ουρανος"},
      {test::cmSchemeToGreek, u"hobby", u"hοbbυ"},
      {test::cmSchemeToGreek, u"O angelos tou Thanasi psachnei sto chorio.",
       u"Ο αγγελος του Θανασι ψαχνει στο χοριο."},
  };
  ExpectWords(1, cases);
}

// Digits have no case, so a capital written as one comes back small: "ΨΩΜΙ" gives "4WMI", which
// returns as "ψΩΜΙ", and "Θέλω" gives "8elw", which returns as "θελω".
TEST_F(ShippedSchemes, ThirdSchemeWritesByLook) {
  // The letter pairs of the other schemes are accepted when reading, so "kserw" and "3erw" both
  // give "ξερω". Only the pair can carry a capital: "Thelw" gives "Θελω".
  const TWordCase cases[] = {
      {test::cmSchemeToGreeklish, u"Θέλω", u"8elw"},
      {test::cmSchemeToGreeklish, u"ξέρω", u"3erw"},
      {test::cmSchemeToGreeklish, u"ψάχνεις", u"4axneis"},
      {test::cmSchemeToGreeklish, u"ΨΩΜΙ", u"4WMI"},
      {test::cmSchemeToGreeklish, u"καλημέρα", u"kalhmera"},
      {test::cmSchemeToGreeklish, u"ευχαριστώ", u"euxaristw"},
      {test::cmSchemeToGreeklish, u"Υγεία", u"Ygeia"},
      {test::cmSchemeToGreeklish, u"βιβλίο", u"biblio"},
      {test::cmSchemeToGreeklish, u"Ωραία", u"Wraia"},
      {test::cmSchemeToGreeklish, u"Χαλκιδική", u"Xalkidikh"},
      {test::cmSchemeToGreeklish, u"Θέλω να ξέρω τι ψάχνεις εδώ.", u"8elw na 3erw ti 4axneis edw."},
      {test::cmSchemeToGreek, u"8elw", u"θελω"},
      {test::cmSchemeToGreek, u"3erw", u"ξερω"},
      {test::cmSchemeToGreek, u"4axneis", u"ψαχνεις"},
      {test::cmSchemeToGreek, u"4WMI", u"ψΩΜΙ"},
      {test::cmSchemeToGreek, u"kalhmera", u"καλημερα"},
      {test::cmSchemeToGreek, u"euxaristw", u"ευχαριστω"},
      {test::cmSchemeToGreek, u"Thelw", u"Θελω"},
      {test::cmSchemeToGreek, u"kserw", u"ξερω"},
      {test::cmSchemeToGreek, u"psomi", u"ψομι"},
      {test::cmSchemeToGreek, u"biblio", u"βιβλιο"},
      {test::cmSchemeToGreek, u"xwrio", u"χωριο"},
      {test::cmSchemeToGreek, u"Thelw na 3erw ti 4axneis sto xwrio.",
       u"Θελω να ξερω τι ψαχνεις στο χωριο."},
  };
  ExpectWords(2, cases);
}

// Rebuilds the file in memory in another encoding and with other line ends, then expects the
// parser to give the same titles and tables as the load in SetUp.
TEST_F(ShippedSchemes, ReadAlikeInWindows1253WithCrLf) {
  // Binary mode keeps the platform from translating line ends, so the bytes arrive as stored and
  // the loop below alone decides where a CR goes.
  std::ifstream in(kShipped, std::ios::binary);
  // The braces matter: with parentheses this line could be parsed as the declaration of a
  // function.
  const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<std::u16string> text = DecodeUtf8(utf8);
  // ASSERT stops the test here, since an empty optional must not be dereferenced in the next step.
  ASSERT_TRUE(text);
  std::string cp1253;
  // std::nullopt is the success result. Stopping on anything else keeps a text that failed to
  // encode from reaching the parser.
  ASSERT_EQ(EncodeCp1253(*text, cp1253), std::nullopt);
  std::string crLf;
  // Each LF becomes CR LF, so "a\nb" grows from 3 to 4 bytes. This relies on the file having bare
  // LF ends; an existing CR would be doubled. Working byte by byte is correct because Windows-1253
  // uses one byte per character.
  for (const char c : cp1253) c == '\n' ? crLf += "\r\n" : crLf += c;
  // A separate object, so the comparison below is between two independent parses.
  TSchemes schemes;
  EXPECT_EQ(ParseSchemes(crLf, schemes).Titles, list_.Titles);
  // Must follow the ParseSchemes call above, which fills schemes. Comparing the whole object
  // covers the tables, where the titles alone would miss a changed pair.
  EXPECT_EQ(schemes, schemes_);
}

}  // namespace
}  // namespace zelt
