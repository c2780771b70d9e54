// Which forms the model holds: forms Greek spelling writes otherwise are
// counted as the written form or left out.
#include "restore_model/form_cleanup.h"

#include <gtest/gtest.h>

#include "restore/greek_letters.h"

namespace zelt::restore {
namespace {

std::string Cp1253(std::u16string_view word) {
  std::string out;
  EXPECT_TRUE(EncodeGreekWord(word, out));
  return out;
}

std::u16string Utf16(std::string_view form) {
  std::u16string out;
  AppendDecodedGreek(form, out);
  return out;
}

TEST(FormCleanup, EachFormIsCountedAsTheFormGreekWrites) {
  TBareIndex index;
  for (std::u16string_view w : {u"ζούγκλα",
                                u"ζούγκλά",
                                u"θάνατος",
                                u"θάνατός",
                                u"ταΐβάν",
                                u"κρίση",
                                u"κρίσις",
                                u"κρίσης",
                                u"κρίσεως",
                                u"κρίσεώς",
                                u"αντιπαράθεση",
                                u"αντιπαράθεσης",
                                u"αντιπαραθέσεως",
                                u"πράξις",
                                u"όψις",
                                u"όψη",
                                u"βάσις",
                                u"ποιός",
                                u"ποιος",
                                u"γειά",
                                u"τρείς",
                                u"μιά",
                                u"μία",
                                u"δύο",
                                u"ζωή",
                                u"θεός",
                                u"πρωί",
                                u"τσάι",
                                u"ή",
                                u"πού",
                                u"πώς",
                                u"ό",
                                u"είναι"})
    index[BareForm(Cp1253(w))].push_back(Cp1253(w));
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      // A second accent only on a word accented third from the end, before an enclitic.
      {u"ζούγκλά", u"ζούγκλα"},
      {u"θάνατός", u"θάνατός"},
      {u"ταΐβάν", u""},   // no form with one of its accents
      {u"κρίσεώς", u""},  // a word plus enclitic, but of an older form
      // Older endings give way to the modern form the index has.
      {u"κρίσις", u"κρίση"},
      {u"κρίσεως", u"κρίσης"},
      {u"αντιπαραθέσεως", u"αντιπαράθεσης"},  // the accent moves
      {u"όψις", u"όψη"},
      {u"πράξις", u"πράξις"},  // no πράξη to give way to
      {u"βάσις", u"βάσις"},
      // Monosyllables go unaccented, those that tell words apart excepted.
      {u"ποιός", u"ποιος"},
      {u"γειά", u"γεια"},
      {u"τρείς", u"τρεις"},
      {u"μιά", u"μια"},  // the index need not hold the unaccented form
      {u"ή", u"ή"},
      {u"πού", u"πού"},
      {u"πώς", u"πώς"},
      {u"ό", u"ό"},
      // Words of two syllables keep their accent.
      {u"μία", u"μία"},
      {u"δύο", u"δύο"},
      {u"ζωή", u"ζωή"},
      {u"θεός", u"θεός"},
      {u"πρωί", u"πρωί"},
      {u"τσάι", u"τσάι"},
      {u"είναι", u"είναι"},
  };
  for (const auto& [form, expected] : cases)
    EXPECT_EQ(Utf16(CleanForm(Cp1253(form), index)), expected) << Cp1253(form);
}

}  // namespace
}  // namespace zelt::restore
