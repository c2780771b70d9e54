/*
 * Translates between bytes and UTF-16 characters by table look-up in both directions. The forward
 * table is computed at compile time from a short list and an arithmetic rule, and the 65,536-entry
 * reverse table is filled from it on first use, so the two cannot disagree. The append functions
 * do the work, and the other codec functions wrap them or look up a single entry.
 */
#include "engine/cp1253.h"

#include <array>
#include <vector>

namespace zelt {
namespace {

constexpr char16_t kUndefinedBase = 0xF700;

// Codes 0x80..0xBF; 0 marks an undefined code. 0xC0..0xFE follow a rule (below).
constexpr std::array<char16_t, 64> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0,      0x2039, 0,      0,      0,      0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0,      0x203A, 0,      0,      0,      0,       // 98
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0,      0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,  // B8
};

// Returns 0 for an undefined code but also for code 0 itself, so callers have to tell the two
// apart.
constexpr char16_t Defined(std::uint8_t code) {
  if (code < 0x80) return code;
  if (code < 0xC0) return kHigh[code - 0x80];
  // ΐ Α…Ρ (gap at 0xD2, as in Unicode at U+03A2) Σ…ώ: one run from U+0390.
  if (code == 0xD2 || code == 0xFF) return 0;
  // 0xC1 gives 0x0391 (Α) and 0xFE gives 0x03CE (ώ).
  return static_cast<char16_t>(0x0390 + (code - 0xC0));
}

constexpr std::array<char16_t, 256> MakeToUnicode() {
  std::array<char16_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const char16_t d = Defined(static_cast<std::uint8_t>(b));
    // An undefined code gets its own private-use character: 0x81 becomes U+F781. Code 0 is exempt
    // and stays U+0000.
    t[b] = d != 0 || b == 0 ? d : static_cast<char16_t>(kUndefinedBase + b);
  }
  return t;
}

constexpr std::array<char16_t, 256> kToUnicode = MakeToUnicode();

// Reverse look-up: 0xFFFF for "not in the code page". Built once.
const std::vector<std::uint16_t>& FromUnicode() {
  static const std::vector<std::uint16_t> table = [] {
    // Real entries are 0 to 255, so 0xFFFF cannot be mistaken for a code.
    std::vector<std::uint16_t> t(0x10000, 0xFFFF);
    // This inverts the table only while its characters are distinct; with a duplicate, the higher
    // code would win and the lower one would no longer round-trip.
    for (int b = 0; b < 256; ++b) t[kToUnicode[b]] = static_cast<std::uint16_t>(b);
    return t;
  }();
  return table;
}

}  // namespace

char16_t Cp1253ToUnicode(std::uint8_t code) {
  return kToUnicode[code];
}

std::optional<std::uint8_t> UnicodeToCp1253(char16_t c) {
  const std::uint16_t b = FromUnicode()[c];
  if (b == 0xFFFF) return std::nullopt;
  return static_cast<std::uint8_t>(b);
}

bool IsUndefinedCp1253(std::uint8_t code) {
  return code != 0 && Defined(code) == 0;
}

void AppendDecodedCp1253(std::string_view bytes, std::u16string& out) {
  const std::size_t start = out.size();
  // One byte gives exactly one character, so the final size is known and the loop can write
  // without growing the string.
  out.resize(start + bytes.size());
  char16_t* dst = out.data() + start;
  for (const char ch : bytes) *dst++ = kToUnicode[static_cast<unsigned char>(ch)];
}

std::u16string DecodeCp1253(std::string_view bytes) {
  std::u16string out;
  AppendDecodedCp1253(bytes, out);
  return out;
}

std::optional<std::size_t> AppendEncodedCp1253(std::u16string_view text, std::string& out) {
  const auto& table = FromUnicode();
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* dst = out.data() + start;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint16_t b = table[text[i]];
    if (b == 0xFFFF) {
      // Drops the unwritten tail but keeps earlier contents and the bytes encoded so far. For "aж"
      // this leaves "a" appended and returns 1, an index into `text`, not `out`.
      out.resize(start + i);
      return i;
    }
    dst[i] = static_cast<char>(b);
  }
  return std::nullopt;
}

std::optional<std::size_t> EncodeCp1253(std::u16string_view text, std::string& out) {
  out.clear();
  return AppendEncodedCp1253(text, out);
}

}  // namespace zelt
