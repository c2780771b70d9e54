#include "engine/char_tables.h"

#include <string>

#include "engine/cp1253.h"
#include "engine/text_basics.h"

namespace zelt {
namespace {

constexpr char16_t kLeave = u'_';
constexpr std::uint8_t kAlphaTonos = 0xA2;  // Ά, outside the expansion's range
constexpr std::uint8_t kExpansionBase = 0xB7;
constexpr int kExpansionLength = 71;

// Which 1-based position of the 48-letter string each expansion position
// (0xB8…0xFE) takes; 0 is a code that is no Greek letter and stays.
constexpr std::array<int, kExpansionLength> kExpansionSource = {
    5,  7,  9,  0,  15, 0,  20, 24, 33,  // Έ Ή Ί · Ό · Ύ Ώ ΐ
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,  // Α…Ρ
    0,                                                                   // 0xD2 unassigned
    18, 19, 20, 21, 22, 23, 24,                                          // Σ…Ω
    9,  20,                                                              // Ϊ Ϋ
    25, 29, 31, 33, 44,                                                  // ά έ ή ί ΰ
    25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,  // α…ρ
    42,                                                                  // ς takes σ's
    42, 43, 44, 45, 46, 47, 48,                                          // σ…ω
    33, 44, 39, 44, 48,                                                  // ϊ ϋ ό ύ ώ
};

constexpr std::u16string_view kUpperToGreek = u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖ";
constexpr std::u16string_view kLowerToGreek = u"αβψδεφγηιξκλμνοπ_ρστθω_χυζ";

// One unit per character of `s`: a character beyond U+FFFF (a surrogate pair)
// cannot stand in a table entry, so it becomes "_" and its letter stays.
std::u16string OnePerCharacter(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool pair = IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1]);
    out.push_back(pair ? kLeave : s[i]);
    if (pair) ++i;
  }
  return out;
}

// Position `k` (1-based) of `s`, "_" where `s` is too short.
char16_t At(std::u16string_view s, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= s.size() ? s[k - 1] : kLeave;
}

void SetUnlessLeft(TCharTable& table, std::uint8_t code, char16_t c) {
  if (c != kLeave) table.Set(code, c);
}

// table[base + k] := s[k] for k = 1…26 unless "_".
void ApplyAlphabet(TCharTable& table, char base, std::u16string_view s) {
  for (int k = 1; k <= 26; ++k) SetUnlessLeft(table, static_cast<std::uint8_t>(base + k), At(s, k));
}

}  // namespace

TCharTable::TCharTable() : fast_(0x10000) {
  for (std::size_t c = 0; c < fast_.size(); ++c) fast_[c] = static_cast<char16_t>(c);
  for (int b = 0; b < 256; ++b) entries_[b] = Cp1253ToUnicode(static_cast<std::uint8_t>(b));
}

void TCharTable::Set(std::uint8_t code, char16_t c) {
  entries_[code] = c;
  fast_[Cp1253ToUnicode(code)] = c;
}

void ApplyExpansion(TCharTable& table, std::u16string_view expansion71) {
  for (int j = 1; j <= kExpansionLength; ++j)
    SetUnlessLeft(table, static_cast<std::uint8_t>(kExpansionBase + j), At(expansion71, j));
}

std::u16string ExpandGreekLetters(std::u16string_view letters48) {
  const std::u16string letters = OnePerCharacter(letters48);
  std::u16string e(kExpansionLength, kLeave);
  for (int j = 0; j < kExpansionLength; ++j) {
    if (kExpansionSource[j] != 0) e[j] = At(letters, kExpansionSource[j]);
  }
  return e;
}

TCharTable BuildDefaultToGreeklish() {
  TCharTable t;
  t.Set(kAlphaTonos, u'A');
  ApplyExpansion(t, kDefaultExpansion);
  return t;
}

TCharTable BuildDefaultToGreek() {
  TCharTable t;
  ApplyAlphabet(t, '@', kUpperToGreek);  // '@' + 1 is 'A'
  ApplyAlphabet(t, '`', kLowerToGreek);  // '`' + 1 is 'a'
  return t;
}

TCharTable BuildSchemeToGreeklish(std::u16string_view letters48) {
  TCharTable t;
  SetUnlessLeft(t, kAlphaTonos, At(OnePerCharacter(letters48), 1));
  ApplyExpansion(t, ExpandGreekLetters(letters48));
  return t;
}

TCharTable BuildSchemeToGreek(std::u16string_view letters52) {
  TCharTable t;
  const std::u16string letters = OnePerCharacter(letters52);
  const std::u16string_view l = letters;
  ApplyAlphabet(t, '@', l.substr(0, std::min<std::size_t>(26, l.size())));
  ApplyAlphabet(t, '`', l.size() > 26 ? l.substr(26) : std::u16string_view{});
  return t;
}

}  // namespace zelt
