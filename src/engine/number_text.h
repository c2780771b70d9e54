#pragma once
// Small number readers: the window's command line and «#xx» decoding.

#include <string_view>

namespace zelt {

/// The value 0–15 of the hexadecimal digit `c` (upper or lower case), or -1.
int HexDigitValue(char32_t c);

/// The value of `s` read as 1 to 8 hexadecimal digits, upper or lower case;
/// eight digits give the 32-bit pattern ("FFFFFFFF" is -1). Empty text, more
/// than eight characters or any character that is not a hexadecimal digit
/// give 0; callers that must tell "0" from bad text check the digits first.
int HexStrToInt(std::u16string_view s);

/// Reads a whole 32-bit integer: leading spaces, then a sign ("+" or "-") and
/// decimal digits, or a prefix ("$", "x", "X", "0x", "0X") and hexadecimal
/// digits of either case, or decimal digits, and nothing after them. Any other
/// text, and any value outside the signed 32-bit range, gives 0.
int StrToIntOrZero(std::string_view s);

}  // namespace zelt
