#include "restore/lexicon.h"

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
  std::string keys;  // each group's key and kKeyEnd: a bit for each prefix, at most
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
    at = end + 1;
    if (id > 0 && skeleton.KeyText() == previous) {
      ++groups.back().second.Count;
      continue;
    }
    previous.assign(skeleton.KeyText());
    groups.push_back({KeyHash(skeleton.KeyText()), TGroup{id, 1}});
    keys.append(skeleton.KeyText()).push_back(kKeyEnd);
  }
  // Few bits set (one in nine for the shipped lexicon): a way that begins
  // no key is nearly always left at once, and the bits (2 MB) stay a small
  // part of the model.
  TIndex index;
  const std::size_t bits = ProbeTableSize(keys.size(), 64);
  index.KeyPrefixes.assign(bits / 8, 0);
  std::uint64_t hash = kKeyHashStart;
  for (const char symbol : keys) {
    const std::size_t bit = TKeyPrefixes::BitOf(hash = KeyHashStep(hash, symbol), bits);
    index.KeyPrefixes[bit >> 3] |= static_cast<std::uint8_t>(1u << (bit & 7));
    if (symbol == kKeyEnd) hash = kKeyHashStart;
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
