#pragma once
// The Greek forms a Greeklish word may be, with what each costs.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "restore/language_model.h"
#include "restore/lexicon.h"

namespace zelt::restore {

/// How strongly the parts of a word's cost count.
struct TWeights {
  float Channel = 1.0f;   ///< letter-level spelling cost
  float Language = 1.0f;  ///< word and word-pair cost
  std::size_t Keep = 6;   ///< candidates kept per word for the sentence decoder
  float Window = 6.0f;    ///< candidates costing more than the best plus this are dropped
  std::size_t MaxKeys = 256;
  /// Cost of a form with two accents that no enclitic follows, and of a form
  /// ending in a vowel written before an apostrophe: both are misreadings.
  float Misplaced = 14.0f;
  /// Channel cost of a shorthand's expansion ("gt" for γιατί): each letter of
  /// it is spelled, but the vowels are missing.
  float Shorthand = 0;
};

/// What the sentence decoder needs to know about a form's letters.
enum TFormTrait : std::uint8_t {
  kTwoAccents = 1,  ///< a second tonos, as before an enclitic ("θάνατός μου")
  kEnclitic = 2,    ///< an unstressed pronoun that may follow a word (μου, σου, τον, ...)
  kVowelEnd = 4,    ///< ends in a vowel, so it cannot be written elided ("θ'", "απ'")
};

struct TCandidate {
  std::uint32_t Id = 0;
  float Channel = 0;                         ///< cost of spelling the form this way
  float Score = 0;                           ///< weighted channel plus unigram cost
  std::uint8_t Traits = 0;                   ///< TFormTrait bits
  std::uint16_t Suffix = 0;                  ///< FormSuffix of the form
  std::uint16_t Context = kNoSuffixContext;  ///< SuffixContext of the form
};

/// The TFormTrait bits of a lower-case form in Windows-1253 codes.
std::uint8_t FormTraits(std::string_view form);

/// The id of a lower-case form in Windows-1253 codes; nothing when the
/// lexicon does not hold it.
std::optional<std::uint32_t> FormId(const TLexicon& lexicon, std::string_view form);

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

  /// Replaces `out` with at most `weights.Keep` candidates, best first.
  void Find(std::string_view word, std::vector<TCandidate>& out) const;
  /// Adds the forms `ids` that `out` lacks, each at channel cost `channel`,
  /// and sorts `out` again, best first.
  void Add(std::span<const std::uint32_t> ids, float channel, std::vector<TCandidate>& out) const;

 private:
  void Describe(TCandidate& c) const;
  const TLexicon& lexicon_;
  const TChannel& channel_;
  const TLanguageModel& lm_;
  const TWeights& weights_;
};

}  // namespace zelt::restore
