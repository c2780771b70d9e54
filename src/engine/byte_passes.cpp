#include "engine/byte_passes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/cp1253.h"
#include "engine/passes.h"
#include "engine/sigma_bytes.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

// No Windows-1253 code.
constexpr std::uint16_t kNone = 0xFFFF;

// The Windows-1253 code of `c`, or kNone.
std::uint16_t CodeOf(char16_t c) {
  const auto code = UnicodeToCp1253(c);
  return code ? *code : kNone;
}

// A byte pair whose first pair needs the bytes after it looked at.
constexpr std::uint8_t kCheck = 0xFF;

// The key of two bytes in TPairBytes' table of byte pairs.
constexpr std::size_t TwoKey(std::uint8_t first, std::uint8_t second) {
  return std::size_t{first} | std::size_t{second} << 8;
}

// The key of the two bytes at `p`: on little-endian machines one load.
inline std::size_t TwoBytes(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  } else {
    return TwoKey(p[0], p[1]);
  }
}

// A UTF-8 output character as PackedUtf8 gives it, with two flags of the
// final-sigma rule; kBeyond stands for a sequence beyond U+FFFF.
constexpr std::uint32_t kIsSigma = 1u << 30;
constexpr std::uint32_t kIsDelimiter = 1u << 31;
constexpr std::uint32_t kBeyond = 0;

constexpr std::uint32_t Flagged(char16_t c) {
  return PackedUtf8(c) | (IsSigmaDelimiter(c) ? kIsDelimiter : 0) | (c == u'σ' ? kIsSigma : 0);
}

// One step of the quick scan: what a byte, given the byte after it, writes.
// The low six bytes are the output, then the seventh: bits 0-2 the output's
// length, bit 3 set where a pair starts, bits 4-7 the mask the next byte's
// seventh is taken through: 0111 lets its output through, 1000 (where this
// pair's source covers the next byte) only the flag of a pair starting there,
// which would overlap. The eighth is 1 where a pair starts, so that the
// steps' sum counts them.
constexpr int kLengthShift = 48;
constexpr std::uint64_t kStartsHere = std::uint64_t{0x08} << kLengthShift;
constexpr std::uint64_t kNextKept = std::uint64_t{0x70} << kLengthShift;
constexpr std::uint64_t kNextCovered = std::uint64_t{0x80} << kLengthShift;
constexpr int kStartBit = 56;
// A step the quick scan cannot tell counts as more pairs than a line may hold.
constexpr std::uint64_t kSlow = std::uint64_t{0x80} << kStartBit;

// UTF-8 lines up to this long go the Windows-1253 way where they can.
constexpr std::size_t kNarrowMost = 4096;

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
    if (IsSurrogate(c)) return std::nullopt;
  }
  if (utf8) {
    for (std::size_t c = 0; c < plan.small_.size(); ++c)
      plan.small_[c] = Flagged(table.Map(static_cast<char16_t>(c)));
    plan.growth_ = 3;
    plan.plainGrowth_ = 3;
  } else {
    const auto bytes = ByteTableOf(table);
    if (!bytes) return std::nullopt;
    plan.table_ = *bytes;
  }
  const auto hasSurrogate = [](std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), IsSurrogate);
  };
  for (const TMultiPair& pair : pairs) {
    if (pair.Source.empty()) continue;
    if (pair.Source.size() > 3 || pair.Target.size() > 3 || hasSurrogate(pair.Source) ||
        hasSurrogate(pair.Target))
      return std::nullopt;
    std::u16string mapped;
    for (const char16_t c : pair.Target) mapped += table.Map(c);
    TPairCode code;
    if (finalSigma && !mapped.empty()) {
      // The rule within the target now; at its ends as the line is written.
      for (std::size_t i = 0; i + 1 < mapped.size(); ++i)
        if (mapped[i] == u'σ' && IsSigmaDelimiter(mapped[i + 1])) mapped[i] = u'ς';
      code.StartsWithDelimiter = IsSigmaDelimiter(mapped.front());
      code.EndsWithSigma = mapped.back() == u'σ';
    }
    std::string source, target;
    if (utf8) {
      source = EncodeUtf8(pair.Source);
      target = EncodeUtf8(mapped);
    } else {
      if (EncodeCp1253(mapped, target)) return std::nullopt;  // the line would not encode
      if (EncodeCp1253(pair.Source, source)) continue;        // never in a decoded line
    }
    std::copy(source.begin(), source.end(), code.Source.begin());
    std::copy(target.begin(), target.end(), code.Target.begin());
    code.SourceSize = static_cast<std::uint8_t>(source.size());
    plan.wideSources_ = plan.wideSources_ || source.size() > pair.Source.size();
    code.TargetSize = static_cast<std::uint8_t>(target.size());
    plan.growth_ = std::max(plan.growth_, (target.size() + source.size() - 1) / source.size());
    const std::size_t plain = plan.plainGrowth_ * source.size();
    plan.pairGrowth_ += kMaxPairSearches * (target.size() > plain ? target.size() - plain : 0);
    plan.pairs_.push_back(code);
  }
  if (utf8 && plan.wideSources_) {
    // Lines of Greek, in UTF-8, go the Windows-1253 way when it is there.
    if (auto narrow = Of(pairs, table, TEncoding::Windows1253, preserveHtml, finalSigma)) {
      plan.narrow_ = std::make_shared<const TPairBytes>(std::move(*narrow));
      plan.growth_ = std::max(plan.growth_, 3 * plan.narrow_->growth_);
      for (int b = 0; b < 256; ++b)
        plan.fromCodes_[b] = PackedUtf8(Cp1253ToUnicode(static_cast<std::uint8_t>(b)));
      for (std::size_t c = 0; c < plan.toCodes_.size(); ++c)
        plan.toCodes_[c] = CodeOf(static_cast<char16_t>(c));
    }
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
    if (p.SourceSize == 1) {
      for (int next = 0; next < 256; ++next)
        plan.byTwo_[TwoKey(p.Source[0], static_cast<std::uint8_t>(next))] = id;
      plan.byOne_[p.Source[0]] = id;
    } else {
      plan.byTwo_[TwoKey(p.Source[0], p.Source[1])] = p.SourceSize == 2 ? id : kCheck;
    }
  }
  plan.BuildSteps();
  return plan;
}

void TPairBytes::BuildSteps() {
  const std::uint8_t sigmaEnd = utf8_ ? 0x83 : *UnicodeToCp1253(u'σ');
  const std::uint8_t finalEnd =
      utf8_ ? static_cast<std::uint8_t>(kUtf8Sigma.FinalLast) : *UnicodeToCp1253(u'ς');
  const std::size_t sigmaAt = utf8_ ? 1 : 0;  // the byte of σ that ς changes
  const auto bytesOf = [](const std::uint8_t* b, std::size_t size) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{b[i]} << (8 * i);
    return v | std::uint64_t{size} << kLengthShift | kNextKept;
  };
  // A byte on its own: its output, whether that is σ, whether a delimiter.
  struct TPlain {
    std::uint64_t Step;
    bool Sigma;
    bool Delimiter;
  };
  const auto plain = [&](std::uint8_t b) -> TPlain {
    if (utf8_) {
      if (b >= 0x80) return {kSlow, false, false};
      const std::uint32_t e = small_[b];
      std::array<std::uint8_t, 4> bytes{};
      std::memcpy(bytes.data(), &e, 4);  // only where the machine is little-endian
      return {bytesOf(bytes.data(), (e >> 24) & 7), (e & kIsSigma) != 0, (e & kIsDelimiter) != 0};
    }
    const std::uint8_t code = table_[b];
    return {bytesOf(&code, 1), code == sigmaEnd, IsSigmaDelimiter(Cp1253ToUnicode(code))};
  };
  const auto pairStep = [&](const TPairCode& p) {
    if (p.TargetSize > 6 || (finalSigma_ && p.EndsWithSigma)) return kSlow;
    const std::uint64_t step =
        bytesOf(p.Target.data(), p.TargetSize) | kStartsHere | std::uint64_t{1} << kStartBit;
    return p.SourceSize == 2 ? (step & ~kNextKept) | kNextCovered : step;
  };
  const auto toFinal = [&](std::uint64_t step) {
    return (step & ~(std::uint64_t{0xFF} << (8 * sigmaAt))) | std::uint64_t{finalEnd}
                                                                  << (8 * sigmaAt);
  };
  steps_.assign(std::size_t{1} << 16, 0);
  for (int b0 = 0; b0 < 256; ++b0) {
    for (int b1 = 0; b1 < 256; ++b1) {
      const std::size_t key = TwoKey(static_cast<std::uint8_t>(b0), static_cast<std::uint8_t>(b1));
      const unsigned k = byTwo_[key];
      std::uint64_t& step = steps_[key];
      if (k == kCheck) {
        step = kSlow;
      } else if (k != 0) {
        step = pairStep(pairs_[k - 1]);
      } else {
        const TPlain a = plain(static_cast<std::uint8_t>(b0));
        step = a.Step;
        if (!finalSigma_ || !a.Sigma) continue;
        // σ before a delimiter, where a pair starting next agrees with the
        // byte on its own about being one.
        const TPlain next = plain(static_cast<std::uint8_t>(b1));
        for (const TPairCode& p : pairs_)
          if (p.Source[0] == b1 && p.StartsWithDelimiter != next.Delimiter) step |= kSlow;
        if (next.Delimiter) step = toFinal(step);
      }
    }
  }
  for (int b0 = 0; b0 < 256; ++b0) {
    const unsigned k = byOne_[b0];
    const TPlain a = plain(static_cast<std::uint8_t>(b0));
    lastSteps_[b0] = k != 0                   ? pairStep(pairs_[k - 1])
                     : finalSigma_ && a.Sigma ? toFinal(a.Step)
                                              : a.Step;
  }
}

// The quick scan, for lines where every step is known from a byte and the
// next: each byte writes its step's output unless a pair's source covers it.
// Nothing when a step is slow, occurrences overlap or too many are found.
inline std::size_t TPairBytes::QuickLine(const std::uint8_t* s, std::size_t n,
                                         std::uint8_t* out) const {
  if (std::endian::native != std::endian::little || n == 0) return kNoLine;
  std::uint8_t* o = out;
  std::uint64_t keep = 0x7, overlap = 0, starts = 0;  // `keep`: the previous step's mask
  const std::uint64_t* steps = steps_.data();
  const auto put = [&](std::uint64_t step) {
    std::memcpy(o, &step, 8);
    const std::uint64_t kept = (step >> kLengthShift) & keep;
    o += kept & 7;
    overlap |= kept;  // bit 3: a pair starting where a source covers the byte
    starts += step >> kStartBit;
    keep = step >> (kLengthShift + 4);
  };
  std::size_t t = 0;
  for (; t + 16 < n; t += 16) {
// Two at a time: the compiler would unroll all sixteen and run out of registers.
#pragma GCC unroll 2
    for (std::size_t k = 0; k < 16; ++k) put(steps[TwoBytes(s + t + k)]);
    if (starts > kMaxPairSearches) return kNoLine;  // no use going on
  }
  for (; t + 1 < n; ++t) put(steps[TwoBytes(s + t)]);
  put(lastSteps_[s[n - 1]]);
  if ((overlap & 8) != 0 || starts > kMaxPairSearches) return kNoLine;
  return static_cast<std::size_t>(o - out);
}

unsigned TPairBytes::Resolve(const std::uint8_t* s, std::size_t n, std::size_t i,
                             std::size_t from) const {
  for (std::size_t k = from; k < pairs_.size(); ++k) {
    const TPairCode& p = pairs_[k];
    if (p.SourceSize <= n - i &&
        std::equal(p.Source.begin(), p.Source.begin() + p.SourceSize, s + i))
      return static_cast<unsigned>(k + 1);
  }
  return 0;
}

// 1 + the first pair whose source starts at `i`, or 0.
inline unsigned TPairBytes::MatchAt(const std::uint8_t* s, std::size_t n, std::size_t i) const {
  const unsigned k = i + 1 < n ? byTwo_[TwoBytes(s + i)] : byOne_[s[i]];
  return k == kCheck ? Resolve(s, n, i) : k;
}

// What the UTF-8 character at `s[i]` becomes (as it is with `raw`) and its
// length; false when the sequence is malformed. A character beyond U+FFFF
// has no table entry and stays (kBeyond).
inline bool TPairBytes::Utf8At(const std::uint8_t* s, std::size_t n, std::size_t& i, bool raw,
                               std::uint32_t& e) const {
  const std::uint8_t b = s[i];
  if (b < 0x80) {
    e = raw ? Flagged(b) : small_[b];
    i += 1;
    return true;
  }
  if (b >= 0xC2 && b <= 0xDF && n - i >= 2 && IsUtf8Continuation(s[i + 1])) {
    const auto c = static_cast<char16_t>((b & 0x1Fu) << 6 | (s[i + 1] & 0x3Fu));
    e = raw ? Flagged(c) : small_[c];
    i += 2;
    return true;
  }
  const TUtf8Sequence q = ReadUtf8(s + i, static_cast<std::ptrdiff_t>(n - i));
  if (!q.Ok) return false;
  if (q.CodePoint > 0xFFFF) {
    e = kBeyond;
  } else {
    const auto c = static_cast<char16_t>(q.CodePoint);
    e = Flagged(raw ? c : charTable_->Map(c));
  }
  i += static_cast<std::size_t>(q.Length);
  return true;
}

// Writes the character Utf8At found, `s[i]` being its start.
inline std::uint8_t* PutUtf8(std::uint8_t* o, std::uint32_t e, const std::uint8_t* s,
                             std::size_t i) {
  if (e == kBeyond) {
    std::memcpy(o, s + i, 4);
    return o + 4;
  }
  return reinterpret_cast<std::uint8_t*>(PutPackedUtf8(reinterpret_cast<char*>(o), e));
}

// The end of the run of ASCII bytes of [i, end).
inline std::size_t AsciiEnd(const std::uint8_t* s, std::size_t i, std::size_t end) {
  for (; i + 16 <= end; i += 16)
    if (HasNonAscii(reinterpret_cast<const char*>(s + i))) break;
  while (i < end && s[i] < 0x80) ++i;
  return i;
}

// Where the first line end `sep` (one or two bytes) at or after `from` in
// `text` starts, or npos.
inline std::size_t FindLineEnd(std::string_view text, std::string_view sep, std::size_t from) {
  const char* p = text.data();
  for (;;) {
    const void* at = std::memchr(p + from, sep[0], text.size() - from);
    if (at == nullptr) return std::string_view::npos;
    const auto i = static_cast<std::size_t>(static_cast<const char*>(at) - p);
    if (sep.size() == 1 || (i + 1 < text.size() && p[i + 1] == sep[1])) return i;
    from = i + 1;
  }
}

// Each pair keeps the occurrences it meets until it has found
// kMaxPairSearches; past that its occurrences are plain text to the later
// pairs. Where pairs below the limit start, the first of them claims the
// place, as it does before later pairs search; in a tag each of them counts
// it. A claimed source inside which a pair below the limit starts gives the
// line up: there the order of the pairs decides. In UTF-8 no source starts
// inside a sequence, so the scan goes a character at a time. This is the way
// of the lines the quick scan cannot take.
template <bool Html, bool Utf8>
std::optional<std::size_t> TPairBytes::Scan(const std::uint8_t* s, std::size_t n,
                                            std::uint8_t* out) const {
  std::uint8_t* o = out;
  std::array<std::size_t, kMaxPairs> found{};
  std::size_t searching = pairs_.size();  // pairs below the limit
  const auto take = [&](unsigned k) {     // counts an occurrence of pair k (1-based)
    if (++found[k - 1] == kMaxPairSearches) --searching;
  };
  // 1 + the first pair below the limit at `q` from pair `k` (1-based) on, or 0.
  const auto searchingAt = [&](std::size_t q, unsigned k) {
    while (k != 0 && found[k - 1] >= kMaxPairSearches) k = Resolve(s, n, q, k);
    return k;
  };
  TTagState tag;
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = s[i];
    const bool marked = Html && tag.Step(b);
    if (searching == 0) {
      if constexpr (!Html && !Utf8) break;  // the rest through the table alone
    } else if (const unsigned first = MatchAt(s, n, i); first != 0) {
      if (marked) {  // protected: the character stays, the tag goes on over the rest
        for (unsigned k = searchingAt(i, first); k != 0; k = searchingAt(i, Resolve(s, n, i, k)))
          take(k);
      } else if (const unsigned k = searchingAt(i, first); k != 0) {
        take(k);
        const TPairCode& p = pairs_[k - 1];
        if (p.MayOverlap)
          for (std::size_t q = i + 1; q < i + p.SourceSize; ++q)
            if (searchingAt(q, MatchAt(s, n, q)) != 0) return std::nullopt;
        std::memcpy(o, p.Target.data(), p.Target.size());
        o += p.TargetSize;
        i += p.SourceSize;
        continue;
      }
    }
    if constexpr (Utf8) {
      const std::size_t at = i;
      std::uint32_t e;
      if (!Utf8At(s, n, i, marked, e)) return std::nullopt;
      o = PutUtf8(o, e, s, at);
    } else {
      *o++ = marked ? b : table_[b];
      ++i;
    }
  }
  for (; i < n; ++i) *o++ = table_[s[i]];
  const auto size = static_cast<std::size_t>(o - out);
  if (finalSigma_) {
    FinalSigmaBytes(reinterpret_cast<char*>(out), size, {}, Utf8 ? kUtf8Sigma : kCp1253Sigma);
  }
  return size;
}

// Whether Line may take `line`, as far as that is known without scanning it.
bool TPairBytes::MayTake(std::string_view line) const {
  if (!utf8_ || !wideSources_ || line.size() <= kNarrowMost) return true;
  return AsciiEnd(reinterpret_cast<const std::uint8_t*>(line.data()), 0, line.size()) ==
         line.size();
}

// A UTF-8 line whose characters Windows-1253 holds, through the passes for
// that code page: read into it, converted, written back as UTF-8. Long lines
// and others go the general way.
std::size_t TPairBytes::NarrowLine(std::string_view line, char* out) const {
  if (!narrow_ || line.size() > kNarrowMost) return kNoLine;
  std::array<std::uint8_t, kNarrowMost> codes;
  std::size_t n = 0;
  const auto* s = reinterpret_cast<const std::uint8_t*>(line.data());
  for (std::size_t i = 0; i < line.size();) {
    const std::uint8_t b = s[i];
    if (b < 0x80) {  // the same code
      codes[n++] = b;
      ++i;
      continue;
    }
    if (b >= 0xC2 && b <= 0xDF && i + 1 < line.size() && IsUtf8Continuation(s[i + 1])) {
      const std::uint16_t code = toCodes_[(b & 0x1Fu) << 6 | (s[i + 1] & 0x3Fu)];  // Greek
      if (code == kNone) return kNoLine;
      codes[n++] = static_cast<std::uint8_t>(code);
      i += 2;
      continue;
    }
    const TUtf8Sequence q = ReadUtf8(s + i, static_cast<std::ptrdiff_t>(line.size() - i));
    if (!q.Ok || q.CodePoint > 0xFFFF) return kNoLine;
    const auto c = static_cast<char16_t>(q.CodePoint);
    const std::uint16_t code = c < toCodes_.size() ? toCodes_[c] : CodeOf(c);
    if (code == kNone) return kNoLine;
    codes[n++] = static_cast<std::uint8_t>(code);
    i += static_cast<std::size_t>(q.Length);
  }
  std::array<std::uint8_t, kNarrowMost * 3 + kSlack> converted;
  const std::size_t size =
      narrow_->Line(std::string_view(reinterpret_cast<const char*>(codes.data()), n),
                    reinterpret_cast<char*>(converted.data()));
  if (size == kNoLine) return kNoLine;
  char* o = out;
  for (std::size_t i = 0; i < size; ++i) o = PutPackedUtf8(o, fromCodes_[converted[i]]);
  return static_cast<std::size_t>(o - out);
}

inline std::size_t TPairBytes::Line(std::string_view line, char* out) const {
  const auto* s = reinterpret_cast<const std::uint8_t*>(line.data());
  const std::size_t n = line.size();
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  // Sources beyond ASCII would be checked past two bytes at most places of
  // a line beyond ASCII: the general passes find them sooner.
  if (utf8_ && wideSources_ && AsciiEnd(s, 0, n) != n) return NarrowLine(line, out);
  const bool tags = html_ && line.find('<') != std::string_view::npos;
  if (!tags)
    if (const std::size_t size = QuickLine(s, n, o); size != kNoLine) return size;
  const auto size = tags ? (utf8_ ? Scan<true, true>(s, n, o) : Scan<true, false>(s, n, o))
                         : (utf8_ ? Scan<false, true>(s, n, o) : Scan<false, false>(s, n, o));
  return size.value_or(kNoLine);
}

std::optional<std::size_t> TPairBytes::ConvertLine(std::string_view line, char* out) const {
  const std::size_t size = Line(line, out);
  if (size == kNoLine) return std::nullopt;
  return size;
}

TPairBytes::TLinesDone TPairBytes::ConvertLines(std::string_view text, std::string_view sep,
                                                char* out, std::size_t room) const {
  TLinesDone done;
  while (done.In < text.size()) {
    const std::size_t end = FindLineEnd(text, sep, done.In);
    const bool ended = end != std::string_view::npos;
    const std::string_view line = text.substr(done.In, (ended ? end : text.size()) - done.In);
    const std::size_t needs = RoomFor(line.size()) + sep.size();
    if (needs > room - done.Out) {
      if (MayTake(line)) done.Room = needs;
      break;
    }
    const std::size_t size = Line(line, out + done.Out);
    if (size == kNoLine) break;
    done.Out += size;
    if (ended) {
      std::memcpy(out + done.Out, sep.data(), sep.size());
      done.Out += sep.size();
    }
    done.In += line.size() + (ended ? sep.size() : 0);
    ++done.Lines;
  }
  return done;
}

}  // namespace zelt
