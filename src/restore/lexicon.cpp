#include "restore/lexicon.h"

#include <bit>

#include "restore/skeleton.h"

namespace zelt::restore {

bool TLexicon::MakeIndex(std::string_view forms, std::vector<std::uint32_t>& slots,
                         std::string* error) {
  const auto fail = [error](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  // Groups of forms with one key, then the table, sized for them.
  std::vector<std::pair<std::uint64_t, TGroup>> groups;
  TSkeleton skeleton;
  std::string previous;
  std::uint32_t id = 0;
  for (std::size_t at = 0; at < forms.size(); ++id) {
    const std::size_t end = forms.find('\n', at);
    if (end == std::string_view::npos) return fail("the last form has no line end");
    if (id >= (1u << 24) - 1) return fail("too many forms");
    if (!GreekSkeleton(forms.substr(at, end - at), skeleton))
      return fail("form " + std::to_string(id) + " is not a Greek word");
    at = end + 1;
    if (id > 0 && skeleton.KeyText() == previous) {
      ++groups.back().second.Count;
      continue;
    }
    previous.assign(skeleton.KeyText());
    groups.push_back({KeyHash(skeleton.KeyText()), TGroup{id, 1}});
  }
  const std::size_t tableSize = std::bit_ceil(std::max<std::size_t>(16, groups.size() * 3 / 2));
  slots.assign(2 * tableSize, 0);
  const std::uint64_t mask = tableSize - 1;
  for (const auto& [hash, group] : groups) {
    if (group.Count > 255)
      return fail("more than 255 forms of one key (form " + std::to_string(group.First) + ")");
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    std::uint64_t i = hash & mask;
    for (; (slots[2 * i + 1] & 0xFF) != 0; i = (i + 1) & mask)
      if (slots[2 * i] == tag)
        return fail("forms of one key are not adjacent (form " + std::to_string(group.First) + ")");
    slots[2 * i] = tag;
    slots[2 * i + 1] = group.First << 8 | group.Count;
  }
  return true;
}

}  // namespace zelt::restore
