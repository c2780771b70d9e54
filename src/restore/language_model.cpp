#include "restore/language_model.h"

#include <algorithm>
#include <bit>

#include "restore/greek_letters.h"

namespace zelt::restore {

bool TLanguageModel::MakePairTable(const std::vector<std::uint32_t>& keys,
                                   const std::vector<std::uint8_t>& costs,
                                   std::vector<std::uint32_t>& slots) {
  if (!std::is_sorted(keys.begin(), keys.end()) || keys.size() != costs.size()) return false;
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, keys.size() * 2));
  slots.assign(2 * size, 0);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::size_t at = keys[i] & mask;
    while (slots[2 * at] != 0 && slots[2 * at] != keys[i]) at = (at + 1) & mask;
    slots[2 * at] = keys[i];
    slots[2 * at + 1] = costs[i];
  }
  return true;
}

TLanguageModel::TLanguageModel(const TModelView& model)
    : unigram_(model.Unigram),
      backoff_(model.Backoff),
      slots_(model.PairSlots),
      mask_(static_cast<std::uint32_t>(model.PairSlots.size() / 2 - 1)),
      lineStart_(model.FormCount),
      unseen_(model.Unseen),
      suffixContexts_(model.SuffixContexts),
      suffixCosts_(model.SuffixCosts),
      suffixBase_(model.SuffixBase) {}

std::uint16_t FormSuffix(std::string_view form) {
  if (form.empty()) return 0;
  const int last = GreekLetterInfo(static_cast<std::uint8_t>(form.back())).Letter;
  const int before = form.size() >= 2
                         ? GreekLetterInfo(static_cast<std::uint8_t>(form[form.size() - 2])).Letter
                         : -1;
  return static_cast<std::uint16_t>((before + 1) * 24 + std::max(0, last));
}

std::uint16_t TLanguageModel::SuffixContext(std::uint32_t id) const {
  std::size_t low = 0, high = suffixContexts_.size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (suffixContexts_[mid] < id)
      low = mid + 1;
    else
      high = mid;
  }
  if (low == suffixContexts_.size() || suffixContexts_[low] != id) return kNoSuffixContext;
  return static_cast<std::uint16_t>(low);
}

float TLanguageModel::Cost(std::uint32_t previous, std::uint32_t next,
                           std::uint16_t previousContext, std::uint16_t nextSuffix) const {
  if (previous == kNoContext) return Unigram(next);
  // A word that never led a stored pair backs off at no cost: no need to look.
  if (backoff_[previous] != 0) {
    const std::uint32_t key = PairKey(previous, next);
    // At most all slots: a model's table need not have an empty one.
    for (std::uint32_t at = key & mask_, n = 0; n <= mask_ && slots_[2 * at] != 0;
         at = (at + 1) & mask_, ++n)
      if (slots_[2 * at] == key) return slots_[2 * at + 1] * kCostStep;
  }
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
