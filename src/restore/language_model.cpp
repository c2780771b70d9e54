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
  keys_.assign(size, 0);
  costs_.assign(size, 0);
  mask_ = static_cast<std::uint32_t>(size - 1);
  for (std::size_t i = 0; i < model.bigramKeys.size(); ++i) {
    const std::uint32_t key = model.bigramKeys[i];
    std::uint32_t at = key & mask_;
    while (keys_[at] != 0 && keys_[at] != key) at = (at + 1) & mask_;
    keys_[at] = key;
    costs_[at] = model.bigramCosts[i];
  }
  model.bigramKeys = {};
  model.bigramCosts = {};
  return true;
}

float TLanguageModel::Cost(std::uint32_t previous, std::uint32_t next) const {
  if (previous == kNoContext) return Unigram(next);
  const std::uint32_t key = PairKey(previous, next);
  for (std::uint32_t at = key & mask_; keys_[at] != 0; at = (at + 1) & mask_)
    if (keys_[at] == key) return costs_[at] * kCostStep;
  return (backoff_[previous] + unigram_[next]) * kCostStep;
}

std::size_t TLanguageModel::MemoryBytes() const {
  return unigram_.capacity() + backoff_.capacity() + keys_.capacity() * 4 + costs_.capacity();
}

}  // namespace zelt::restore
