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
  out.excess.resize(n);
  std::vector<std::vector<float>> forward(n), backward(n);
  auto emit = [&](const TCandidate& c) { return weights.channel * c.channel; };
  auto link = [&](std::uint32_t previous, const TCandidate& c) {
    return weights.language * lm.Cost(previous, c.id);
  };
  for (std::size_t t = 0; t < n; ++t) {
    const auto& cands = words[t].candidates;
    forward[t].assign(cands.size(), kInf);
    const bool chained = t > 0 && words[t].followsPrevious;
    const float before =
        t > 0 && !chained ? *std::min_element(forward[t - 1].begin(), forward[t - 1].end()) : 0;
    for (std::size_t c = 0; c < cands.size(); ++c) {
      if (!chained) {
        forward[t][c] = before + emit(cands[c]) + link(ContextOf(words[t], lm), cands[c]);
        continue;
      }
      const auto& prev = words[t - 1].candidates;
      for (std::size_t p = 0; p < prev.size(); ++p)
        forward[t][c] =
            std::min(forward[t][c], forward[t - 1][p] + emit(cands[c]) + link(prev[p].id, cands[c]));
    }
  }
  for (std::size_t t = n; t-- > 0;) {
    const auto& cands = words[t].candidates;
    backward[t].assign(cands.size(), 0);
    if (t + 1 == n) continue;
    const auto& next = words[t + 1].candidates;
    const bool chained = words[t + 1].followsPrevious;
    float unchained = kInf;
    if (!chained)
      for (std::size_t m = 0; m < next.size(); ++m)
        unchained = std::min(unchained, emit(next[m]) + link(ContextOf(words[t + 1], lm), next[m]) +
                                            backward[t + 1][m]);
    for (std::size_t c = 0; c < cands.size(); ++c) {
      if (!chained) {
        backward[t][c] = unchained;
        continue;
      }
      float best = kInf;
      for (std::size_t m = 0; m < next.size(); ++m)
        best = std::min(best, emit(next[m]) + link(cands[c].id, next[m]) + backward[t + 1][m]);
      backward[t][c] = best;
    }
  }
  for (std::size_t t = 0; t < n; ++t) {
    const std::size_t k = words[t].candidates.size();
    out.excess[t].resize(k);
    float best = kInf;
    for (std::size_t c = 0; c < k; ++c) {
      out.excess[t][c] = forward[t][c] + backward[t][c];
      if (out.excess[t][c] < best) {
        best = out.excess[t][c];
        out.best[t] = c;
      }
    }
    for (float& e : out.excess[t]) e -= best;
  }
}

}  // namespace zelt::restore
