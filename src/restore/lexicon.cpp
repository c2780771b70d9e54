#include "restore/lexicon.h"

#include <utility>

#include "restore/skeleton.h"

namespace zelt::restore {

std::optional<TLexicon::TIndex> TLexicon::MakeIndex(std::string_view forms, std::string* error) {
  const auto fail = [error](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  // Groups of forms with one key, then the table, sized for them.
  std::vector<std::pair<std::uint64_t, TGroup>> groups;
  TSkeleton skeleton;
  std::string previous;
  std::uint32_t id = 0;
  std::vector<std::size_t> groupAt;  // where each group's first form starts
  std::size_t prefixCount = 0;       // at most: keys may begin alike
  for (std::size_t at = 0; at < forms.size(); ++id) {
    const std::size_t end = forms.find('\n', at);
    if (end == std::string_view::npos) {
      fail("the last form has no line end");
      return std::nullopt;
    }
    if (id >= (1u << 24) - 1) {
      fail("too many forms");
      return std::nullopt;
    }
    if (!GreekSkeleton(forms.substr(at, end - at), skeleton)) {
      fail("form " + std::to_string(id) + " is not a Greek word");
      return std::nullopt;
    }
    const std::size_t begin = std::exchange(at, end + 1);
    if (id > 0 && skeleton.KeyText() == previous) {
      ++groups.back().second.Count;
      continue;
    }
    previous.assign(skeleton.KeyText());
    groups.push_back({KeyHash(skeleton.KeyText()), TGroup{id, 1}});
    groupAt.push_back(begin);
    prefixCount += skeleton.Size + 1;  // and the whole key
  }
  // Few bits set (one in nine for the shipped lexicon): a way that begins
  // no key is nearly always left at once, and the bits (2 MB) stay a small
  // part of the model.
  TIndex index;
  const std::size_t bits = ProbeTableSize(prefixCount, 64);
  index.KeyPrefixes.assign(bits / 8, 0);
  for (const std::size_t begin : groupAt) {
    GreekSkeleton(forms.substr(begin, forms.find('\n', begin) - begin), skeleton);
    const auto set = [&](std::uint64_t hash) {
      const std::size_t bit = TKeyPrefixes::BitOf(hash, bits);
      index.KeyPrefixes[bit >> 3] |= static_cast<std::uint8_t>(1u << (bit & 7));
    };
    std::uint64_t hash = kKeyHashStart;
    for (std::size_t d = 0; d < skeleton.Size; ++d) set(hash = KeyHashStep(hash, skeleton.Key[d]));
    set(KeyHashStep(hash, kKeyEnd));
  }
  // Two thirds full at most.
  const std::size_t size = ProbeTableSize(groups.size() * 3 / 2, 16);
  std::vector<std::uint32_t>& slots = index.Slots;
  slots.assign(2 * size, 0);
  const auto tag = [](std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); };
  const bool built = BuildProbeTable(
      groups.size(), size, [&](std::size_t g) { return groups[g].first; },
      [&](std::size_t at, std::size_t g) {
        return (slots[2 * at + 1] & 0xFF) == 0 || slots[2 * at] == tag(groups[g].first);
      },
      [&](std::size_t at, std::size_t g) {
        const TGroup group = groups[g].second;
        if (group.Count > 255)
          return fail("more than 255 forms of one key (form " + std::to_string(group.First) + ")");
        if ((slots[2 * at + 1] & 0xFF) != 0)
          return fail("forms of one key are not adjacent (form " + std::to_string(group.First) +
                      ")");
        slots[2 * at] = tag(groups[g].first);
        slots[2 * at + 1] = group.First << 8 | group.Count;
        return true;
      });
  if (!built) return std::nullopt;
  return index;
}

}  // namespace zelt::restore
