#include "restore/fallback.h"

#include <gtest/gtest.h>

#include "restore/greek_letters.h"

namespace zelt::restore {
namespace {

TEST(Fallback, LettersDigraphsGuessedAccentAndFinalSigma) {
  struct Case {
    std::string_view Latin;
    std::u16string_view Greek;
  };
  const Case cases[] = {
      {"xtapodakias", u"χταποδάκιας"},  // accent on the last vowel but one, final ς
      {"thoumpamos", u"θουμπάμος"},     // digraphs th, ou, mp
      // An unknown word in -is is most often a name in -ης; -eis stays.
      {"fortounis", u"φορτούνης"},
      {"thoumpameis", u"θουμπάμεις"},
      {"ksafna", u"ξάφνα"},
      {"8a3e4", u"θάξεψ"},  // visual digits
      {"ps", u"ψ"},         // no vowel, no accent
      {"nas", u"νας"},      // one syllable, no accent
      // Surname endings bring their own spelling and accent.
      {"diamantidis", u"διαμαντίδης"},
      {"vasilakopoulos", u"βασιλακόπουλος"},
      {"kyriakopoulou", u"κυριακοπούλου"},
      {"fragkiadakis", u"φραγκιαδάκης"},
      {"opoulos", u"οπούλος"},  // an ending needs a stem
  };
  for (const Case& c : cases) EXPECT_EQ(TransliterateWord(c.Latin), c.Greek) << c.Latin;
  // A surname's genitive, or a woman's surname, only where the word is
  // typed as a name.
  const Case names[] = {
      {"arvanitaki", u"αρβανιτάκη"},   {"pieridi", u"πιερίδη"},   {"mpakogianni", u"μπακογιάννη"},
      {"anastasiadi", u"αναστασιάδη"}, {"spanouli", u"σπανούλη"},
  };
  for (const Case& c : names) EXPECT_EQ(TransliterateWord(c.Latin, true), c.Greek) << c.Latin;
  EXPECT_EQ(TransliterateWord("koukoulaki", false), u"κουκουλάκι");
  EXPECT_EQ(TransliterateWord("skylouli", false), u"σκυλούλι");
}

TEST(GreekLetters, CasingFollowsGreekRules) {
  std::u16string w = u"άνθρωπος";
  ApplyGreekCasing(w, TCasing::Capital);
  EXPECT_EQ(w, u"Άνθρωπος");
  w = u"άνθρωπος";
  ApplyGreekCasing(w, TCasing::Upper);
  EXPECT_EQ(w, u"ΑΝΘΡΩΠΟΣ");  // capitals carry no tonos; ς becomes Σ
  w = u"προϊόν";
  ApplyGreekCasing(w, TCasing::Upper);
  EXPECT_EQ(w, u"ΠΡΟΪΟΝ");  // the dialytika stays
  w = u"ΐ";
  ApplyGreekCasing(w, TCasing::Upper);
  EXPECT_EQ(w, u"Ϊ");
}

}  // namespace
}  // namespace zelt::restore
