#pragma once
// «#xx» codes: how saving writes a character by its Windows-1253 code.

#include <string>
#include <string_view>

#include "engine/document.h"

namespace zelt {

/// «#xx» decoding of one line, as saving does it: "#" and two hexadecimal
/// digits (either case) become the character of that Windows-1253 code, in a
/// UTF-8 or UTF-16 document too, except that there a code Windows-1253 leaves undefined
/// stays as it stands. Any other "#" stays, and a decoded character is never
/// decoded again. With `preserveHtml`, a "#" inside a tag (as the conversion's
/// tag mask marks it) or right after "&" in the line stays as it stands.
std::u16string DecodeHexCodes(std::u16string_view line, TEncoding encoding, bool preserveHtml);

}  // namespace zelt
