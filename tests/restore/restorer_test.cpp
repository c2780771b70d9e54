// The restorer on the committed model: sentences in each Greeklish convention
// with the Greek written out by hand.
#include "restore/restorer.h"

#include <gtest/gtest.h>

#include <fstream>

#include <span>
#include <sstream>
#include "engine/utf8.h"

namespace zelt {
namespace {

class RestorerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(ZELT_SOURCE_DIR "/data/restore/restore.model", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    restorer_ = new std::optional<TRestorer>(TRestorer::FromModel(bytes.str(), &error));
    ASSERT_TRUE(*restorer_) << error;
  }
  static void TearDownTestSuite() {
    delete restorer_;
    restorer_ = nullptr;
  }
  static const TRestorer& R() { return **restorer_; }

  static std::optional<TRestorer>* restorer_;
};

std::optional<TRestorer>* RestorerTest::restorer_ = nullptr;

struct TCase {
  std::u16string_view greeklish;
  std::u16string_view greek;
};

void ExpectRestored(const TRestorer& r, std::span<const TCase> cases, bool preserveHtml) {
  TRestoreScratch scratch;
  TRestoredLine out;
  for (const TCase& c : cases) {
    EXPECT_EQ(r.RestoreLine(c.greeklish, preserveHtml).text, c.greek) << EncodeUtf8(c.greeklish);
    r.RestoreLine(c.greeklish, preserveHtml, scratch, out);  // the cached path agrees
    EXPECT_EQ(out.text, c.greek) << EncodeUtf8(c.greeklish);
  }
}

TEST_F(RestorerTest, Phonetic) {
  const TCase cases[] = {
      {u"kalimera se olous", u"καλημέρα σε όλους"},
      {u"tha ithela na rwthsw an mporoun na symmetexoun",
       u"θα ήθελα να ρωτήσω αν μπορούν να συμμετέχουν"},
      {u"thelo na pame sto spiti", u"θέλω να πάμε στο σπίτι"},
      {u"einai kalos anthropos", u"είναι καλός άνθρωπος"},
      {u"h mhtera mou einai giatros", u"η μητέρα μου είναι γιατρός"},
      {u"to paidi paizei me th mpala", u"το παιδί παίζει με τη μπάλα"},
      {u"eyxaristw poly, ta leme avrio", u"ευχαριστώ πολύ, τα λέμε αύριο"},
      {u"perimenw to leoforeio", u"περιμένω το λεωφορείο"},
      // Word pairs choose between forms that differ only in the accent.
      {u"pote tha erueis;", u"πότε θα έρθεις;"},
      {u"den erxetai pote", u"δεν έρχεται ποτέ"},
  };
  ExpectRestored(R(), cases, false);
}

TEST_F(RestorerTest, VisualAndKeyboardConventions) {
  const TCase cases[] = {
      {u"den 3erw ti na kanw", u"δεν ξέρω τι να κάνω"},
      {u"8elw na se dw", u"θέλω να σε δω"},
      {u"4axnw to kleidi mou", u"ψάχνω το κλειδί μου"},
      {u"uelv na fygv", u"θέλω να φύγω"},  // keyboard: u θ, v ω
      {u"den jerv ti na kanv", u"δεν ξέρω τι να κάνω"},
      {u"caxnv to kleidi moy", u"ψάχνω το κλειδί μου"},
  };
  ExpectRestored(R(), cases, false);
}

TEST_F(RestorerTest, CapitalsFollowTheInput) {
  const TCase cases[] = {
      {u"KALIMERA SE OLOUS", u"ΚΑΛΗΜΕΡΑ ΣΕ ΟΛΟΥΣ"},  // no tonos on capitals
      {u"DEN 3ERW TI NA KANW", u"ΔΕΝ ΞΕΡΩ ΤΙ ΝΑ ΚΑΝΩ"},
      {u"Kalimera Maria, ti kaneis;", u"Καλημέρα Μαρία, τι κάνεις;"},
      {u"O kairos shmera einai kalos.", u"Ο καιρός σήμερα είναι καλός."},
  };
  ExpectRestored(R(), cases, false);
}

TEST_F(RestorerTest, EnglishAddressesAndNumbersStay) {
  const TCase cases[] = {
      {u"to laptop mou den anoigei", u"το laptop μου δεν ανοίγει"},
      {u"des to www.example.com kai grapse mou sto info@example.com",
       u"δες το www.example.com και γράψε μου στο info@example.com"},
      {u"(https://example.org/a?b=c) edw", u"(https://example.org/a?b=c) εδώ"},
      {u"erxomai stis 8 to vrady, 2024", u"έρχομαι στις 8 το βράδυ, 2024"},
      {u"to mp3 kai to Ελληνικό", u"το mp3 και το Ελληνικό"},
      {u"xtapodakias", u"χταποδάκιας"},  // unknown: letter by letter, guessed accent
      {u"", u""},
  };
  ExpectRestored(R(), cases, false);
}

TEST_F(RestorerTest, HtmlStaysOnlyWhenAsked) {
  const TCase kept[] = {
      {u"<b>kalimera</b> <a href=\"x.html\">file</a> &amp; ta leme",
       u"<b>καλημέρα</b> <a href=\"x.html\">φίλε</a> &amp; τα λέμε"},
      {u"<p class=\"note\">ta leme", u"<p class=\"note\">τα λέμε"},
  };
  ExpectRestored(R(), kept, true);
  EXPECT_NE(R().RestoreLine(u"<b>kalimera</b>", false).text, u"<b>καλημέρα</b>");
}

TEST_F(RestorerTest, CloseChoicesPointAtTheirWordAndNameTheRunnersUp) {
  const TRestoredLine out = R().RestoreLine(u"Pote;", false);
  ASSERT_EQ(out.close.size(), 1u);
  const TRestoreChoice& c = out.close[0];
  EXPECT_EQ(c.input, u"Pote");
  EXPECT_EQ(out.text.substr(c.begin, c.length), u"Πότε");
  ASSERT_FALSE(c.alternatives.empty());
  EXPECT_EQ(c.alternatives[0], u"Ποτέ");  // cased like the word
  // Words that were no close call are not reported.
  for (const TRestoreChoice& choice : R().RestoreLine(u"kalimera se olous", false).close)
    EXPECT_NE(choice.input, u"kalimera");
}

TEST_F(RestorerTest, TuningChangesTheWeighing) {
  std::string error;
  std::ifstream in(ZELT_SOURCE_DIR "/data/restore/restore.model", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  auto r = TRestorer::FromModel(bytes.str(), &error);
  ASSERT_TRUE(r) << error;
  TRestoreTuning tuning;
  tuning.closeMargin = 0;
  r->SetTuning(tuning);
  EXPECT_TRUE(r->RestoreLine(u"Pote;", false).close.empty());
  tuning.closeMargin = 100;
  r->SetTuning(tuning);
  EXPECT_FALSE(r->RestoreLine(u"kalimera", false).close.empty());
}

}  // namespace
}  // namespace zelt
