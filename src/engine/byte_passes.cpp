#include "engine/byte_passes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/cp1253.h"
#include "engine/passes.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

// A byte pair whose first pair needs the third byte looked at.
constexpr std::uint8_t kCheck = 0xFF;

}  // namespace

std::optional<TByteTable> ByteTableOf(const TCharTable& table) {
  TByteTable bytes{};
  for (int b = 0; b < 256; ++b) {
    const auto code = UnicodeToCp1253(table[static_cast<std::uint8_t>(b)]);
    if (!code) return std::nullopt;
    bytes[b] = *code;
  }
  return bytes;
}

void FinalSigmaBytes(char* text, std::size_t size, std::string_view sep) {
  const std::uint8_t sigma = *UnicodeToCp1253(u'σ');
  const char final = static_cast<char>(*UnicodeToCp1253(u'ς'));
  static const std::array<bool, 256> ends = [] {
    std::array<bool, 256> set{};
    for (const char16_t c : SigmaDelimiters) set[c] = true;
    return set;
  }();
  const auto fix = [&](std::size_t i) {
    const std::size_t next = i + 1;
    if (next == size || ends[static_cast<std::uint8_t>(text[next])] ||
        (!sep.empty() && std::string_view(text + next, size - next).starts_with(sep)))
      text[i] = final;
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(sigma));
  for (; i + 16 <= size; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
         mask != 0; mask &= mask - 1)
      fix(i + static_cast<std::size_t>(__builtin_ctz(mask)));
  }
#endif
  for (; i < size; ++i)
    if (static_cast<std::uint8_t>(text[i]) == sigma) fix(i);
}

namespace {

// Turns every σ (CF 83) of the UTF-8 `text` of one line that ends a word into ς.
void FinalSigmaUtf8(char* text, std::size_t size) {
  static const std::array<bool, 256> ends = [] {
    std::array<bool, 256> set{};
    for (const char16_t c : SigmaDelimiters) set[c] = true;
    return set;
  }();
  const auto fix = [&](std::size_t i) {  // `i`: a byte 83
    if (i > 0 && text[i - 1] == '\xCF' &&
        (i + 1 == size || ends[static_cast<std::uint8_t>(text[i + 1])]))
      text[i] = '\x82';
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8('\x83');
  for (; i + 16 <= size; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
         mask != 0; mask &= mask - 1)
      fix(i + static_cast<std::size_t>(__builtin_ctz(mask)));
  }
#endif
  for (; i < size; ++i)
    if (text[i] == '\x83') fix(i);
}

}  // namespace

std::optional<TPairBytes> TPairBytes::Of(const TMultiPairs& pairs, const TCharTable& table,
                                         TEncoding encoding, bool preserveHtml, bool finalSigma) {
  if (encoding != TEncoding::Windows1253 && encoding != TEncoding::Utf8) return std::nullopt;
  if (!PairsAreIndependent(pairs, preserveHtml)) return std::nullopt;
  const bool utf8 = encoding == TEncoding::Utf8;
  TPairBytes plan;
  plan.charTable_ = &table;
  plan.utf8_ = utf8;
  plan.html_ = preserveHtml;
  plan.finalSigma_ = finalSigma;
  for (int b = 0; b < 256; ++b) {
    const char16_t c = table[static_cast<std::uint8_t>(b)];
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) return std::nullopt;
  }
  if (utf8) {
    for (char16_t c = 0; c < plan.small_.size(); ++c) plan.small_[c] = PackedUtf8(table.Map(c));
    plan.growth_ = 3;
  } else {
    const auto bytes = ByteTableOf(table);
    if (!bytes) return std::nullopt;
    plan.table_ = *bytes;
  }
  const auto hasSurrogate = [](std::u16string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char16_t c) { return IsHighSurrogate(c) || IsLowSurrogate(c); });
  };
  for (const TMultiPair& pair : pairs) {
    if (pair.Source.empty()) continue;
    if (pair.Source.size() > 3 || pair.Target.size() > 3 || hasSurrogate(pair.Source) ||
        hasSurrogate(pair.Target))
      return std::nullopt;
    std::u16string mapped;
    for (const char16_t c : pair.Target) mapped += table.Map(c);
    std::string source, target;
    if (utf8) {
      source = EncodeUtf8(pair.Source);
      target = EncodeUtf8(mapped);
    } else {
      if (EncodeCp1253(mapped, target)) return std::nullopt;  // the line would not encode
      if (EncodeCp1253(pair.Source, source)) continue;        // never in a decoded line
    }
    TPairCode code;
    std::copy(source.begin(), source.end(), code.Source.begin());
    std::copy(target.begin(), target.end(), code.Target.begin());
    code.SourceSize = static_cast<std::uint8_t>(source.size());
    code.TargetSize = static_cast<std::uint8_t>(target.size());
    plan.growth_ = std::max(plan.growth_, (target.size() + source.size() - 1) / source.size());
    plan.pairs_.push_back(code);
  }
  // An occurrence of `b` can start inside one of `a` when a proper end of
  // `a` and the start of `b` agree as far as both go.
  for (TPairCode& a : plan.pairs_) {
    for (std::size_t d = 1; d < a.SourceSize && !a.MayOverlap; ++d) {
      for (const TPairCode& b : plan.pairs_) {
        const std::size_t common = std::min<std::size_t>(a.SourceSize - d, b.SourceSize);
        if (std::equal(b.Source.begin(), b.Source.begin() + common, a.Source.begin() + d))
          a.MayOverlap = true;
      }
    }
  }
  // Later pairs first, so that where two can start the earlier one is kept.
  plan.byTwo_.assign(std::size_t{1} << 16, 0);
  for (std::size_t k = plan.pairs_.size(); k-- > 0;) {
    const TPairCode& p = plan.pairs_[k];
    const auto id = static_cast<std::uint8_t>(k + 1);
    const std::size_t row = std::size_t{p.Source[0]} << 8;
    if (p.SourceSize == 1) {
      std::fill_n(plan.byTwo_.begin() + static_cast<std::ptrdiff_t>(row), 256, id);
      plan.byOne_[p.Source[0]] = id;
    } else {
      plan.byTwo_[row | p.Source[1]] = p.SourceSize == 2 ? id : kCheck;
    }
  }
  return plan;
}

unsigned TPairBytes::Resolve(const std::uint8_t* s, std::size_t n, std::size_t i) const {
  for (std::size_t k = 0; k < pairs_.size(); ++k) {
    const TPairCode& p = pairs_[k];
    if (p.SourceSize <= n - i &&
        std::equal(p.Source.begin(), p.Source.begin() + p.SourceSize, s + i))
      return static_cast<unsigned>(k + 1);
  }
  return 0;
}

// 1 + the first pair whose source starts at `i`, or 0.
inline unsigned TPairBytes::MatchAt(const std::uint8_t* s, std::size_t n, std::size_t i) const {
  const unsigned k = i + 1 < n ? byTwo_[std::size_t{s[i]} << 8 | s[i + 1]] : byOne_[s[i]];
  return k == kCheck ? Resolve(s, n, i) : k;
}

// Every occurrence the scan meets is one the pairs keep (the first pair
// starting there wins, as it claims the place before later pairs search)
// unless occurrences overlap or too many are found: then the line is given up.
// In UTF-8 no source starts inside a sequence, so the scan goes a character
// at a time.
template <bool Html, bool Utf8>
std::optional<std::size_t> TPairBytes::Convert(const std::uint8_t* s, std::size_t n,
                                               std::uint8_t* out) const {
  std::uint8_t* o = out;
  std::size_t found = 0;
  TTagState tag;
  const auto cont = [&](std::size_t k) { return (s[k] & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t b = s[i];
    const bool marked = Html && tag.Step(b);
    if (const unsigned k = MatchAt(s, n, i); k != 0) {
      if (++found > kMaxPairSearches) return std::nullopt;
      const TPairCode& p = pairs_[k - 1];
      if (p.MayOverlap)
        for (std::size_t q = i + 1; q < i + p.SourceSize; ++q)
          if (MatchAt(s, n, q) != 0) return std::nullopt;
      if (!marked) {
        std::memcpy(o, p.Target.data(), p.Target.size());
        o += p.TargetSize;
        i += p.SourceSize;
        continue;
      }
      // Protected: the character stays, and the tag goes on over the rest.
    }
    if constexpr (!Utf8) {
      *o++ = marked ? b : table_[b];
      ++i;
    } else if (b < 0x80) {
      o = reinterpret_cast<std::uint8_t*>(
          PutPackedUtf8(reinterpret_cast<char*>(o), marked ? PackedUtf8(b) : small_[b]));
      ++i;
    } else if (b >= 0xC2 && b <= 0xDF) {
      if (n - i < 2 || !cont(i + 1)) return std::nullopt;
      const auto c = static_cast<char16_t>((b & 0x1Fu) << 6 | (s[i + 1] & 0x3Fu));
      o = reinterpret_cast<std::uint8_t*>(
          PutPackedUtf8(reinterpret_cast<char*>(o), marked ? PackedUtf8(c) : small_[c]));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if (n - i < 3 || !cont(i + 1) || !cont(i + 2)) return std::nullopt;
      if ((b == 0xE0 && s[i + 1] < 0xA0) || (b == 0xED && s[i + 1] > 0x9F)) return std::nullopt;
      const auto c =
          static_cast<char16_t>((b & 0x0Fu) << 12 | (s[i + 1] & 0x3Fu) << 6 | (s[i + 2] & 0x3Fu));
      o = reinterpret_cast<std::uint8_t*>(
          PutPackedUtf8(reinterpret_cast<char*>(o), PackedUtf8(marked ? c : charTable_->Map(c))));
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      // Beyond U+FFFF: no table entry, so the sequence stays.
      if (n - i < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return std::nullopt;
      if ((b == 0xF0 && s[i + 1] < 0x90) || (b == 0xF4 && s[i + 1] > 0x8F)) return std::nullopt;
      std::memcpy(o, s + i, 4);
      o += 4;
      i += 4;
    } else {
      return std::nullopt;
    }
  }
  const auto size = static_cast<std::size_t>(o - out);
  if (finalSigma_) {
    if (Utf8) {
      FinalSigmaUtf8(reinterpret_cast<char*>(out), size);
    } else {
      FinalSigmaBytes(reinterpret_cast<char*>(out), size, {});
    }
  }
  return size;
}

std::optional<std::size_t> TPairBytes::ConvertLine(std::string_view line, char* out) const {
  const auto* s = reinterpret_cast<const std::uint8_t*>(line.data());
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  const bool html = html_ && line.find('<') != std::string_view::npos;
  if (utf8_)
    return html ? Convert<true, true>(s, line.size(), o) : Convert<false, true>(s, line.size(), o);
  return html ? Convert<true, false>(s, line.size(), o) : Convert<false, false>(s, line.size(), o);
}

}  // namespace zelt
