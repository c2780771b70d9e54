#include "engine/utf8.h"

#include <cstdint>
#include <cstring>

namespace zelt {
namespace {

// Decodes one sequence starting at bytes[i]; returns the code point and
// advances i, or returns -1 for a malformed sequence.
long DecodeOne(std::string_view bytes, std::size_t& i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char b0 = at(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  long cp = 0;
  long min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return -1;
  }
  if (bytes.size() - i <= static_cast<std::size_t>(extra)) return -1;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = at(i + k);
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += extra + 1;
  return cp;
}

}  // namespace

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
    if (DecodeOne(bytes, i) < 0) return false;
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
  const auto cont = [&p](int k) { return (p[k] & 0xC0) == 0x80; };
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
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      if (left < 2 || !cont(1)) return false;
      *dst++ = static_cast<char16_t>((b0 & 0x1F) << 6 | (p[1] & 0x3F));
      p += 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      if (left < 3 || !cont(1) || !cont(2)) return false;
      if ((b0 == 0xE0 && p[1] < 0xA0) || (b0 == 0xED && p[1] > 0x9F)) return false;
      *dst++ = static_cast<char16_t>((b0 & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
      p += 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return false;
      if ((b0 == 0xF0 && p[1] < 0x90) || (b0 == 0xF4 && p[1] > 0x8F)) return false;
      const unsigned long cp =
          ((b0 & 0x07UL) << 18 | (p[1] & 0x3FUL) << 12 | (p[2] & 0x3FUL) << 6 | (p[3] & 0x3FUL)) -
          0x10000;
      *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      p += 4;
    } else {
      return false;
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
    unsigned long cp = *p++;
    if (cp < 0x80) {
      *dst++ = static_cast<unsigned char>(cp);
      continue;
    }
    if (cp < 0x800) {
      *dst++ = static_cast<unsigned char>(0xC0 | (cp >> 6));
      *dst++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (*p++ - 0xDC00);  // two units, four bytes
      *dst++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
      *dst++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      *dst++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      *dst++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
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
