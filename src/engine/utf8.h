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
