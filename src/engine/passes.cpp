#include "engine/passes.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/pass_scratch.h"
#include "engine/search.h"
#include "engine/text_basics.h"

namespace zelt {
namespace {

constexpr char16_t kSmallSigma = u'σ';
constexpr char16_t kFinalSigma = u'ς';

// Appends the inside-tag flag after each of `chars`, going on from the last one.
void AppendTagFlags(std::vector<std::uint8_t>& inside, std::u16string_view chars) {
  const std::size_t start = inside.size();
  inside.resize(start + chars.size());
  TTagState tag{start > 0 && inside[start - 1] != 0};
  std::uint8_t* f = inside.data() + start;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    tag.Step(chars[i]);
    f[i] = tag.Open;
  }
}

// Moves a rebuilt line into place. Short lines are copied so that both keep
// their buffers and no allocation happens per call; long ones swap buffers.
void TakeResult(std::u16string& line, std::u16string& out) {
  constexpr std::size_t kCopyBelow = 4096;
  if (out.size() < kCopyBelow) {
    line.assign(out);
  } else {
    line.swap(out);
  }
}

// The characters a line holds, hashed to 256 bits by their low byte: a source
// with a character the line lacks cannot occur in it. Replacements only add
// characters to the summary, so it stays a superset of the line's.
struct CharSummary {
  std::array<std::uint64_t, 4> bits{};
  void Add(char16_t c) { bits[(c >> 6) & 3] |= std::uint64_t{1} << (c & 63); }
  void Add(std::u16string_view s) {
    for (const char16_t c : s) Add(c);
  }
  bool Has(char16_t c) const { return (bits[(c >> 6) & 3] >> (c & 63)) & 1; }
  bool MayContain(std::u16string_view s) const {
    for (const char16_t c : s)
      if (!Has(c)) return false;
    return true;
  }
};

}  // namespace

std::vector<bool> TagMask(std::u16string_view line) {
  std::vector<bool> mask(line.size());
  TTagState tag;
  for (std::size_t i = 0; i < line.size(); ++i) mask[i] = tag.Step(line[i]);
  return mask;
}

void SingleCharPass(std::span<char16_t> line, const TCharTable& table, bool preserveHtml) {
  char16_t* p = line.data();
  const std::size_t n = line.size();
  if (!preserveHtml) {
    for (std::size_t i = 0; i < n; ++i) p[i] = table.Map(p[i]);
    return;
  }
  TTagState tag;
  for (std::size_t i = 0; i < n; ++i)
    if (!tag.Step(p[i])) p[i] = table.Map(p[i]);
}

namespace {

// The final-sigma rule, over one line or, with kLines, over lines that
// `lineEnd` separates (a σ before it ends its line).
template <bool kLines>
void FinalSigma(std::span<char16_t> text, char16_t lineEnd) {
  const std::size_t n = text.size();
  if (n == 0) return;
  char16_t* p = text.data();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (p[i] == kSmallSigma && (IsSigmaDelimiter(p[i + 1]) || (kLines && p[i + 1] == lineEnd)))
      p[i] = kFinalSigma;
  }
  if (p[n - 1] == kSmallSigma) p[n - 1] = kFinalSigma;
}

}  // namespace

void FinalSigmaPass(std::span<char16_t> line) {
  FinalSigma<false>(line, 0);
}

void FinalSigmaPassLines(std::span<char16_t> text, char16_t lineEnd) {
  FinalSigma<true>(text, lineEnd);
}

TReplaceCount ReplaceRescanning(std::u16string& line, std::u16string_view source,
                                std::u16string_view target, std::size_t maxSearches,
                                bool protectTags, TPassScratch* lent) {
  TReplaceCount count;
  const std::size_t m = source.size();
  if (m == 0 || maxSearches == 0) return count;
  const std::size_t first = FindFirst(line, source, 0);
  if (first == std::u16string_view::npos) return count;

  TPassScratch own;
  TPassScratch& scratch = lent ? *lent : own;
  const std::u16string_view s = line;
  std::u16string& out = scratch.Out;
  // Without a "<" in the line or the target nothing can ever be inside a tag.
  if (protectTags && target.find(u'<') == std::u16string_view::npos &&
      FindFirst(s, u"<", 0) == std::u16string_view::npos)
    protectTags = false;

  const auto hasTagChar = [](std::u16string_view t) {
    return t.find_first_of(u"<>") != std::u16string_view::npos;
  };
  if (!target.empty() &&
      std::none_of(source.begin(), source.end(),
                   [&](char16_t c) { return target.find(c) != std::u16string_view::npos; }) &&
      (!protectTags || (!hasTagChar(source) && !hasTagChar(target)))) {
    // A target that shares no character with the source can take part in no
    // later occurrence, so the occurrences are those of the line as given,
    // left to right; and where neither holds "<" or ">", replacing moves no
    // tag, so the line as given also tells which occurrences are protected.
    out.clear();
    std::size_t done = 0;     // copied to `out` up to here
    std::size_t scanned = 0;  // tag state known up to here
    bool inside = false;
    for (std::size_t p = first; p != std::u16string_view::npos;) {
      bool isProtected = false;
      if (protectTags) {
        for (; scanned < p; ++scanned) inside = TTagState::OpenAfter(inside, s[scanned]);
        isProtected = TTagState::Marks(inside, s[p]);
      }
      if (isProtected) {
        p = ++count.Found == maxSearches ? std::u16string_view::npos : FindFirst(s, source, p + 1);
        continue;
      }
      out.append(s.substr(done, p - done));
      out.append(target);
      done = p + m;
      p = ++count.Found == maxSearches ? std::u16string_view::npos : FindFirst(s, source, done);
    }
    count.LimitReached = count.Found == maxSearches;
    if (count.LimitReached) {
      line.replace(0, done, out);  // the rest of a long line stays where it is
    } else {
      out.append(s.substr(done));
      TakeResult(line, out);
    }
    return count;
  }

  // `out` is the line as it stands up to the scan point; it never holds an
  // occurrence that has not been dealt with, so the next one ends at the
  // character pushed next and is the first of the line. Characters still to
  // scan are the pending stack (inserted target text, reversed) and then the
  // rest of the original line from `in`.
  out.assign(s.substr(0, first));
  std::vector<std::uint8_t>& inside = scratch.Inside;  // tag flag after each character of `out`
  inside.clear();
  if (protectTags) AppendTagFlags(inside, out);
  std::u16string& pending = scratch.Pending;
  pending.clear();
  std::size_t in = first;
  std::size_t fromInput = first;  // trailing characters of `out` copied straight from `s`

  const auto push = [&](char16_t c) {
    out.push_back(c);
    if (protectTags) AppendTagFlags(inside, std::u16string_view(&c, 1));
  };

  while (true) {
    if (pending.empty() && fromInput + 1 >= m) {
      // Any further occurrence lies wholly in the rest of `s`: copy up to it.
      const std::size_t p = FindFirst(s, source, in + 1 - m);
      const std::size_t stop = p == std::u16string_view::npos ? s.size() : p + m - 1;
      fromInput += stop - in;
      out.append(s.substr(in, stop - in));
      if (p == std::u16string_view::npos) {
        in = stop;
        break;
      }
      if (protectTags) AppendTagFlags(inside, s.substr(in, stop - in));
      in = stop;
    }
    char16_t c;
    if (!pending.empty()) {
      c = pending.back();
      pending.pop_back();
      fromInput = 0;
    } else if (in < s.size()) {
      c = s[in++];
      ++fromInput;
    } else {
      break;
    }
    push(c);
    if (out.size() < m || std::u16string_view(out).substr(out.size() - m) != source) continue;

    ++count.Found;
    const std::size_t at = out.size() - m;
    const bool isProtected =
        protectTags && TTagState::Marks(at > 0 && inside[at - 1] != 0, out[at]);
    if (!isProtected) {
      out.resize(at);
      if (protectTags) inside.resize(at);
      pending.append(target.rbegin(), target.rend());
      fromInput = 0;
    }
    if (count.Found == maxSearches) {
      count.LimitReached = true;
      break;
    }
  }
  out.append(pending.rbegin(), pending.rend());
  if (in == s.size()) {
    TakeResult(line, out);
  } else {
    line.replace(0, in, out);
  }
  return count;
}

namespace {

bool SharesACharacter(std::u16string_view a, std::u16string_view b) {
  return a.find_first_of(b) != std::u16string_view::npos;
}

constexpr std::int8_t kFree = -1;
constexpr std::int8_t kTaken = 100;  // inside an occurrence, after its first character

// Independent pairs in one rebuild: each pair in turn claims its occurrences
// in the line as given, left to right, skipping those that overlap what an
// earlier pair claimed (they are gone from the line by then); the line is
// rebuilt once from the claims.
void ClaimPairs(std::u16string& line, const TMultiPairs& pairs, bool preserveHtml,
                TPassScratch& scratch) {
  const std::u16string_view s = line;
  const std::size_t n = s.size();
  std::vector<std::int8_t>& claims = scratch.Claims;
  claims.assign(n, kFree);
  std::vector<std::uint8_t>& mask = scratch.Inside;
  const bool protect = preserveHtml && s.find(u'<') != std::u16string_view::npos;
  if (protect) {
    mask.clear();
    AppendTagFlags(mask, s);  // the flag after each character: what Marks takes for the next
  }
  CharSummary summary;
  summary.Add(s);
  bool any = false;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const std::u16string_view src = pairs[k].Source;
    if (src.empty() || !summary.MayContain(src)) continue;
    const std::size_t m = src.size();
    std::size_t found = 0;
    for (std::size_t p = FindFirst(s, src, 0); p != std::u16string_view::npos;) {
      bool gone = false;
      for (std::size_t i = p; i < p + m; ++i) gone = gone || claims[i] != kFree;
      if (gone) {
        p = FindFirst(s, src, p + 1);
        continue;
      }
      ++found;
      const bool isProtected = protect && TTagState::Marks(p > 0 && mask[p - 1] != 0, s[p]);
      if (!isProtected) {
        claims[p] = static_cast<std::int8_t>(k);
        for (std::size_t i = p + 1; i < p + m; ++i) claims[i] = kTaken;
        any = true;
      }
      if (found == kMaxPairSearches) break;
      p = FindFirst(s, src, isProtected ? p + 1 : p + m);
    }
  }
  if (!any) return;
  std::u16string& out = scratch.Out;
  out.clear();
  for (std::size_t i = 0; i < n;) {
    const std::int8_t c = claims[i];
    if (c == kFree) {
      out.push_back(s[i++]);
    } else {
      out.append(pairs[static_cast<std::size_t>(c)].Target);
      i += pairs[static_cast<std::size_t>(c)].Source.size();
    }
  }
  TakeResult(line, out);
}

// Lines up to this long take the one-rebuild way when the pairs allow it;
// longer ones meet the limit of searches early and gain nothing from it.
constexpr std::size_t kClaimLinesUpTo = 4096;

}  // namespace

bool PairsAreIndependent(const TMultiPairs& pairs, bool preserveHtml) {
  for (std::size_t j = 0; j < pairs.size(); ++j) {
    const TMultiPair& a = pairs[j];
    if (a.Source.empty()) continue;
    if (a.Target.empty()) return false;
    if (preserveHtml && (SharesACharacter(a.Source, u"<>") || SharesACharacter(a.Target, u"<>")))
      return false;
    for (std::size_t k = j; k < pairs.size(); ++k)
      if (SharesACharacter(a.Target, pairs[k].Source)) return false;
  }
  return true;
}

void MultiLetterPass(std::u16string& line, const TMultiPairs& pairs, bool preserveHtml,
                     TPassScratch* lent) {
  TPassScratch own;
  TPassScratch& scratch = lent ? *lent : own;
  if (scratch.Analysed != &pairs || scratch.AnalysedHtml != preserveHtml) {
    scratch.Analysed = &pairs;
    scratch.AnalysedHtml = preserveHtml;
    scratch.Independent = PairsAreIndependent(pairs, preserveHtml);
  }
  if (scratch.Independent && line.size() <= kClaimLinesUpTo) {
    ClaimPairs(line, pairs, preserveHtml, scratch);
    return;
  }
  CharSummary summary;
  summary.Add(line);
  for (const TMultiPair& pair : pairs) {
    if (pair.Source.empty() || !summary.MayContain(pair.Source)) continue;
    // Nothing is inside a tag while no "<" is in the line or comes with the target.
    const bool protect =
        preserveHtml && (summary.Has(u'<') || pair.Target.find(u'<') != std::u16string::npos);
    const TReplaceCount n =
        ReplaceRescanning(line, pair.Source, pair.Target, kMaxPairSearches, protect, &scratch);
    if (n.Found > 0) summary.Add(pair.Target);
  }
}

}  // namespace zelt
