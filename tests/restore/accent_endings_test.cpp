#include "restore/accent_endings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zelt::restore {
namespace {

TEST(AccentPlaces, AreReadAndPutBackByVowelGroupFromTheEnd) {
  struct Case {
    std::u16string_view Word, Unaccented;
    TAccentPlace Place;
  };
  const Case cases[] = {
      {u"πήγαμε", u"πηγαμε", {3, 0}},
      {u"φούρνος", u"φουρνος", {2, 0}},  // a digraph's second letter
      {u"παιδιά", u"παιδια", {1, 0}},
      {u"ρολόι", u"ρολοι", {1, 1}},  // the first of two vowels that are no digraph
      {u"κορόιδο", u"κοροιδο", {2, 1}},
      {u"προϊόντα", u"προϊοντα", {2, 0}},  // ο ϊ ο is one group
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AccentPlaceOf(c.Word), c.Place) << c.Word.size() << " letters";
    std::u16string w(c.Unaccented);
    EXPECT_TRUE(PutAccent(w, c.Place));
    EXPECT_EQ(w, c.Word);
  }
  // One group, two accents, none: no place.
  for (std::u16string_view w : {u"τσάι", u"θάλασσά", u"θαλασσα"}) EXPECT_FALSE(AccentPlaceOf(w));
  // A place the word does not have leaves it as it is.
  std::u16string w = u"πηγα";
  EXPECT_FALSE(PutAccent(w, {3, 0}));
  EXPECT_FALSE(PutAccent(w, {1, 1}));
  EXPECT_EQ(w, u"πηγα");
}

TEST(AccentPlaces, TheUsualOneIsTheLastVowelButOne) {
  EXPECT_EQ(UsualAccentPlace(u"φουρνοσ"), (TAccentPlace{2, 0}));
  EXPECT_EQ(UsualAccentPlace(u"σιαγονα"), (TAccentPlace{2, 0}));
  EXPECT_EQ(UsualAccentPlace(u"ξιαφνα"), (TAccentPlace{2, 1}));  // ια is no digraph: its ι
}

// Records as the model holds them, for (ending, place) in ascending order.
std::vector<std::uint8_t> Records(
    std::initializer_list<std::pair<std::u16string_view, TAccentPlace>> entries) {
  std::vector<std::uint8_t> out;
  for (const auto& [ending, place] : entries) {
    const std::string key = AccentEndingKey(ending, ending.size());
    const std::size_t at = out.size();
    out.resize(at + kAccentEndingRecord, 0);
    std::memcpy(out.data() + at, key.data(), key.size());
    out[at + kAccentEndingMax] = place.Group;
    out[at + kAccentEndingMax + 1] = place.Letter;
  }
  return out;
}

TEST(AccentEndings, TheLongestEndingHeldDecides) {
  // In Windows-1253 order: αμε, ηκαμε, ος.
  const std::vector<std::uint8_t> records =
      Records({{u"αμε", {3, 0}}, {u"ηκαμε", {3, 0}}, {u"ος", {2, 0}}});
  const TAccentEndings endings(records);
  EXPECT_EQ(endings.PlaceFor(u"τρεχαμε"), (TAccentPlace{3, 0}));
  EXPECT_EQ(endings.PlaceFor(u"γινηκαμε"), (TAccentPlace{3, 0}));
  EXPECT_EQ(endings.PlaceFor(u"θαλαμος"), (TAccentPlace{2, 0}));  // ς is looked up as σ
  EXPECT_EQ(endings.PlaceFor(u"φουρνια"), UsualAccentPlace(u"φουρνια"));
  EXPECT_EQ(TAccentEndings().PlaceFor(u"τρεχαμε"), UsualAccentPlace(u"τρεχαμε"));
}

}  // namespace
}  // namespace zelt::restore
