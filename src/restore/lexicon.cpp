#include "restore/lexicon.h"

#include <bit>

#include "restore/skeleton.h"

namespace zelt::restore {

bool TLexicon::Build(std::string forms, std::uint32_t count, std::string* error) {
  forms_ = std::move(forms);
  offsets_.assign(1, 0);
  offsets_.reserve(std::size_t(count) + 1);
  for (std::size_t at = 0; at < forms_.size();) {
    const std::size_t end = forms_.find('\n', at);
    if (end == std::string::npos) break;
    offsets_.push_back(static_cast<std::uint32_t>(end + 1));
    at = end + 1;
  }
  if (offsets_.size() != std::size_t(count) + 1) {
    if (error) *error = "form list does not hold the stated number of forms";
    return false;
  }
  // Groups first, then the table: sized for them and filled with prefetching,
  // which keeps loading fast although every insertion lands somewhere random.
  std::vector<std::pair<std::uint64_t, TGroup>> groups;
  groups.reserve(count);
  TSkeleton skeleton;
  std::string previous;
  for (std::uint32_t id = 0; id < count; ++id) {
    if (!GreekSkeleton(Form(id), skeleton)) {
      if (error) *error = "form " + std::to_string(id) + " is not a Greek word";
      return false;
    }
    if (id > 0 && skeleton.KeyText() == previous) {
      ++groups.back().second.Count;
      continue;
    }
    previous.assign(skeleton.KeyText());
    groups.push_back({KeyHash(skeleton.KeyText()), TGroup{id, 1}});
  }
  if (count >= (1u << 24)) {
    if (error) *error = "too many forms";
    return false;
  }
  const std::size_t tableSize = std::bit_ceil(std::max<std::size_t>(16, groups.size() * 3 / 2));
  slots_.assign(tableSize, TSlot{});
  mask_ = tableSize - 1;
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i + kAhead < groups.size())
      __builtin_prefetch(&slots_[groups[i + kAhead].first & mask_], 1);
    if (groups[i].second.Count > 255) {
      if (error)
        *error =
            "more than 255 forms of one key (form " + std::to_string(groups[i].second.First) + ")";
      return false;
    }
    if (!Insert(groups[i].first, groups[i].second)) {
      if (error)
        *error = "forms of one key are not adjacent (form " +
                 std::to_string(groups[i].second.First) + ")";
      return false;
    }
  }
  return true;
}

bool TLexicon::Insert(std::uint64_t hash, TGroup group) {
  for (std::uint64_t i = hash & mask_;; i = (i + 1) & mask_) {
    if ((slots_[i].Packed & 0xFF) == 0) {
      slots_[i] = {static_cast<std::uint32_t>(hash >> 32), group.First << 8 | group.Count};
      return true;
    }
    if (slots_[i].Tag == static_cast<std::uint32_t>(hash >> 32)) return false;
  }
}

TLexicon::TGroup TLexicon::Find(std::uint64_t keyHash) const {
  for (std::uint64_t i = keyHash & mask_;; i = (i + 1) & mask_) {
    const TSlot& s = slots_[i];
    if ((s.Packed & 0xFF) == 0) return {};
    if (s.Tag == static_cast<std::uint32_t>(keyHash >> 32)) return {s.Packed >> 8, s.Packed & 0xFF};
  }
}

std::size_t TLexicon::MemoryBytes() const {
  return forms_.capacity() + offsets_.capacity() * sizeof(std::uint32_t) +
         slots_.capacity() * sizeof(TSlot);
}

}  // namespace zelt::restore
