// The restorer on the committed model: sentences in each Greeklish convention
// with the Greek written out by hand.
#include "restore/restorer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <span>
#include <sstream>
#include "data/installed_data.h"
#include "engine/utf8.h"
#include "restore/restore_text.h"

namespace zelt {
namespace {

class RestorerTest : public ::testing::Test {
 protected:
  // The committed model, unpacked.
  static std::string ModelBytes() {
    std::ifstream in(ZELT_SOURCE_DIR "/data/restore/restore.model", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    std::string model = restore::UnpackModel(bytes.str(), &error);
    EXPECT_EQ(error, "");
    return model;
  }
  static void SetUpTestSuite() {
    std::string error;
    restorer_ = new std::optional<TRestorer>(TRestorer::FromModel(ModelBytes(), &error));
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
  std::u16string_view Greeklish;
  std::u16string_view Greek;
};

void ExpectRestored(const TRestorer& r, std::span<const TCase> cases, bool preserveHtml) {
  TRestoreScratch scratch;
  TRestoredLine out;
  for (const TCase& c : cases) {
    EXPECT_EQ(r.RestoreLine(c.Greeklish, preserveHtml).Text, c.Greek) << EncodeUtf8(c.Greeklish);
    r.RestoreLine(c.Greeklish, preserveHtml, scratch, out);  // the cached path agrees
    EXPECT_EQ(out.Text, c.Greek) << EncodeUtf8(c.Greeklish);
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

TEST_F(RestorerTest, NeighboursDecideTheForm) {
  const TCase cases[] = {
      // A second accent only before an enclitic pronoun.
      {u"pes mou to onoma sou", u"πες μου το όνομά σου"},
      {u"to onoma", u"το όνομα"},
      {u"ayto einai to onoma.", u"αυτό είναι το όνομα."},
      // The ending of the next word tells της from τις.
      {u"to spiti tis giagias", u"το σπίτι της γιαγιάς"},
      {u"pire tis fwtografies", u"πήρε τις φωτογραφίες"},
      // Before an apostrophe a word has lost its last vowel.
      {u"th'akoute ton disko", u"θ'ακούτε τον δίσκο"},
      {u"ap'to spiti", u"απ'το σπίτι"},
      {u"ap\u0384to spiti", u"απ\u0384το σπίτι"},  // a tonos typed for the apostrophe
      {u"se lew\u037E", u"σε λέω\u037E"},          // the Greek question mark
      // A number with letters after it is an ordinal.
      {u"htan 1os kai 2h", u"ήταν 1ος και 2η"},
      {u"htan 1st kai 22nd", u"ήταν 1st και 22nd"},
      {u"3rd kai 8th, stis 10pm kai 10:30am", u"3rd και 8th, στις 10pm και 10:30am"},
      // Unknown words: h before a vowel is χ.
      {u"hionathrwpakos", u"χιοναθρωπάκος"},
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
      // A line of English stays whole, words with a Greek reading too; one
      // word only Greek reads makes the line Greek.
      {u"I want to go home now", u"I want to go home now"},
      {u"this is my house", u"this is my house"},
      {u"to site einai down", u"το site είναι down"},
      {u"des to www.example.com kai grapse mou sto info@example.com",
       u"δες το www.example.com και γράψε μου στο info@example.com"},
      {u"(https://example.org/a?b=c) edw", u"(https://example.org/a?b=c) εδώ"},
      {u"des sto skai.gr/news kai sto example.com/kalimera",
       u"δες στο skai.gr/news και στο example.com/kalimera"},
      {u"to link https://www.example.com/page?id=5 des to",
       u"το link https://www.example.com/page?id=5 δες το"},
      {u"erxomai stis 8 to vrady, 2024", u"έρχομαι στις 8 το βράδυ, 2024"},
      {u"to mp3 kai to Ελληνικό", u"το mp3 και το Ελληνικό"},
      // Unknown: letter by letter, the accent where words ending so have it (-ίας).
      {u"xtapodakias", u"χταποδακίας"},
      {u"", u""},
  };
  ExpectRestored(R(), cases, false);
}

// Greeklish as it is typed in chats and forums.
TEST_F(RestorerTest, ChatTyping) {
  const TCase cases[] = {
      // Shorthand: the expansions are candidates, and the context chooses.
      {u"k egw to eipa, gt dn kserw ti na kanw dld tpt",
       u"και εγώ το είπα, γιατί δεν ξέρω τι να κάνω δηλαδή τίποτα"},
      {u"eida tn mhtera s xtes, mn to peis", u"είδα την μητέρα σου χτες, μην το πεις"},
      {u"pes m ti egine", u"πες μου τι έγινε"},
      {u"xrn pl! stl mnm sn ftaseis, fsk", u"χρόνια πολλά! στείλε μήνυμα σαν φτάσεις, φυσικά"},
      {u"t eipa k egw", u"το είπα και εγώ"},
      // ... but a letter that lost its vowel, one with a full stop, a unit
      // after a number and κ. before a surname keep their usual reading.
      {u"m' aresei, s' agapw", u"μ' αρέσει, σ' αγαπώ"},
      {u"p.x. ayto", u"π.χ. αυτό"},
      {u"ta shmeia a), b) kai g) kai to Parartima G",
       u"τα σημεία α), β) και γ) και το Παράρτημα Γ"},
      {u"einai 5 m makria", u"είναι 5 μ μακριά"},
      {u"o k Papadopoulos k h Maria", u"ο κ Παπαδόπουλος και η Μαρία"},
      // Smileys stay as they were typed, with letters or without.
      {u"ela :p xD :D =P :-D ;p :ppp :3 :)", u"έλα :p xD :D =P :-D ;p :ppp :3 :)"},
      {u"<3 ^_^ -_- o_O", u"<3 ^_^ -_- o_O"},
      // Ordinals are numbers with a Greek ending, also after 3, 4 and 8,
      // which elsewhere stand for ξ, ψ and θ.
      {u"to 3o paidi stin 3h thesi, o 8os orofos", u"το 3ο παιδί στην 3η θέση, ο 8ος όροφος"},
      {u"to 4o kai to 12o", u"το 4ο και το 12ο"},
      {u"8a pame? 8es?", u"θα πάμε? θες?"},
      {u"se 3D, 2-1 sto 21:30", u"σε 3D, 2-1 στο 21:30"},
      // Units stay Latin in any case; a word typed against a number is
      // restored, a compound's ending is letters.
      {u"8gb kai 256GB, 10km, ta 90s, 100gr", u"8gb και 256GB, 10km, τα 90s, 100γρ"},
      {u"se 5lepta, 20euro, h 5etia", u"σε 5λεπτά, 20ευρώ, η 5ετία"},
      // A word typed against a number or an address is restored; a name
      // with a number stays.
      {u"dineis50 eyrw", u"δίνεις50 ευρώ"},
      {u"oriste:https://example.com/a", u"ορίστε:https://example.com/a"},
      {u"oriste:https://www.example.com", u"ορίστε:https://www.example.com"},
      {u"to xbox360 kai to win10", u"το xbox360 και το win10"},
      {u"ta proϊonta", u"τα προϊόντα"},
      // Users and tags keep their names; an underscore only around a word
      // is emphasis.
      {u"@giorgos_k ti les? #paok ole", u"@giorgos_k τι λες? #paok όλε"},
      {u"o nikos_123 egrapse _kati_", u"ο nikos_123 έγραψε _κάτι_"},
      // Laughter has no accent; held letters are looked up without their
      // repeats and written with them.
      {u"xaxaxa XAXA hehe", u"χαχαχα ΧΑΧΑ χεχε"},
      {u"polyyyy kalooo", u"πολύυυυ καλόοο"},
      // A lone letter typed twice or more keeps every letter.
      {u"ta leme, bb", u"τα λέμε, ββ"},
      {u"mmm nai", u"μμμ ναι"},
      {u"Sssst! paaaara poly", u"Σσσστ! πάαααρα πολύ"},
      // Three equal letters may still be Greeklish (u for θ).
      {u"exakolouuun", u"εξακολουθούν"},
      // Acronyms: known ones, others without a reading letter by letter,
      // foreign ones as they are; a line in capitals reads them as words.
      {u"o PAO kai h AEK", u"ο ΠΑΟ και η ΑΕΚ"},
      {u"to TV kai to USB", u"το TV και το USB"},
      // Chat abbreviations, tech acronyms and names of services stay in
      // Latin letters in any case, also those the English words lack.
      {u"lol, to eida sto fb, thx! steile pm", u"lol, το είδα στο fb, thx! στείλε pm"},
      {u"OMG des to sto YouTube h sto facebook", u"OMG δες το στο YouTube ή στο facebook"},
      {u"exeis wifi? to pc kai h tv, gg", u"έχεις wifi? το pc και η tv, gg"},
      {u"lol that is so funny", u"lol that is so funny"},
      // ... but "re" and the like are Greek on any line.
      {u"re file nice, ti game", u"ρε φίλε nice, τι game"},
      {u"open the file", u"open the file"},
      // Chat words in Latin letters are no sign of an English line.
      {u"thx file", u"thx φίλε"},
      // An English word that Greeklish would hardly spell so is English.
      {u"xronia polla kai happy new year", u"χρόνια πολλά και happy new year"},
      {u"for real? rock and roll re", u"for real? rock and roll ρε"},
      {u"kane like sto video, wow", u"κάνε like στο βίντεο, wow"},
      {u"exeis dikio, sorry an se prosvala", u"έχεις δίκιο, sorry αν σε πρόσβαλα"},
      {u"to samsung me linux kai nvidia karta", u"το samsung με linux και nvidia κάρτα"},
      {u"pira ena toyota, oxi opel", u"πήρα ένα toyota, όχι opel"},
      {u"PAO SPITI", u"ΠΑΩ ΣΠΙΤΙ"},
      {u"PAO!", u"ΠΑΟ!"},
      // Typed as a name within a sentence or after the article, too.
      {u"3-1 o pao, nikhse o Pao ton Paok. Pao spiti, to pao",
       u"3-1 ο ΠΑΟ, νίκησε ο ΠΑΟ τον ΠΑΟΚ. Πάω σπίτι, το πάω"},
      // In any case when no other word reads so (the lexicon's κκε is the
      // party's letters); an interjection of vowels stays one.
      {u"h aek kai to kke. Ee, to eipa", u"η ΑΕΚ και το ΚΚΕ. Εε, το είπα"},
      {u"h aek kai to kke, o PAOK", u"η ΑΕΚ και το ΚΚΕ, ο ΠΑΟΚ"},  // not και after το
      // Names unknown to the lexicon take their ending's spelling and accent.
      {u"o Diamantidis kai o Vasilakopoulos", u"ο Διαμαντίδης και ο Βασιλακόπουλος"},
      {u"o Fortounis kai o Tsolis", u"ο Φορτούνης και ο Τσόλης"},
      // Each sentence of a line starts as a line does, a question's with its
      // question word; a full stop within "p.x." ends none.
      {u"pou na to vrw? psaxnw pantou", u"πού να το βρω? ψάχνω παντού"},
      {u"ela... pws eisai? kala?", u"έλα... πώς είσαι? καλά?"},
      {u"p.x. pou einai", u"π.χ. που είναι"},
      // Next to a verb of the third person, anyone rather than you do.
      {u"kaneis kserei? ti kaneis? kaneis lathos", u"κανείς ξέρει? τι κάνεις? κάνεις λάθος"},
      {u"erxetai kaneis? an 3erei kaneis", u"έρχεται κανείς? αν ξέρει κανείς"},
      // Before an article, σε, να and the like, ή: no article stands before them.
      {u"to ena h to allo, na fygei h na meinei, oi toixoi h oi ypiretries",
       u"το ένα ή το άλλο, να φύγει ή να μείνει, οι τοίχοι ή οι υπηρέτριες"},
      {u"les na erthei i oxi? me to treno h me to leoforeio",
       u"λες να έρθει ή όχι? με το τρένο ή με το λεωφορείο"},
      // Before a name within a sentence, the article; a title keeps its τι.
      {u"koita ti Zoumpoulia. Ti les?", u"κοίτα τη Ζουμπουλία. Τι λες?"},
      {u"koita ti =P", u"κοίτα τι =P"},  // a smiley in capitals is no name
      {u"Ti Les Esy", u"Τι Λες Εσύ"},
      // Nothing after it in its clause but no question: πια (any more), not ποια.
      {u"den se thelw pia", u"δεν σε θέλω πια"},
      {u"ki esy pia, poly periergos", u"κι εσύ πια, πολύ περίεργος"},
      {u"pia einai h swsth apanthsh? kai pia?", u"ποια είναι η σωστή απάντηση? και ποια?"},
      // Words and phrases of chats that the subtitles and speeches lack.
      {u"ela re malaka, ti fash", u"έλα ρε μαλάκα, τι φάση"},
      {u"grapse ena sxolio, ti malakia", u"γράψε ένα σχόλιο, τι μαλακία"},
      {u"to kilo kanei 2 eyrw, to pira me doseis", u"το κιλό κάνει 2 ευρώ, το πήρα με δόσεις"},
      {u"logo tou kairou einai kleisth", u"λόγω του καιρού είναι κλειστή"},
      {u"xorisa me thn kopela mou, den ftanoun ta lefta gia to niki",
       u"χώρισα με την κοπέλα μου, δεν φτάνουν τα λεφτά για το νοίκι"},
      {u"htan kakh xronia, den koimamai ta vradia", u"ήταν κακή χρονιά, δεν κοιμάμαι τα βράδια"},
      {u"ta paidia paizoun sta parka", u"τα παιδιά παίζουν στα πάρκα"},
      // A sentence's last word is weighed as ending it.
      {u"Gia. Gia sena einai", u"Γεια. Για σένα είναι"},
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
  EXPECT_NE(R().RestoreLine(u"<b>kalimera</b>", false).Text, u"<b>καλημέρα</b>");
}

TEST_F(RestorerTest, CloseChoicesPointAtTheirWordAndNameTheRunnersUp) {
  const TRestoredLine out = R().RestoreLine(u"Pote", false);
  ASSERT_EQ(out.Close.size(), 1u);
  const TRestoreChoice& c = out.Close[0];
  EXPECT_EQ(c.Input, u"Pote");
  EXPECT_EQ(out.Text.substr(c.Begin, c.Length), u"Ποτέ");
  ASSERT_FALSE(c.Alternatives.empty());
  EXPECT_EQ(c.Alternatives[0], u"Πότε");  // cased like the word
  // Words that were no close call are not reported.
  for (const TRestoreChoice& choice : R().RestoreLine(u"kalimera se olous", false).Close)
    EXPECT_NE(choice.Input, u"kalimera");
}

TEST_F(RestorerTest, TuningChangesTheWeighing) {
  std::string error;
  auto r = TRestorer::FromModel(ModelBytes(), &error);
  ASSERT_TRUE(r) << error;
  TRestoreTuning tuning;
  tuning.CloseMargin = 0;
  r->SetTuning(tuning);
  EXPECT_TRUE(r->RestoreLine(u"Pote;", false).Close.empty());
  tuning.CloseMargin = 100;
  r->SetTuning(tuning);
  // A wide margin reports runners-up that the default margin keeps quiet.
  const std::u16string_view line = u"ti na kanw me tis fwtografies, pou einai h mhtera sou";
  EXPECT_GT(r->RestoreLine(line, false).Close.size(), R().RestoreLine(line, false).Close.size());
}

// A line too long to restore at once goes a piece at a time, cut after a
// sentence, else after a word, else anywhere: each piece reads as that text
// would alone, and the close choices point into the whole line.
TEST_F(RestorerTest, OverLongLinesAreRestoredInPieces) {
  struct Case {
    std::u16string_view Name;
    std::u16string_view Unit;  // repeated to make the line
    std::u16string_view Restored;
  };
  const Case cases[] = {
      {u"sentences", u"Pote tha ertheis; ", u"Πότε θα έρθεις; "},
      {u"words without a sentence end", u"kalimera ", u"καλημέρα "},
      {u"no space at all", u"1", u"1"},
  };
  for (const Case& c : cases) {
    std::u16string line, restored;
    while (line.size() < 200000) {
      line += c.Unit;
      restored += c.Restored;
    }
    TRestoreScratch scratch;
    TRestoredLine out;
    R().RestoreLine(line, false, scratch, out);
    EXPECT_EQ(out.Text, restored) << EncodeUtf8(c.Name);
    TRestoredLine alone;
    R().RestoreLine(c.Unit, false, scratch, alone);
    ASSERT_LE(alone.Close.size(), 1u);
    EXPECT_EQ(out.Close.size(), alone.Close.size() * (line.size() / c.Unit.size()))
        << EncodeUtf8(c.Name);
    for (std::size_t i = 0; i < out.Close.size(); ++i) {
      const TRestoreChoice& choice = out.Close[i];
      EXPECT_EQ(choice.Begin, i * c.Restored.size() + alone.Close[0].Begin);
      EXPECT_EQ(out.Text.substr(choice.Begin, choice.Length),
                alone.Text.substr(alone.Close[0].Begin, alone.Close[0].Length));
    }
  }
}

// A whole text is read and written back as a conversion reads and writes it:
// its encoding, line ends and missing last line end stay, and the close
// choices name their line.
TEST_F(RestorerTest, WholeTextsKeepTheirFormAndNameTheLinesOfCloseChoices) {
  struct Case {
    const char* name;
    std::string in;
    std::optional<TEncoding> forced;
    TTextStatus status;
    std::string out;
  };
  const Case cases[] = {
      {"UTF-8, CR LF, no last line end",
       "kalimera\r\nti kaneis",
       {},
       TTextStatus::Ok,
       "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1\r\n"
       "\xCF\x84\xCE\xB9 \xCE\xBA\xCE\xAC\xCE\xBD\xCE\xB5\xCE\xB9\xCF\x82"},
      {"Windows-1253 when asked", "kalimera\n", TEncoding::Windows1253, TTextStatus::Ok,
       "\xEA\xE1\xEB\xE7\xEC\xDD\xF1\xE1\n"},
      {"UTF-8 asked for and not given", "kalimera \xE1\n", TEncoding::Utf8,
       TTextStatus::InvalidUtf8, ""},
      {"empty", "", {}, TTextStatus::Ok, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    TTextOptions options;
    options.Encoding = c.forced;
    const TTextResult r = RestoreText(R(), c.in, options, false, out);
    EXPECT_EQ(r.Status, c.status) << c.name;
    EXPECT_EQ(out, c.out) << c.name;
  }
  std::vector<TRestoreNote> notes;
  std::string out;
  RestoreText(R(), "kalimera\nPote\n", {}, false, out, &notes);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Line, 1u);
  EXPECT_EQ(notes[0].Chosen, u"Ποτέ");
  EXPECT_EQ(notes[0].Choice.Input, u"Pote");
}

// Restoring a text handed on in pieces gives the bytes and close choices of
// restoring it whole, whatever the pieces; a line too long to hold is
// restored in parts cut after its sentences, its choices still on its line.
TEST_F(RestorerTest, RestoringInBlocksGivesTheWholeResult) {
  std::string sentences;
  for (int i = 0; i < 20; ++i) sentences += "Pote tha ertheis; ";
  const std::string texts[] = {
      "\xEF\xBB\xBFkalimera\r\nti kaneis\r\nPote;",
      "kalimera\n\npote tha ertheis\nPote;\n",
      "kalimera\n" + sentences + "\nPote;\n",
  };
  for (const std::string& text : texts) {
    std::string whole;
    std::vector<TRestoreNote> wholeNotes;
    ASSERT_EQ(RestoreText(R(), text, {}, false, whole, &wholeNotes).Status, TTextStatus::Ok);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      std::vector<TRestoreNote> notes;
      TStreamConverter stream(RestoreBlocks(R(), false, &notes),
                              {TEncoding::Utf8, DetectLineEnd(text), false, false}, true, 100);
      std::string out;
      for (std::size_t at = 0; at < text.size(); at += piece)
        ASSERT_TRUE(stream.Feed(std::string_view(text).substr(at, piece), out));
      ASSERT_TRUE(stream.Finish(out));
      EXPECT_EQ(out, whole) << text << " in pieces of " << piece;
      ASSERT_EQ(notes.size(), wholeNotes.size()) << text << " in pieces of " << piece;
      for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].Line, wholeNotes[i].Line);
        EXPECT_EQ(notes[i].Chosen, wholeNotes[i].Chosen);
        EXPECT_EQ(notes[i].Choice.Alternatives, wholeNotes[i].Choice.Alternatives);
      }
    }
  }
}

// The committed model as the programs load it (unpacked into their cache and
// mapped from there, its checksum checked) restores a text as the model
// unpacked into memory does, close choices and all.
TEST_F(RestorerTest, TheMappedModelRestoresAsTheModelInMemory) {
  const TRestorerLoad load = LoadRestorer(ZELT_SOURCE_DIR "/data/restore/restore.model");
  ASSERT_TRUE(load.Restorer) << load.Error;
  const std::string text =
      "Kalimera se olous\npote tha ertheis? hello world\n<b>den</b> erxete pote 1os\n"
      "Tha ithela na rwthsw an mporoun na symmetexoun;\n";
  for (const bool html : {false, true}) {
    std::string mapped, inMemory;
    std::vector<TRestoreNote> mappedNotes, inMemoryNotes;
    RestoreText(*load.Restorer, text, {}, html, mapped, &mappedNotes);
    RestoreText(R(), text, {}, html, inMemory, &inMemoryNotes);
    EXPECT_EQ(mapped, inMemory);
    ASSERT_EQ(mappedNotes.size(), inMemoryNotes.size());
    for (std::size_t i = 0; i < mappedNotes.size(); ++i)
      EXPECT_EQ(mappedNotes[i].Choice.Alternatives, inMemoryNotes[i].Choice.Alternatives);
  }
}

}  // namespace
}  // namespace zelt
