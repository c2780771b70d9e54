#include "restore/accent_endings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "restore/greek_letters.h"

namespace zelt::restore {
namespace {

struct TGroup {
  std::size_t Begin, End;
};

// The vowel groups of a lower-case word, first to last (at most 32).
std::size_t VowelGroups(std::u16string_view word, std::array<TGroup, 32>& groups) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < word.size() && n < groups.size();) {
    if (!IsGreekVowel(word[i])) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < word.size() && IsGreekVowel(word[j])) ++j;
    groups[n++] = {i, j};
    i = j;
  }
  return n;
}

bool IsDigraph(char16_t a, char16_t b) {
  constexpr std::u16string_view kPairs[] = {u"αι", u"ει", u"οι", u"ου", u"υι", u"αυ", u"ευ"};
  return std::any_of(std::begin(kPairs), std::end(kPairs),
                     [&](std::u16string_view d) { return d[0] == a && d[1] == b; });
}

}  // namespace

std::optional<TAccentPlace> AccentPlaceOf(std::u16string_view word) {
  std::array<TGroup, 32> groups;
  const std::size_t n = VowelGroups(word, groups);
  if (n < 2) return std::nullopt;
  std::optional<TAccentPlace> place;
  for (std::size_t g = 0; g < n; ++g)
    for (std::size_t i = groups[g].Begin; i < groups[g].End; ++i) {
      if (StripTonos(word[i]) == word[i]) continue;
      if (place || n - g > 255 || groups[g].End - 1 - i > 255) return std::nullopt;
      place = TAccentPlace{static_cast<std::uint8_t>(n - g),
                           static_cast<std::uint8_t>(groups[g].End - 1 - i)};
    }
  return place;
}

bool PutAccent(std::u16string& word, TAccentPlace place) {
  std::array<TGroup, 32> groups;
  const std::size_t n = VowelGroups(word, groups);
  if (place.Group == 0 || place.Group > n) return false;
  const TGroup& group = groups[n - place.Group];
  if (place.Letter >= group.End - group.Begin) return false;
  char16_t& c = word[group.End - 1 - place.Letter];
  const char16_t accented = AddTonos(c);
  if (accented == c) return false;
  c = accented;
  return true;
}

TAccentPlace UsualAccentPlace(std::u16string_view word) {
  std::array<TGroup, 32> groups;
  const std::size_t n = VowelGroups(word, groups);
  if (n < 2) return {};
  const TGroup& g = groups[n - 2];
  const bool digraph = g.End - g.Begin == 2 && IsDigraph(word[g.Begin], word[g.Begin + 1]);
  return {2, static_cast<std::uint8_t>(digraph ? 0 : g.End - g.Begin - 1)};
}

std::string AccentEndingKey(std::u16string_view word, std::size_t length) {
  if (length > word.size()) return {};
  std::u16string ending(word.substr(word.size() - length));
  for (char16_t& c : ending) c = c == u'ς' ? u'σ' : StripTonos(c);
  std::string codes;
  if (!EncodeGreekWord(ending, codes) || codes.size() != length) return {};
  return codes;
}

TAccentPlace TAccentEndings::PlaceFor(std::u16string_view word) const {
  const std::size_t count = records_.size() / kAccentEndingRecord;
  const auto keyAt = [&](std::size_t i) { return records_.data() + i * kAccentEndingRecord; };
  for (std::size_t length = std::min(kAccentEndingMax, word.size()); length >= kAccentEndingMin;
       --length) {
    const std::string ending = AccentEndingKey(word, length);
    if (ending.empty()) continue;
    std::array<std::uint8_t, kAccentEndingMax> key{};
    std::memcpy(key.data(), ending.data(), ending.size());
    std::size_t low = 0, high = count;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (std::memcmp(keyAt(mid), key.data(), key.size()) < 0)
        low = mid + 1;
      else
        high = mid;
    }
    if (low < count && std::memcmp(keyAt(low), key.data(), key.size()) == 0)
      return {keyAt(low)[kAccentEndingMax], keyAt(low)[kAccentEndingMax + 1]};
  }
  return UsualAccentPlace(word);
}

}  // namespace zelt::restore
