/*
 * Builds UTF-16 text from fuzz bytes through one shared cursor, so each read moves the next one on
 * and an exhausted input ends the text early.
 */
#include "fuzz_input.h"

#include "engine/cp1253.h"

namespace zelt::fuzz {

char16_t TFuzzInput::Char() {
  const std::uint8_t b = Byte();
  if (b != 0xFF) return Cp1253ToUnicode(b);
  return static_cast<char16_t>(Byte() | (Byte() << 8));  // an escape to any unit
}

std::u16string TFuzzInput::Text(std::size_t max) {
  // With max 8, a length byte of 20 asks for 20 % 9 = 2 characters.
  const std::size_t n = Byte() % (max + 1);
  std::u16string s;
  for (std::size_t i = 0; i < n && !rest_.empty(); ++i) s.push_back(Char());
  return s;
}

std::u16string TFuzzInput::RestAsText() {
  std::u16string s;
  while (!rest_.empty()) s.push_back(Char());
  return s;
}

}  // namespace zelt::fuzz
