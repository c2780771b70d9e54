#pragma once
// Strict UTF-8 to and from UTF-16.

#include <optional>
#include <string>
#include <string_view>

namespace zelt {

/// Whether `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
/// nothing above U+10FFFF, no truncated sequence.
bool IsValidUtf8(std::string_view bytes);

/// Appends the decoding of well-formed UTF-8 to `out`; false at the first
/// malformed sequence, leaving `out` unusable.
bool AppendDecodedUtf8(std::string_view bytes, std::u16string& out);

/// Decodes well-formed UTF-8; nothing when `bytes` is not well-formed.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes);

/// Appends the UTF-8 form of `text` to `out`. A lone surrogate, which no
/// well-formed text holds, is written as U+FFFD.
void AppendEncodedUtf8(std::u16string_view text, std::string& out);

/// The UTF-8 form of `text`.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace zelt
