#pragma once
// Greek letters for the restorer: case, accents and the one-byte form in
// which the model stores its word forms (the Windows-1253 code).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::restore {

/// Number of base letters: α…ω with ς counted as σ.
inline constexpr int kGreekLetterCount = 24;

/// What a Windows-1253 code is as a Greek letter.
struct TGreekLetterInfo {
  std::int16_t Letter = -1;  ///< 0 = α … 23 = ω (ς is σ); -1 for anything else
  bool Accent = false;       ///< carries a tonos
  bool Diaeresis = false;    ///< carries a dialytika
  bool Upper = false;
};

/// The letter information of every Windows-1253 code.
extern const std::array<TGreekLetterInfo, 256> kGreekLetterInfo;

/// The letter information of a Windows-1253 code.
inline const TGreekLetterInfo& GreekLetterInfo(std::uint8_t code) {
  return kGreekLetterInfo[code];
}

/// The character of every Windows-1253 code (as the engine decodes it).
extern const std::array<char16_t, 256> kGreekCodeChars;

/// Whether `c` is a Greek letter of the monotonic alphabet (any case, accented or not).
bool IsGreekLetter(char16_t c);

/// Lower case of a Greek letter; other characters unchanged.
char16_t GreekToLower(char16_t c);

/// Upper case of a Greek letter keeping its tonos (Ά); ς becomes Σ.
char16_t GreekToUpper(char16_t c);

/// `c` without its tonos (ά → α, ΐ → ϊ); dialytika and other characters stay.
char16_t StripTonos(char16_t c);

/// `c` with a tonos (α → ά, ϊ → ΐ), or `c` when the letter cannot carry one.
char16_t AddTonos(char16_t c);

/// Lower-case Greek word in Windows-1253 codes; false when `word` holds
/// anything but Greek letters.
bool EncodeGreekWord(std::u16string_view word, std::string& out);

/// Appends the UTF-16 form of Windows-1253 Greek codes.
void AppendDecodedGreek(std::string_view codes, std::u16string& out);

/// Whether a lower-case Greek letter is a vowel (accented ones included).
bool IsGreekVowel(char16_t lower);

/// How a word is capitalised.
enum class TCasing { Lower, Capital, Upper };

/// Applies a casing to a lower-case Greek word: first letter upper, or all
/// upper without tonos (dialytika kept), as Greek writes capitals.
void ApplyGreekCasing(std::u16string& word, TCasing casing);

}  // namespace zelt::restore
