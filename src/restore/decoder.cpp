#include "restore/decoder.h"

#include <algorithm>
#include <limits>

namespace zelt::restore {
namespace {

// A chain that starts in mid-line has no known left neighbour; given kNoContext, the model's Cost
// uses the word's unigram cost alone.
std::uint32_t ContextOf(const TLatticeWord& w, const TLanguageModel& lm) {
  return w.AtLineStart ? lm.LineStart(w.Question) : kNoContext;
}

}  // namespace

void Decode(std::span<const TLatticeWord> words, const TLanguageModel& lm, const TWeights& weights,
            TDecoded& out) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::size_t n = words.size();
  out.Best.assign(n, 0);
  out.Offset.resize(n + 1);
  out.Offset[0] = 0;
  for (std::size_t t = 0; t < n; ++t)
    out.Offset[t + 1] = out.Offset[t] + words[t].Candidates.size();
  // Nothing to choose: every word has one form.
  if (out.Offset[n] == n) {
    out.Excess.assign(n, 0.0f);
    return;
  }
  // What each candidate costs whatever its neighbours: its spelling, how it
  // ends a sentence and, where the word starts a chain, how it starts one. A
  // form with two accents needs an enclitic after it; an elided word cannot
  // end in a vowel.
  out.Emit.resize(out.Offset[n]);
  for (std::size_t t = 0; t < n; ++t) {
    const TLatticeWord& w = words[t];
    const bool starts = t == 0 || !w.FollowsPrevious;
    for (std::size_t c = 0; c < w.Candidates.size(); ++c) {
      const TCandidate& cand = w.Candidates[c];
      out.Emit[out.Offset[t] + c] =
          weights.Channel * cand.Channel +
          (w.Elided && (cand.Traits & kVowelEnd) ? weights.Misplaced : 0.0f) +
          (w.AtLineEnd ? weights.Language * lm.EndCost(cand.Id) : 0.0f) +
          (starts ? weights.Language * lm.Cost(ContextOf(w, lm), cand.Id) : 0.0f);
    }
  }
  out.Forward.assign(out.Offset[n], kInf);
  out.Backward.assign(out.Offset[n], 0);
  // Pair costs of word t-1 to word t, computed going forward and reused going back.
  std::vector<std::size_t>& linkAt = out.LinkAt;
  linkAt.assign(n + 1, 0);
  for (std::size_t t = 1; t < n; ++t)
    linkAt[t + 1] = linkAt[t] + words[t - 1].Candidates.size() * words[t].Candidates.size();
  out.Links.resize(linkAt[n]);
  float* links = out.Links.data();
  float* forward = out.Forward.data();
  float* backward = out.Backward.data();
  const std::size_t* at = out.Offset.data();
  const float* emitted = out.Emit.data();
  auto pair = [&](const TCandidate& previous, const TCandidate& c) {
    return weights.Language * lm.Cost(previous.Id, c.Id, previous.Context, c.Suffix) +
           ((previous.Traits & kTwoAccents) && !(c.Traits & kEnclitic) ? weights.Misplaced : 0.0f);
  };
  auto end = [&](const TCandidate& c) { return c.Traits & kTwoAccents ? weights.Misplaced : 0.0f; };
  // The pairs of the word after next are fetched while this word's are weighed.
  auto prefetch = [&](std::size_t t) {
    if (t >= n || t == 0 || !words[t].FollowsPrevious) return;
    for (const TCandidate& previous : words[t - 1].Candidates)
      for (const TCandidate& c : words[t].Candidates) lm.Prefetch(previous.Id, c.Id);
  };
  prefetch(1);
  for (std::size_t t = 0; t < n; ++t) {
    prefetch(t + 2);
    const auto cands = words[t].Candidates;
    const bool chained = t > 0 && words[t].FollowsPrevious;
    float before = 0;
    if (t > 0 && !chained) {
      before = kInf;
      const auto prev = words[t - 1].Candidates;
      for (std::size_t p = 0; p < prev.size(); ++p)
        before = std::min(before, forward[at[t - 1] + p] + end(prev[p]));
    }
    for (std::size_t c = 0; c < cands.size(); ++c) {
      float& f = forward[at[t] + c];
      if (!chained) {
        f = before + emitted[at[t] + c];
        continue;
      }
      const auto prev = words[t - 1].Candidates;
      for (std::size_t p = 0; p < prev.size(); ++p) {
        const float l = emitted[at[t] + c] + pair(prev[p], cands[c]);
        links[linkAt[t] + p * cands.size() + c] = l;
        f = std::min(f, forward[at[t - 1] + p] + l);
      }
    }
  }
  for (std::size_t t = n; t-- > 0;) {
    const auto cands = words[t].Candidates;
    if (t + 1 == n) {
      for (std::size_t c = 0; c < cands.size(); ++c) backward[at[t] + c] = end(cands[c]);
      continue;
    }
    const auto next = words[t + 1].Candidates;
    const bool chained = words[t + 1].FollowsPrevious;
    float unchained = kInf;
    if (!chained)
      for (std::size_t m = 0; m < next.size(); ++m)
        unchained = std::min(unchained, emitted[at[t + 1] + m] + backward[at[t + 1] + m]);
    for (std::size_t c = 0; c < cands.size(); ++c) {
      if (!chained) {
        backward[at[t] + c] = end(cands[c]) + unchained;
        continue;
      }
      float best = kInf;
      const float* l = links + linkAt[t + 1] + c * next.size();
      for (std::size_t m = 0; m < next.size(); ++m)
        best = std::min(best, l[m] + backward[at[t + 1] + m]);
      backward[at[t] + c] = best;
    }
  }
  out.Excess.resize(at[n]);
  for (std::size_t t = 0; t < n; ++t) {
    float best = kInf;
    for (std::size_t i = at[t]; i < at[t + 1]; ++i) {
      out.Excess[i] = forward[i] + backward[i];
      if (out.Excess[i] < best) {
        best = out.Excess[i];
        out.Best[t] = i - at[t];
      }
    }
    for (std::size_t i = at[t]; i < at[t + 1]; ++i) out.Excess[i] -= best;
  }
}

}  // namespace zelt::restore
