#pragma once
// Word and word-pair costs: a unigram model with stored pairs backing off to
// it, read where the model lies.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "restore/model_format.h"
#include "restore/probe_table.h"

namespace zelt::restore {

/// Stands for "no usable previous word" (the previous word was not restored).
inline constexpr std::uint32_t kNoContext = 0xFFFFFFFF;

/// Stands for "the ending of the next word is not modelled after this form".
inline constexpr std::uint16_t kNoSuffixContext = 0xFFFF;

/// The ending class of a lower-case form in Windows-1253 codes (0 … kSuffixCount - 1).
std::uint16_t FormSuffix(std::string_view form);

class TLanguageModel {
 public:
  /// The pair table of `keys` (ascending) and their costs as
  /// TModelView::PairSlots lays it out, two numbers a slot; nothing, with the
  /// cause in `error`, when the keys are not ascending or the costs not one a key.
  static std::optional<std::vector<std::uint32_t>> MakePairTable(
      const std::vector<std::uint32_t>& keys, const std::vector<std::uint8_t>& costs,
      std::string* error);

  /// Uses the costs of a model checked by ViewModel.
  explicit TLanguageModel(const TModelView& model);

  /// Cost of `next` on its own.
  float Unigram(std::uint32_t next) const { return unigram_[next] * kCostStep; }

  /// Cost of `next` after `previous` (a form id, the line start, or kNoContext).
  /// Pairs never seen together also weigh how often `previous` (as its
  /// SuffixContext) is followed by a word ending like `next` (its FormSuffix).
  float Cost(std::uint32_t previous, std::uint32_t next,
             std::uint16_t previousContext = kNoSuffixContext, std::uint16_t nextSuffix = 0) const;

  /// Starts fetching what Cost(previous, next) reads from the pair table, so
  /// that the waits for many pairs overlap.
  void Prefetch(std::uint32_t previous, std::uint32_t next) const {
    if (previous == kNoContext || slotCount_ == 0 || backoff_[previous] == 0) return;
    __builtin_prefetch(slots_.At(2 * (PairKey(previous, next) & (slotCount_ - 1))));
  }

  /// Cost of the line's (or the sentence's) end after the form `previous`.
  float EndCost(std::uint32_t previous) const;

  /// The row under which the endings of words after `id` are modelled: its
  /// own if it is frequent, else that of its ending `suffix` (FormSuffix);
  /// kNoSuffixContext when neither has one.
  std::uint16_t SuffixContext(std::uint32_t id, std::uint16_t suffix) const;

  /// The id of the line start, or of the start of a line that ends as a question.
  std::uint32_t LineStart(bool question = false) const {
    return question ? QuestionStartId(formCount_) : LineStartId(formCount_);
  }

  /// Whether `id` was ever seen in running text (its cost is below the floor).
  bool Seen(std::uint32_t id) const { return unigram_[id] < unseen_; }

  /// Whether the running text had `next` right after `previous`.
  bool SeenPair(std::uint32_t previous, std::uint32_t next) const {
    return StoredPair(previous, next).has_value();
  }

  /// Bytes held besides the model.
  std::size_t MemoryBytes() const { return 0; }

 private:
  // The cost of a stored pair, if it is stored.
  std::optional<float> StoredPair(std::uint32_t previous, std::uint32_t next) const;
  std::span<const std::uint8_t> unigram_;
  std::span<const std::uint8_t> backoff_;
  TU32s slots_;  // open addressing (probe_table.h): key (0 = empty), cost
  std::size_t slotCount_ = 0;
  std::uint32_t formCount_ = 0;
  std::uint8_t unseen_ = 255;
  std::uint8_t lineEnd_ = 0;
  TU32s suffixContexts_;
  TU32s suffixEndings_;
  std::span<const std::uint8_t> suffixCosts_;  // per context and ending
  std::span<const std::uint8_t> suffixBase_;   // per ending
};

// Inline: the decoder asks for a cost for every pair of neighbouring candidates.
inline std::optional<float> TLanguageModel::StoredPair(std::uint32_t previous,
                                                       std::uint32_t next) const {
  // A word that never led a stored pair backs off at no cost: no need to look.
  if (backoff_[previous] == 0) return std::nullopt;
  const std::uint32_t key = PairKey(previous, next);
  const std::size_t at = Probe(key, slotCount_, [&](std::size_t slot) {
    const std::uint32_t held = slots_[2 * slot];
    return held == 0 || held == key;
  });
  if (at != slotCount_ && slots_[2 * at] == key) return slots_[2 * at + 1] * kCostStep;
  return std::nullopt;
}

inline float TLanguageModel::Cost(std::uint32_t previous, std::uint32_t next,
                                  std::uint16_t previousContext, std::uint16_t nextSuffix) const {
  if (previous == kNoContext) return Unigram(next);
  if (const auto stored = StoredPair(previous, next)) return *stored;
  // How much more (or less) than usual a word with this ending costs after `previous`.
  const int delta =
      previousContext == kNoSuffixContext
          ? 0
          : std::clamp(int(suffixCosts_[std::size_t(previousContext) * kSuffixCount + nextSuffix]) -
                           int(suffixBase_[nextSuffix]),
                       -127, 127);
  return (backoff_[previous] + unigram_[next] + delta) * kCostStep;
}

}  // namespace zelt::restore
