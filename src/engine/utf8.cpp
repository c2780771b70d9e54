#include "engine/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/text_basics.h"

namespace zelt {
namespace {

// Writes `c` (not a surrogate) at `dst` as one or two UTF-16 units; returns
// the end of those written.
inline char16_t* PutUtf16(char16_t* dst, char32_t c) {
  if (c < 0x10000) {
    *dst++ = static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    *dst++ = static_cast<char16_t>(0xD800 + (c >> 10));
    *dst++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
  return dst;
}

// How many of the sixteen bytes at `p`, the first starting a sequence, are
// only ASCII and whole two-byte sequences (with `multiByte` raised by those
// sequences): 16, or 15 when the last byte starts a sequence, or 0 when
// anything else is among them.
inline int AsciiAndTwoByte(const unsigned char* p, std::size_t& multiByte) {
#if defined(__SSE2__)
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  if (_mm_movemask_epi8(x) == 0) return 16;
  // As signed bytes: leads C2..DF are -62..-33, continuations 80..BF -128..-65.
  const __m128i lead =
      _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(-63)), _mm_cmplt_epi8(x, _mm_set1_epi8(-32)));
  const auto leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
  const auto conts =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(-64))));
  const auto ascii = ~static_cast<unsigned>(_mm_movemask_epi8(x)) & 0xFFFFu;
  // Every byte is one of the three, and the continuations are exactly the
  // bytes after the leads.
  if ((ascii | leads | conts) != 0xFFFFu || ((leads << 1) & 0xFFFFu) != conts) return 0;
  const int open = static_cast<int>(leads >> 15);
  // A table, as the processors this is built for need not count bits.
  static constexpr std::array<std::uint8_t, 256> kBits = [] {
    std::array<std::uint8_t, 256> bits{};
    for (unsigned b = 1; b < 256; ++b) bits[b] = static_cast<std::uint8_t>(bits[b / 2] + (b & 1));
    return bits;
  }();
  multiByte +=
      std::size_t{kBits[leads & 0xFF]} + kBits[leads >> 8] - static_cast<std::size_t>(open);
  return 16 - open;
#else
  (void)p;
  (void)multiByte;
  return 0;
#endif
}

}  // namespace

TUtf8Scan ScanUtf8(std::string_view bytes) {
  TUtf8Scan scan;
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = begin + bytes.size();
  const auto* p = begin;
  while (p < end) {
    if (end - p >= 16) {
      if (const int n = AsciiAndTwoByte(p, scan.MultiByte); n > 0) {
        p += n;  // ASCII and Greek letters, as most text is
        continue;
      }
    }
    if (p[0] < 0x80) {
      ++p;
      continue;
    }
    // Two-byte sequences are most of Greek UTF-8: taken without ReadUtf8.
    if (p[0] >= 0xC2 && p[0] <= 0xDF && end - p >= 2 && IsUtf8Continuation(p[1])) {
      ++scan.MultiByte;
      p += 2;
      continue;
    }
    const TUtf8Sequence s = ReadUtf8(p, end - p);
    if (s.Ok) {
      if (s.Length > 1) ++scan.MultiByte;
    } else if (scan.Malformed++ == 0) {
      scan.First = static_cast<std::size_t>(p - begin);
    }
    p += s.Length;
  }
  return scan;
}

void AppendDecodedUtf8Lossless(std::string_view bytes, std::u16string& out) {
  const std::size_t start = out.size();
  if (AppendDecodedUtf8(bytes, out)) return;  // the common case, and the fast one
  out.resize(start);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const TUtf8Sequence s = ReadUtf8(p, end - p);
    if (s.Ok) {
      char16_t units[2];
      out.append(units, PutUtf16(units, s.CodePoint));
    } else {
      for (int k = 0; k < s.Length; ++k) out.push_back(Utf8StandIn(p[k]));
    }
    p += s.Length;
  }
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // ASCII runs are by far the most common; skip them eight bytes at a time.
    while (i + 8 <= bytes.size()) {
      std::uint64_t w = 0;
      for (int k = 0; k < 8; ++k)
        w |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
      if (w & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= bytes.size()) break;
    const TUtf8Sequence s = ReadUtf8(reinterpret_cast<const unsigned char*>(bytes.data()) + i,
                                     static_cast<std::ptrdiff_t>(bytes.size() - i));
    if (!s.Ok) return false;
    i += static_cast<std::size_t>(s.Length);
  }
  return true;
}

// Validates and decodes in one pass, since whole files go through here, and
// sizes the output exactly.
bool AppendDecodedUtf8(std::string_view bytes, std::u16string& out) {
  // No sequence gives more units than it has bytes, so this is room enough;
  // the string is cut to what was written at the end.
  const std::size_t start = out.size();
  out.resize(start + bytes.size());
  char16_t* dst = out.data() + start;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const unsigned b0 = *p;
    const std::ptrdiff_t left = end - p;
    if (b0 < 0x80) {
      std::uint64_t w;
      if (left >= 8 && (std::memcpy(&w, p, 8), (w & 0x8080808080808080ULL) == 0)) {
        for (int k = 0; k < 8; ++k) dst[k] = p[k];  // a run of ASCII, eight at a time
        p += 8;
        dst += 8;
        continue;
      }
      *dst++ = static_cast<char16_t>(b0);
      p += 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && IsUtf8Continuation(p[1])) {
      *dst++ = static_cast<char16_t>((b0 & 0x1F) << 6 | (p[1] & 0x3F));  // Greek, mostly
      p += 2;
    } else {
      const TUtf8Sequence s = ReadUtf8(p, left);
      if (!s.Ok) return false;
      dst = PutUtf16(dst, s.CodePoint);
      p += s.Length;
    }
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return true;
}

std::optional<std::u16string> DecodeUtf8(std::string_view bytes) {
  std::u16string out;
  if (!AppendDecodedUtf8(bytes, out)) return std::nullopt;
  return out;
}

void AppendEncodedUtf8(std::u16string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + 3 * text.size());  // no unit takes more than three bytes
  auto* dst = reinterpret_cast<unsigned char*>(out.data() + start);
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    // Latin and Greek text mixes one-byte and two-byte characters at every
    // turn: both bytes are written and the step chosen, with no branch to
    // mispredict (the second byte is overwritten after a one-byte character;
    // the room for three bytes a unit covers it).
    while (p < end && *p < 0x800) {
      const unsigned c = *p++;
      const bool two = c >= 0x80;
      dst[0] = static_cast<unsigned char>(two ? 0xC0 | (c >> 6) : c);
      dst[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      dst += two ? 2 : 1;
    }
    if (p == end) break;
    unsigned long cp = *p++;
    if (IsHighSurrogate(static_cast<char16_t>(cp)) && p < end && IsLowSurrogate(*p)) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (*p++ - 0xDC00);  // two units, four bytes
      *dst++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
      *dst++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      *dst++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      *dst++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      continue;
    }
    if (IsUtf8StandIn(static_cast<char16_t>(cp))) {
      *dst++ = static_cast<unsigned char>(cp - 0xDC00);
      continue;
    }
    if (IsSurrogate(static_cast<char16_t>(cp))) cp = 0xFFFD;
    *dst++ = static_cast<unsigned char>(0xE0 | (cp >> 12));
    *dst++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    *dst++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  }
  out.resize(static_cast<std::size_t>(reinterpret_cast<char*>(dst) - out.data()));
}

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  AppendEncodedUtf8(text, out);
  return out;
}

}  // namespace zelt
