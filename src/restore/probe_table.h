#pragma once
// The open addressing of the restorer's hash tables: the word index and the
// word pairs that the model file holds, and the cache of words seen.
//
// A table has a power of two of slots. A key's probe starts at the slot that
// the low bits of its hash name and steps to the next slot, wrapping at the
// end, until it meets the key or an empty slot. A table is built by placing
// its keys in order, each at the end of its probe. The model's tables are
// laid out by this rule, so changing it changes the model format.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace zelt::restore {

/// The slots of a table that wants `wanted` of them: a power of two, at least `minimum`.
inline std::size_t ProbeTableSize(std::size_t wanted, std::size_t minimum) {
  return std::bit_ceil(std::max(minimum, wanted));
}

/// The first slot of the probe for `hash` in a table of `size` slots (at
/// least one) at
/// which `stop(slot)` holds (the key's slot or an empty one), or `size` when
/// it holds at none. No slot is visited twice: a table read from a file need
/// not have an empty slot.
template <typename Stop>
std::size_t Probe(std::uint64_t hash, std::size_t size, Stop stop) {
  const std::size_t mask = size - 1;
  const std::size_t first = static_cast<std::size_t>(hash) & mask;
  std::size_t at = first;
  do {
    if (stop(at)) return at;
    at = (at + 1) & mask;
  } while (at != first);
  return size;
}

/// Fills a table of `size` slots (more than `count`) with keys 0 … count - 1
/// in order: key i goes, by `place(slot, i)`, to the slot where the probe for
/// `hashOf(i)` stops, `stop(slot, i)` holding at an empty slot or one that
/// already holds the key. False as soon as `place` refuses a slot.
template <typename HashOf, typename Stop, typename Place>
bool BuildProbeTable(std::size_t count, std::size_t size, HashOf hashOf, Stop stop, Place place) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = Probe(hashOf(i), size, [&](std::size_t slot) { return stop(slot, i); });
    if (!place(at, i)) return false;
  }
  return true;
}

}  // namespace zelt::restore
