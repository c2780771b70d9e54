#pragma once
// Where the accent of a word the lexicon lacks goes: where the lexicon's
// forms with the same ending have theirs most often ("-ήκαμε" γινήκαμε,
// "-όπουλος"), or else on the last vowel but one.
//
// A place is counted in vowel groups from the word's end (a group is a run of
// vowels: the ου of φούρνος, the ια of παιδιά), and in letters from the
// group's end, which keeps the tonos on a digraph's second letter whatever
// group an ending's forms had there.
//
// The model holds, for endings of kAccentEndingMin to kAccentEndingMax
// unaccented letters, the place most forms ending so have, where it differs
// from what the ending a letter shorter gives: records of
// kAccentEndingRecord bytes in ascending order of their endings, each the
// ending in Windows-1253 codes (σ for ς) padded with zeros, the group and
// the letter.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelt::restore {

inline constexpr std::size_t kAccentEndingMin = 2;
inline constexpr std::size_t kAccentEndingMax = 6;
inline constexpr std::size_t kAccentEndingRecord = kAccentEndingMax + 2;

struct TAccentPlace {
  std::uint8_t Group = 2;   ///< vowel groups from the end: 1 is the last
  std::uint8_t Letter = 0;  ///< letters before the group's last: 0 is the last

  bool operator==(const TAccentPlace&) const = default;
};

/// The place of the one tonos of a lower-case Greek word; nothing for a word
/// with no tonos, with more than one, or of one vowel group.
std::optional<TAccentPlace> AccentPlaceOf(std::u16string_view word);

/// Puts a tonos on the letter at `place` of a lower-case Greek word without
/// one; false, leaving it, when the word has no such letter.
bool PutAccent(std::u16string& word, TAccentPlace place);

/// The place the last vowel but one gives: its second letter when the group
/// is a digraph (αι, ει, οι, ου, υι, αυ, ευ), its first otherwise.
TAccentPlace UsualAccentPlace(std::u16string_view word);

/// The Windows-1253 codes of a lower-case word's last `length` letters,
/// tonos left out and ς written σ, as a record holds them; empty when the
/// word is shorter or holds a letter without a code.
std::string AccentEndingKey(std::u16string_view word, std::size_t length);

/// The model's accent endings where they lie.
class TAccentEndings {
 public:
  /// No endings: every word takes the usual place.
  TAccentEndings() = default;
  /// On records as the model holds them, which must outlive it (a size not a
  /// multiple of a record leaves the rest out).
  explicit TAccentEndings(std::span<const std::uint8_t> records) : records_(records) {}

  /// The place for a lower-case Greek word without a tonos: the longest
  /// ending's that a record holds, else the usual one.
  TAccentPlace PlaceFor(std::u16string_view word) const;

 private:
  std::span<const std::uint8_t> records_;
};

}  // namespace zelt::restore
