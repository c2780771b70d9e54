#pragma once
// The Greek forms a Greeklish word may be, with what each costs.

#include <cstdint>
#include <string_view>
#include <vector>

#include "restore/language_model.h"
#include "restore/lexicon.h"

namespace zelt::restore {

/// How strongly the parts of a word's cost count.
struct TWeights {
  float channel = 1.0f;   ///< letter-level spelling cost
  float language = 1.0f;  ///< word and word-pair cost
  std::size_t keep = 6;   ///< candidates kept per word for the sentence decoder
  float window = 14.0f;   ///< candidates costing more than the best plus this are dropped
  std::size_t maxKeys = 256;
};

struct TCandidate {
  std::uint32_t id = 0;
  float channel = 0;  ///< cost of spelling the form this way
  float score = 0;    ///< weighted channel plus unigram cost
};

/// Channel costs: how likely a Latin segment spells a Greek segment.
class TChannel {
 public:
  explicit TChannel(std::vector<std::uint8_t> costs) : costs_(std::move(costs)) {}
  float Cost(int greek, int latin) const;

 private:
  std::vector<std::uint8_t> costs_;
};

/// Finds the best candidates of one lower-case Greeklish word.
class TCandidateFinder {
 public:
  TCandidateFinder(const TLexicon& lexicon, const TChannel& channel, const TLanguageModel& lm,
                   const TWeights& weights)
      : lexicon_(lexicon), channel_(channel), lm_(lm), weights_(weights) {}

  /// Replaces `out` with at most `weights.keep` candidates, best first.
  void Find(std::string_view word, std::vector<TCandidate>& out) const;

 private:
  const TLexicon& lexicon_;
  const TChannel& channel_;
  const TLanguageModel& lm_;
  const TWeights& weights_;
};

}  // namespace zelt::restore
