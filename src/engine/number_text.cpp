/*
 * Turns digit text into integers one digit at a time, with 0 as the answer for refused text. Both
 * readers take hexadecimal digits through HexDigitValue, whose -1 makes them give up.
 */
#include "engine/number_text.h"

#include <cstdint>
#include <limits>

namespace zelt {
namespace {

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int HexStrToInt(std::u16string_view s) {
  if (s.empty() || s.size() > 8) return 0;
  // Unsigned, so that a digit may be shifted into the top bit; the cap of eight characters keeps
  // digits from being shifted out.
  std::uint32_t value = 0;
  for (const char16_t c : s) {
    const int d = HexDigitValue(static_cast<char32_t>(c));
    if (d < 0) return 0;
    value = value << 4 | static_cast<std::uint32_t>(d);
  }
  return static_cast<int>(value);  // two's complement: eight digits wrap to negative
}

int HexDigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  return -1;
}

int StrToIntOrZero(std::string_view s) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  int base = 10;
  // A sign rules out a prefix: "-$10" stays decimal and gives 0 at the "$".
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
  } else if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') {
    base = 16;
    ++i;
  } else if (s.substr(i, 2) == "0x" || s.substr(i, 2) == "0X") {
    base = 16;
    i += 2;
  }
  if (i == s.size()) return 0;
  // One past the largest magnitude: 2^31 for "-2147483648", 2^31 - 1 otherwise.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                      : std::numeric_limits<int>::max();
  std::int64_t value = 0;
  for (; i < s.size(); ++i) {
    const int d = base == 16 ? HexDigitValue(static_cast<unsigned char>(s[i]))
                             : (IsDecimalDigit(s[i]) ? s[i] - '0' : -1);
    if (d < 0) return 0;
    value = value * base + d;
    // Tested after each digit, so the 64-bit value cannot overflow however long the text.
    // Hexadecimal does not wrap here: "$FFFFFFFF" gives 0, not -1.
    if (value > limit) return 0;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace zelt
