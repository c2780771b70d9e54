#pragma once
// Searching a line for a string, as the conversion and replace-all do it.

#include <cstddef>
#include <string_view>

namespace zelt {

/// The first occurrence of `needle` (not empty) in `hay` at or after `from`,
/// or npos.
std::size_t FindFirst(std::u16string_view hay, std::u16string_view needle, std::size_t from);

}  // namespace zelt
