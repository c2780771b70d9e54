#pragma once
// Choosing one candidate per word for a whole line (Viterbi over word pairs).

#include <span>
#include <vector>

#include "restore/candidates.h"

namespace zelt::restore {

/// One word of the line with its candidates.
struct TLatticeWord {
  std::span<const TCandidate> candidates;  ///< never empty
  /// The word directly follows the previous lattice word (no unrestored word between).
  bool followsPrevious = false;
  /// Nothing but punctuation or spaces stands before the word on the line.
  bool atLineStart = false;
};

/// The best path, and for every candidate how much worse the best path through it is.
struct TDecoded {
  std::vector<std::size_t> best;  ///< per word: index of the chosen candidate
  /// Per word and candidate: path cost minus the best, at [offset[word] + candidate].
  std::vector<float> excess;
  std::vector<std::size_t> offset;
  std::vector<float> forward, backward, links;  // working space
  std::vector<std::size_t> linkAt;
};

/// Decodes `words` into `out`.
void Decode(std::span<const TLatticeWord> words, const TLanguageModel& lm, const TWeights& weights,
            TDecoded& out);

}  // namespace zelt::restore
