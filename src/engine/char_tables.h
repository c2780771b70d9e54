#pragma once
// The four letter-by-letter conversion tables.
//
// Each table has 256 entries indexed by a Windows-1253 code; an entry holds
// the character that code becomes. Every table starts as the identity and a
// "_" in a source string leaves the identity entry in place. A character
// outside the Windows-1253 set converts to itself in every table.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

class TCharTable {
 public:
  /// The identity table.
  TCharTable();

  /// What the Windows-1253 code `code` becomes.
  char16_t operator[](std::uint8_t code) const { return entries_[code]; }

  /// Makes `code` become `c`.
  void Set(std::uint8_t code, char16_t c);

  /// What any UTF-16 character becomes: table[code] for a Windows-1253
  /// character, the character itself otherwise. One look-up, no branch.
  char16_t Map(char16_t c) const { return fast_[c]; }

  friend bool operator==(const TCharTable& a, const TCharTable& b) {
    return a.entries_ == b.entries_;
  }

 private:
  std::array<char16_t, 256> entries_;
  // The entries lifted to all of UTF-16, for the conversion's inner loop.
  std::vector<char16_t> fast_;
};

/// The built-in Greek to Greeklish string of the 71-position expansion.
inline constexpr std::u16string_view kDefaultExpansion =
    u"EHI_O_YViABGDEZHUIKLMNJOPR_STYFXCVIYaehiyabgdezhuiklmnjoprsstyfxcviyoyv";

/// The 48 plain Latin letters whose expansion is the built-in string.
inline constexpr std::u16string_view kDefaultGreekLetters =
    u"ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv";

/// Fills table[0xB7 + j] with E[j] for j = 1…71 unless E[j] is "_".
void ApplyExpansion(TCharTable& table, std::u16string_view expansion71);

/// Builds the 71-position expansion from a 48-letter string: every accented,
/// diaeresis and final form takes its base letter's replacement. Positions
/// the string does not have count as "_". Positions count characters; a
/// character beyond U+FFFF counts as "_" (a table entry holds one unit).
std::u16string ExpandGreekLetters(std::u16string_view letters48);

/// The built-in Greek to Greeklish table.
TCharTable BuildDefaultToGreeklish();

/// The built-in Greeklish to Greek table (Q, W, q, w stay).
TCharTable BuildDefaultToGreek();

/// Greek to Greeklish from a scheme's 48 letters (Α…Ω, α…ω), counted as characters.
TCharTable BuildSchemeToGreeklish(std::u16string_view letters48);

/// Greeklish to Greek from a scheme's 52 letters (A…Z, a…z), counted as characters; one beyond
/// U+FFFF leaves its letter.
TCharTable BuildSchemeToGreek(std::u16string_view letters52);

}  // namespace zelt
