#include "restore/language_model.h"

#include <algorithm>
#include <bit>

#include "restore/greek_letters.h"

namespace zelt::restore {

bool TLanguageModel::Build(TModelData& model) {
  if (!std::is_sorted(model.BigramKeys.begin(), model.BigramKeys.end()) ||
      model.BigramKeys.size() != model.BigramCosts.size())
    return false;
  unigram_ = std::move(model.Unigram);
  backoff_ = std::move(model.Backoff);
  lineStart_ = model.FormCount;
  unseen_ = unigram_.empty() ? 255 : *std::max_element(unigram_.begin(), unigram_.end());
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, model.BigramKeys.size() * 2));
  slots_.assign(size, TSlot{});
  mask_ = static_cast<std::uint32_t>(size - 1);
  for (std::size_t i = 0; i < model.BigramKeys.size(); ++i) {
    const std::uint32_t key = model.BigramKeys[i];
    std::uint32_t at = key & mask_;
    while (slots_[at].Key != 0 && slots_[at].Key != key) at = (at + 1) & mask_;
    slots_[at] = {key, model.BigramCosts[i]};
  }
  model.BigramKeys = {};
  model.BigramCosts = {};
  suffixContexts_ = std::move(model.SuffixContexts);
  suffixDelta_.resize(model.SuffixCosts.size());
  for (std::size_t i = 0; i < model.SuffixCosts.size(); ++i)
    suffixDelta_[i] = static_cast<std::int8_t>(
        std::clamp(int(model.SuffixCosts[i]) - int(model.SuffixBase[i % kSuffixCount]), -127, 127));
  return true;
}

std::uint16_t FormSuffix(std::string_view form) {
  if (form.empty()) return 0;
  const int last = GreekLetterInfo(static_cast<std::uint8_t>(form.back())).Letter;
  const int before = form.size() >= 2
                         ? GreekLetterInfo(static_cast<std::uint8_t>(form[form.size() - 2])).Letter
                         : -1;
  return static_cast<std::uint16_t>((before + 1) * 24 + std::max(0, last));
}

std::uint16_t TLanguageModel::SuffixContext(std::uint32_t id) const {
  const auto at = std::lower_bound(suffixContexts_.begin(), suffixContexts_.end(), id);
  if (at == suffixContexts_.end() || *at != id) return kNoSuffixContext;
  return static_cast<std::uint16_t>(at - suffixContexts_.begin());
}

float TLanguageModel::Cost(std::uint32_t previous, std::uint32_t next,
                           std::uint16_t previousContext, std::uint16_t nextSuffix) const {
  if (previous == kNoContext) return Unigram(next);
  // A word that never led a stored pair backs off at no cost: no need to look.
  if (backoff_[previous] != 0) {
    const std::uint32_t key = PairKey(previous, next);
    for (std::uint32_t at = key & mask_; slots_[at].Key != 0; at = (at + 1) & mask_)
      if (slots_[at].Key == key) return slots_[at].Cost * kCostStep;
  }
  const int delta = previousContext == kNoSuffixContext
                        ? 0
                        : suffixDelta_[std::size_t(previousContext) * kSuffixCount + nextSuffix];
  return (backoff_[previous] + unigram_[next] + delta) * kCostStep;
}

std::size_t TLanguageModel::MemoryBytes() const {
  return unigram_.capacity() + backoff_.capacity() + slots_.capacity() * sizeof(TSlot) +
         suffixContexts_.capacity() * sizeof(std::uint32_t) + suffixDelta_.capacity();
}

}  // namespace zelt::restore
