#pragma once
// The final-sigma rule on encoded text: σ that ends a word becomes ς, found
// sixteen bytes at a time without decoding the text.

#include <cstddef>
#include <string_view>

namespace zelt {

/// How an encoding writes σ, and the byte that turns its last byte into ς's.
struct TSigmaBytes {
  std::string_view Sigma;  ///< σ's bytes (one or two)
  char FinalLast;          ///< the last byte of ς; the others are σ's
};

/// σ and ς in Windows-1253 and in UTF-8.
inline constexpr TSigmaBytes kCp1253Sigma{"\xF3", '\xF2'};
inline constexpr TSigmaBytes kUtf8Sigma{"\xCF\x83", '\x82'};

/// Turns every σ of `text` that ends a word into ς, as the line-by-line pass
/// does: before a delimiter, before a line end `sep` (when not empty; lines
/// end in it) and at the end of `text`.
void FinalSigmaBytes(char* text, std::size_t size, std::string_view sep, TSigmaBytes sigma);

}  // namespace zelt
