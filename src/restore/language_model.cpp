#include "restore/language_model.h"

#include <algorithm>

#include "restore/greek_letters.h"
#include "restore/probe_table.h"

namespace zelt::restore {

std::optional<std::vector<std::uint32_t>> TLanguageModel::MakePairTable(
    const std::vector<std::uint32_t>& keys, const std::vector<std::uint8_t>& costs,
    std::string* error) {
  const auto fail = [error](std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (!std::is_sorted(keys.begin(), keys.end()))
    return fail("word pairs are not in ascending order");
  if (keys.size() != costs.size())
    return fail("word pairs and their costs differ in number: " + std::to_string(keys.size()) +
                " pairs, " + std::to_string(costs.size()) + " costs");
  // Two thirds full at most: a smaller table misses the processor's cache less.
  const std::size_t size = ProbeTableSize(keys.size() * 3 / 2, 16);
  // Each slot is two numbers, key then cost. Key 0 marks a free slot, so no real pair may have it.
  std::vector<std::uint32_t> slots(2 * size, 0);
  BuildProbeTable(
      keys.size(), size, [&](std::size_t i) { return keys[i]; },
      [&](std::size_t at, std::size_t i) { return slots[2 * at] == 0 || slots[2 * at] == keys[i]; },
      [&](std::size_t at, std::size_t i) {
        slots[2 * at] = keys[i];
        slots[2 * at + 1] = costs[i];
        return true;
      });
  return slots;
}

TLanguageModel::TLanguageModel(const TModelView& model)
    : unigram_(model.Unigram),
      backoff_(model.Backoff),
      slots_(model.PairSlots),
      slotCount_(model.PairSlots.size() / 2),
      formCount_(model.FormCount),
      unseen_(model.Unseen),
      lineEnd_(model.LineEnd),
      suffixContexts_(model.SuffixContexts),
      suffixEndings_(model.SuffixEndings),
      suffixCosts_(model.SuffixCosts),
      suffixBase_(model.SuffixBase) {}

// Numbers the last two letters, accents ignored, with values below 600: -ος gives (14 + 1) * 24 +
// 17 = 377 and a lone ο gives 14. An empty form shares 0 with a lone α.
std::uint16_t FormSuffix(std::string_view form) {
  if (form.empty()) return 0;
  const int last = GreekLetterInfo(static_cast<std::uint8_t>(form.back())).Letter;
  const int before = form.size() >= 2
                         ? GreekLetterInfo(static_cast<std::uint8_t>(form[form.size() - 2])).Letter
                         : -1;
  return static_cast<std::uint16_t>((before + 1) * 24 + std::max(0, last));
}

std::uint16_t TLanguageModel::SuffixContext(std::uint32_t id, std::uint16_t suffix) const {
  // The index of `value` in the ascending `values`, if it is there.
  const auto find = [](const TU32s& values, std::uint32_t value) -> std::optional<std::size_t> {
    std::size_t low = 0, high = values.size();
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (values[mid] < value)
        low = mid + 1;
      else
        high = mid;
    }
    if (low == values.size() || values[low] != value) return std::nullopt;
    return low;
  };
  if (const auto own = find(suffixContexts_, id)) return static_cast<std::uint16_t>(*own);
  if (const auto ending = find(suffixEndings_, suffix))
    return static_cast<std::uint16_t>(suffixContexts_.size() + *ending);
  return kNoSuffixContext;
}

float TLanguageModel::EndCost(std::uint32_t previous) const {
  if (const auto stored = StoredPair(previous, LineEndId(formCount_))) return *stored;
  return (backoff_[previous] + lineEnd_) * kCostStep;
}

}  // namespace zelt::restore
