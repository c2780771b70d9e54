#include "engine/utf8_map.h"

#include <bit>
#include <cstring>

#include "engine/text_basics.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

constexpr std::ptrdiff_t kChunk = std::ptrdiff_t{16} * 1024;  // input bytes converted at a time

// Writes the bytes of PackedUtf8 `e`; `dst` has room for four bytes.
inline char* Put(char* dst, std::uint32_t e) {
  return PutPackedUtf8(dst, e);
}

// Converts the sequences of [p, end) into `out`, which has room for three
// bytes per input byte and one more; nullptr at a malformed sequence.
template <bool kHtml>
const unsigned char* Run(const unsigned char* p, const unsigned char* const end, char*& out,
                         TTagState& tag, const std::array<std::uint32_t, 0x800>& small,
                         const TCharTable& table) {
  char* dst = out;  // a local, which no store through `dst` can change
  while (p < end) {
    const unsigned b0 = *p;
    std::uint32_t e;
    if (b0 < 0x80) {
      if (!kHtml && end - p >= 16 && p[15] < 0x80 &&
          !HasNonAscii(reinterpret_cast<const char*>(p))) {
        // A run of ASCII, as Greeklish is: no sequence to tell apart.
        for (int k = 0; k < 16; ++k) dst = Put(dst, small[p[k]]);
        p += 16;
        continue;
      }
      e = kHtml && tag.Step(b0) ? PackedUtf8(static_cast<char16_t>(b0)) : small[b0];
      p += 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF && end - p >= 2 && IsUtf8Continuation(p[1])) {
      const unsigned c = (b0 & 0x1Fu) << 6 | (p[1] & 0x3Fu);
      e = kHtml && tag.Open ? PackedUtf8(static_cast<char16_t>(c)) : small[c];
      p += 2;
    } else {
      const TUtf8Sequence s = ReadUtf8(p, end - p);
      if (!s.Ok) return nullptr;
      if (s.CodePoint > 0xFFFF) {
        // Beyond U+FFFF: no table entry, so the sequence stays.
        std::memcpy(dst, p, 4);
        dst += 4;
        p += 4;
        continue;
      }
      const auto c = static_cast<char16_t>(s.CodePoint);
      e = PackedUtf8(kHtml && tag.Open ? c : table.Map(c));
      p += s.Length;
    }
    dst = Put(dst, e);
  }
  out = dst;
  return p;
}

}  // namespace

TUtf8Map::TUtf8Map(const TCharTable& table) : table_(&table) {
  for (std::size_t c = 0; c < small_.size(); ++c)
    small_[c] = PackedUtf8(table.Map(static_cast<char16_t>(c)));
}

std::optional<TUtf8Map> TUtf8Map::Of(const TCharTable& table) {
  for (int b = 0; b < 256; ++b) {
    const char16_t c = table[static_cast<std::uint8_t>(b)];
    if (IsSurrogate(c)) return std::nullopt;
  }
  return TUtf8Map(table);
}

bool TUtf8Map::Append(std::string_view text, bool html, std::string& out) {
  chunk_.resize(3 * kChunk + 4);
  TTagState tag;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  const auto run = html ? Run<true> : Run<false>;
  while (p < end) {
    const unsigned char* stop = end - p > kChunk ? p + kChunk : end;
    // Pieces start at a sequence's first byte, so a malformed sequence is one in the text.
    for (int k = 0; k < 3 && stop < end && IsUtf8Continuation(*stop); ++k) --stop;
    char* dst = chunk_.data();
    p = run(p, stop, dst, tag, small_, *table_);
    if (p == nullptr) return false;
    out.append(chunk_.data(), dst);
  }
  return true;
}

}  // namespace zelt
