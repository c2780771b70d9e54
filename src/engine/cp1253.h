#pragma once
// The Windows-1253 (Greek) code page as a lossless codec.
//
// Every one of the 256 byte values maps to one distinct UTF-16 character and
// back: defined codes to their Unicode characters, the codes Windows-1253
// leaves undefined to private-use characters U+F700 + code. Any byte string
// therefore survives a decode/encode round trip unchanged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelt {

/// The character that the Windows-1253 code `code` stands for.
char16_t Cp1253ToUnicode(std::uint8_t code);

/// The Windows-1253 code of `c`, or nothing when the code page cannot hold it.
std::optional<std::uint8_t> UnicodeToCp1253(char16_t c);

/// Whether `code` is one of the codes Windows-1253 leaves undefined.
bool IsUndefinedCp1253(std::uint8_t code);

/// Decodes bytes, one character per byte.
std::u16string DecodeCp1253(std::string_view bytes);

/// Appends the decoding of `bytes` to `out`.
void AppendDecodedCp1253(std::string_view bytes, std::u16string& out);

/// Encodes `text` into `out` (replacing its contents). Returns the index of
/// the first character the code page cannot hold, or nothing on success; on
/// failure `out` holds the bytes encoded before that character.
std::optional<std::size_t> EncodeCp1253(std::u16string_view text, std::string& out);

/// Appends the encoding of `text` to `out`; same failure rule as EncodeCp1253.
std::optional<std::size_t> AppendEncodedCp1253(std::u16string_view text, std::string& out);

}  // namespace zelt
