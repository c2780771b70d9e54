#include "restore/language_model.h"

#include <algorithm>
#include <bit>

namespace zelt::restore {

bool TLanguageModel::Build(TModelData& model) {
  if (!std::is_sorted(model.bigramKeys.begin(), model.bigramKeys.end()) ||
      model.bigramKeys.size() != model.bigramCosts.size())
    return false;
  unigram_ = std::move(model.unigram);
  backoff_ = std::move(model.backoff);
  lineStart_ = model.formCount;
  unseen_ = unigram_.empty() ? 255 : *std::max_element(unigram_.begin(), unigram_.end());
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, model.bigramKeys.size() * 2));
  slots_.assign(size, TSlot{});
  mask_ = static_cast<std::uint32_t>(size - 1);
  for (std::size_t i = 0; i < model.bigramKeys.size(); ++i) {
    const std::uint32_t key = model.bigramKeys[i];
    std::uint32_t at = key & mask_;
    while (slots_[at].key != 0 && slots_[at].key != key) at = (at + 1) & mask_;
    slots_[at] = {key, model.bigramCosts[i]};
  }
  model.bigramKeys = {};
  model.bigramCosts = {};
  return true;
}

float TLanguageModel::Cost(std::uint32_t previous, std::uint32_t next) const {
  if (previous == kNoContext) return Unigram(next);
  // A word that never led a stored pair backs off at no cost: no need to look.
  if (backoff_[previous] != 0) {
    const std::uint32_t key = PairKey(previous, next);
    for (std::uint32_t at = key & mask_; slots_[at].key != 0; at = (at + 1) & mask_)
      if (slots_[at].key == key) return slots_[at].cost * kCostStep;
  }
  return (backoff_[previous] + unigram_[next]) * kCostStep;
}

std::size_t TLanguageModel::MemoryBytes() const {
  return unigram_.capacity() + backoff_.capacity() + slots_.capacity() * sizeof(TSlot);
}

}  // namespace zelt::restore
