#include "restore/decoder.h"

#include <algorithm>
#include <limits>

namespace zelt::restore {
namespace {

std::uint32_t ContextOf(const TLatticeWord& w, const TLanguageModel& lm) {
  return w.atLineStart ? lm.LineStart() : kNoContext;
}

}  // namespace

void Decode(std::span<const TLatticeWord> words, const TLanguageModel& lm, const TWeights& weights,
            TDecoded& out) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::size_t n = words.size();
  out.best.assign(n, 0);
  out.offset.resize(n + 1);
  out.offset[0] = 0;
  for (std::size_t t = 0; t < n; ++t)
    out.offset[t + 1] = out.offset[t] + words[t].candidates.size();
  out.forward.assign(out.offset[n], kInf);
  out.backward.assign(out.offset[n], 0);
  // Pair costs of word t-1 to word t, computed going forward and reused going back.
  std::vector<std::size_t>& linkAt = out.linkAt;
  linkAt.assign(n + 1, 0);
  for (std::size_t t = 1; t < n; ++t)
    linkAt[t + 1] = linkAt[t] + words[t - 1].candidates.size() * words[t].candidates.size();
  out.links.resize(linkAt[n]);
  float* links = out.links.data();
  float* forward = out.forward.data();
  float* backward = out.backward.data();
  const std::size_t* at = out.offset.data();
  auto emit = [&](const TCandidate& c) { return weights.channel * c.channel; };
  auto link = [&](std::uint32_t previous, const TCandidate& c) {
    return weights.language * lm.Cost(previous, c.id);
  };
  for (std::size_t t = 0; t < n; ++t) {
    const auto cands = words[t].candidates;
    const bool chained = t > 0 && words[t].followsPrevious;
    const float before =
        t > 0 && !chained ? *std::min_element(forward + at[t - 1], forward + at[t]) : 0;
    for (std::size_t c = 0; c < cands.size(); ++c) {
      float& f = forward[at[t] + c];
      if (!chained) {
        f = before + emit(cands[c]) + link(ContextOf(words[t], lm), cands[c]);
        continue;
      }
      const auto prev = words[t - 1].candidates;
      for (std::size_t p = 0; p < prev.size(); ++p) {
        const float l = emit(cands[c]) + link(prev[p].id, cands[c]);
        links[linkAt[t] + p * cands.size() + c] = l;
        f = std::min(f, forward[at[t - 1] + p] + l);
      }
    }
  }
  for (std::size_t t = n; t-- > 0;) {
    if (t + 1 == n) continue;
    const auto cands = words[t].candidates;
    const auto next = words[t + 1].candidates;
    const bool chained = words[t + 1].followsPrevious;
    float unchained = kInf;
    if (!chained)
      for (std::size_t m = 0; m < next.size(); ++m)
        unchained = std::min(unchained, emit(next[m]) + link(ContextOf(words[t + 1], lm), next[m]) +
                                            backward[at[t + 1] + m]);
    for (std::size_t c = 0; c < cands.size(); ++c) {
      if (!chained) {
        backward[at[t] + c] = unchained;
        continue;
      }
      float best = kInf;
      const float* l = links + linkAt[t + 1] + c * next.size();
      for (std::size_t m = 0; m < next.size(); ++m)
        best = std::min(best, l[m] + backward[at[t + 1] + m]);
      backward[at[t] + c] = best;
    }
  }
  out.excess.resize(at[n]);
  for (std::size_t t = 0; t < n; ++t) {
    float best = kInf;
    for (std::size_t i = at[t]; i < at[t + 1]; ++i) {
      out.excess[i] = forward[i] + backward[i];
      if (out.excess[i] < best) {
        best = out.excess[i];
        out.best[t] = i - at[t];
      }
    }
    for (std::size_t i = at[t]; i < at[t + 1]; ++i) out.excess[i] -= best;
  }
}

}  // namespace zelt::restore
