#pragma once
// Choosing one candidate per word for a whole line (Viterbi over word pairs).

#include <span>
#include <vector>

#include "restore/candidates.h"

namespace zelt::restore {

/// One word of the line with its candidates.
struct TLatticeWord {
  std::span<const TCandidate> Candidates;  ///< never empty
  /// The word directly follows the previous lattice word (no unrestored word between).
  bool FollowsPrevious = false;
  /// Nothing but punctuation or spaces stands before the word on the line.
  bool AtLineStart = false;
  /// The line ends as a question: its start is the question's start.
  bool Question = false;
  /// An apostrophe follows the word directly: it lost its last vowel ("th'" = θ').
  bool Elided = false;
  /// Nothing but punctuation or spaces follows the word before its sentence
  /// ends with a mark ("...ela." or "pou eisai? ").
  bool AtLineEnd = false;
};

/// The best path, and for every candidate how much worse the best path through it is.
struct TDecoded {
  std::vector<std::size_t> Best;  ///< per word: index of the chosen candidate
  /// Per word and candidate: path cost minus the best, at [Offset[word] + candidate].
  std::vector<float> Excess;
  std::vector<std::size_t> Offset;
  std::vector<float> Forward, Backward, Links, Emit;  // working space
  std::vector<std::size_t> LinkAt;
};

/// Decodes `words` into `out`.
void Decode(std::span<const TLatticeWord> words, const TLanguageModel& lm, const TWeights& weights,
            TDecoded& out);

}  // namespace zelt::restore
