#pragma once
// UTF-8 to and from UTF-16: strict, or keeping malformed bytes as stand-ins.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelt {

/// Whether any of the sixteen bytes at `p` is not ASCII.
inline bool HasNonAscii(const char* p) {
#if defined(__SSE2__)
  return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) != 0;
#else
  std::uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  return ((a | b) & 0x8080808080808080ULL) != 0;
#endif
}

/// The UTF-8 bytes of `c` (not a surrogate) in the low three bytes, in
/// order from the lowest, and their count in bits 24 to 26.
constexpr std::uint32_t PackedUtf8(char16_t c) {
  if (c < 0x80) return 1u << 24 | c;
  if (c < 0x800) return 2u << 24 | (0xC0u | c >> 6) | (0x80u | (c & 0x3Fu)) << 8;
  return 3u << 24 | (0xE0u | c >> 12) | (0x80u | ((c >> 6) & 0x3Fu)) << 8 |
         (0x80u | (c & 0x3Fu)) << 16;
}

/// Writes the bytes of PackedUtf8 `packed` at `dst`, which has room for four
/// bytes; returns the end of those written.
inline char* PutPackedUtf8(char* dst, std::uint32_t packed) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(dst, &packed, 4);
  } else {
    dst[0] = static_cast<char>(packed), dst[1] = static_cast<char>(packed >> 8);
    dst[2] = static_cast<char>(packed >> 16);
  }
  return dst + ((packed >> 24) & 7);
}

/// Whether `b` continues a UTF-8 sequence rather than starting one.
constexpr bool IsUtf8Continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

/// One sequence read from UTF-8 bytes.
struct TUtf8Sequence {
  char32_t CodePoint;  ///< what a well-formed sequence encodes
  int Length;          ///< bytes taken; a malformed sequence is its longest well-formed start
  bool Ok;             ///< whether the sequence is well-formed
};

/// Reads the sequence at `p`, with `left` (at least one) bytes there: no
/// overlong form, no surrogate, nothing above U+10FFFF, nothing cut short.
/// A malformed sequence is as long as its longest well-formed start, at least
/// one byte. Every reader of UTF-8 calls this behind its own fast paths for
/// ASCII and two-byte sequences.
constexpr TUtf8Sequence ReadUtf8(const unsigned char* p, std::ptrdiff_t left) {
  const unsigned b0 = p[0];
  if (b0 < 0x80) return {b0, 1, true};
  int extra = 0;
  char32_t c = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the range of the byte after the lead
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    c = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    c = b0 & 0x0Fu;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong form
    if (b0 == 0xED) hi = 0x9F;  // no surrogate
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    c = b0 & 0x07u;
    if (b0 == 0xF0) lo = 0x90;  // no overlong form
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {0, 1, false};
  }
  for (int k = 1; k <= extra; ++k) {
    if (k >= left || p[k] < lo || p[k] > hi) return {0, k, false};
    c = c << 6 | (p[k] & 0x3Fu);
    lo = 0x80, hi = 0xBF;
  }
  return {c, extra + 1, true};
}

/// Whether `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
/// nothing above U+10FFFF, no truncated sequence.
bool IsValidUtf8(std::string_view bytes);

/// Appends the decoding of well-formed UTF-8 to `out`; false at the first
/// malformed sequence, leaving `out` unusable.
bool AppendDecodedUtf8(std::string_view bytes, std::u16string& out);

/// The stand-in character of a byte (0x80..0xFF) that is no part of
/// well-formed UTF-8: U+DC80..U+DCFF, a lone low surrogate, which no
/// well-formed text holds.
constexpr char16_t Utf8StandIn(unsigned char byte) {
  return static_cast<char16_t>(0xDC00 + byte);
}

/// Whether `c` is the stand-in of a malformed byte.
constexpr bool IsUtf8StandIn(char16_t c) {
  return c >= 0xDC80 && c <= 0xDCFF;
}

/// What reading a text as UTF-8 meets. A malformed sequence is the longest
/// start of a well-formed sequence found at a place, or else a single byte.
struct TUtf8Scan {
  std::size_t MultiByte = 0;  ///< well-formed sequences of two to four bytes
  std::size_t Malformed = 0;  ///< malformed sequences
  std::size_t First = 0;      ///< byte offset of the first malformed sequence (when any)
};

/// Counts the well-formed multi-byte and the malformed sequences of `bytes`.
TUtf8Scan ScanUtf8(std::string_view bytes);

/// Appends the decoding of `bytes` to `out`, each byte of a malformed
/// sequence as its stand-in (Utf8StandIn): AppendEncodedUtf8 gives the bytes
/// back exactly.
void AppendDecodedUtf8Lossless(std::string_view bytes, std::u16string& out);

/// Decodes well-formed UTF-8; nothing when `bytes` is not well-formed.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes);

/// Appends the UTF-8 form of `text` to `out`. A lone stand-in (U+DC80..U+DCFF)
/// is written as the byte it stands for; any other lone surrogate, which no
/// well-formed text holds, as U+FFFD.
void AppendEncodedUtf8(std::u16string_view text, std::string& out);

/// The UTF-8 form of `text`.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace zelt
