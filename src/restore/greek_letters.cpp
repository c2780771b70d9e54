/*
 * Takes Greek characters apart into base letter, tonos, dialytika and case, and puts them together
 * again. The case and accent functions go through Decompose, change one part and hand the rest to
 * Compose, which knows which characters exist. The two tables by Windows-1253 code are filled from
 * the engine's decoding during static initialisation, so static initialisers in other files must
 * not count on them.
 */
#include "restore/greek_letters.h"

#include <array>

#include "engine/cp1253.h"

namespace zelt::restore {
namespace {

// Lower-case base letters α…ω at U+03B1…U+03C9 (ς at U+03C2 sits between ρ and σ).
int LetterOfBase(char16_t lower) {
  if (lower < 0x03B1 || lower > 0x03C9) return -1;
  if (lower == 0x03C2) return 17;  // ς
  int i = lower - 0x03B1;
  // σ and the letters after it move down one to close the gap left by ς: σ is 18 places after α
  // and gets 17, ω is 24 places after and gets 23.
  return i > 17 ? i - 1 : i;
}

struct TLowerParts {
  char16_t Base;  // unaccented lower-case letter, or 0
  bool Accent;
  bool Diaeresis;
  bool Upper;
};

TLowerParts Decompose(char16_t c) {
  switch (c) {
    case u'Ά':
      return {u'α', true, false, true};
    case u'Έ':
      return {u'ε', true, false, true};
    case u'Ή':
      return {u'η', true, false, true};
    case u'Ί':
      return {u'ι', true, false, true};
    case u'Ό':
      return {u'ο', true, false, true};
    case u'Ύ':
      return {u'υ', true, false, true};
    case u'Ώ':
      return {u'ω', true, false, true};
    case u'Ϊ':
      return {u'ι', false, true, true};
    case u'Ϋ':
      return {u'υ', false, true, true};
    case u'ά':
      return {u'α', true, false, false};
    case u'έ':
      return {u'ε', true, false, false};
    case u'ή':
      return {u'η', true, false, false};
    case u'ί':
      return {u'ι', true, false, false};
    case u'ό':
      return {u'ο', true, false, false};
    case u'ύ':
      return {u'υ', true, false, false};
    case u'ώ':
      return {u'ω', true, false, false};
    case u'ϊ':
      return {u'ι', false, true, false};
    case u'ϋ':
      return {u'υ', false, true, false};
    case u'ΐ':
      return {u'ι', true, true, false};
    case u'ΰ':
      return {u'υ', true, true, false};
    default:
      break;
  }
  // Capitals lie 0x20 below their small letters, so Σ (U+03A3) gives σ (U+03C3), never ς; U+03A2
  // is an unassigned hole between Ρ and Σ.
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return {char16_t(c + 0x20), false, false, true};
  if (c >= 0x03B1 && c <= 0x03C9) return {c, false, false, false};
  return {0, false, false, false};
}

// Expects parts as Decompose gives them: only ι and υ may come with a dialytika, since any other
// base would turn into υ here.
char16_t Compose(char16_t base, bool accent, bool diaeresis, bool upper) {
  if (diaeresis) {
    // No single capital carries both marks, so the tonos is dropped.
    if (upper) return base == u'ι' ? u'Ϊ' : u'Ϋ';
    if (base == u'ι') return accent ? u'ΐ' : u'ϊ';
    return accent ? u'ΰ' : u'ϋ';
  }
  if (accent) {
    // The three strings run in parallel: the position of the base picks the accented letter.
    constexpr std::u16string_view kBase = u"αεηιουω";
    constexpr std::u16string_view kLower = u"άέήίόύώ";
    constexpr std::u16string_view kUpper = u"ΆΈΉΊΌΎΏ";
    const std::size_t i = kBase.find(base);
    if (i != std::u16string_view::npos) return upper ? kUpper[i] : kLower[i];
  }
  if (upper) return base == u'ς' ? u'Σ' : char16_t(base - 0x20);
  return base;
}

std::array<TGreekLetterInfo, 256> MakeInfo() {
  std::array<TGreekLetterInfo, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const TLowerParts p = Decompose(Cp1253ToUnicode(static_cast<std::uint8_t>(b)));
    // Codes that are no Greek letter keep the defaults, with Letter -1.
    if (p.Base == 0) continue;
    t[b] = {static_cast<std::int16_t>(LetterOfBase(p.Base)), p.Accent, p.Diaeresis, p.Upper};
  }
  return t;
}

}  // namespace

const std::array<TGreekLetterInfo, 256> kGreekLetterInfo = MakeInfo();

const std::array<char16_t, 256> kGreekCodeChars = [] {
  std::array<char16_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = Cp1253ToUnicode(static_cast<std::uint8_t>(b));
  return t;
}();

bool IsGreekLetter(char16_t c) {
  return Decompose(c).Base != 0;
}

char16_t GreekToLower(char16_t c) {
  const TLowerParts p = Decompose(c);
  if (p.Base == 0 || !p.Upper) return c;
  return Compose(p.Base, p.Accent, p.Diaeresis, false);
}

char16_t GreekToUpper(char16_t c) {
  const TLowerParts p = Decompose(c);
  if (p.Base == 0 || p.Upper) return c;
  return Compose(p.Base, p.Accent && !p.Diaeresis, p.Diaeresis, true);
}

char16_t StripTonos(char16_t c) {
  const TLowerParts p = Decompose(c);
  if (p.Base == 0 || !p.Accent) return c;
  return Compose(p.Base, false, p.Diaeresis, p.Upper);
}

char16_t AddTonos(char16_t c) {
  const TLowerParts p = Decompose(c);
  if (p.Base == 0 || p.Accent) return c;
  if (std::u16string_view(u"αεηιουω").find(p.Base) == std::u16string_view::npos) return c;
  if (p.Upper && p.Diaeresis) return c;
  return Compose(p.Base, true, p.Diaeresis, p.Upper);
}

// An empty word succeeds with an empty `out`; on failure `out` still holds the letters encoded
// before the bad one. ς keeps its own code, and Σ becomes σ wherever it stands.
bool EncodeGreekWord(std::u16string_view word, std::string& out) {
  out.clear();
  for (char16_t c : word) {
    if (!IsGreekLetter(c)) return false;
    const auto code = UnicodeToCp1253(GreekToLower(c));
    if (!code) return false;
    out.push_back(static_cast<char>(*code));
  }
  return true;
}

void AppendDecodedGreek(std::string_view codes, std::u16string& out) {
  const std::size_t at = out.size();
  out.resize(at + codes.size());
  // char may be signed; without the cast, codes above 127 would index outside the table.
  for (std::size_t i = 0; i < codes.size(); ++i)
    out[at + i] = kGreekCodeChars[static_cast<std::uint8_t>(codes[i])];
}

bool IsGreekVowel(char16_t lower) {
  const TLowerParts p = Decompose(lower);
  return p.Base != 0 && std::u16string_view(u"αεηιουω").find(p.Base) != std::u16string_view::npos;
}

void ApplyGreekCasing(std::u16string& word, TCasing casing) {
  if (casing == TCasing::Lower || word.empty()) return;
  if (casing == TCasing::Capital) {
    word[0] = GreekToUpper(word[0]);
    return;
  }
  // The tonos goes first because GreekToUpper would keep it: ά becomes α and then Α, not Ά, while
  // ΐ becomes ϊ and then Ϊ.
  for (char16_t& c : word) c = GreekToUpper(StripTonos(c));
}

}  // namespace zelt::restore
