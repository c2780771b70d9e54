#pragma once
// The counts that choose the plural form of the window's texts.

#include <algorithm>
#include <cstddef>
#include <limits>

namespace zelt {

/// `n` as the count of a text with plural forms, tr(text, nullptr, n), whose
/// %Ln Qt writes as the locale writes numbers ("1,234" in English, "1.234"
/// in Greek). Qt takes an int, so a larger count is capped.
inline int PluralCount(std::size_t n) {
  return static_cast<int>(std::min<std::size_t>(n, std::numeric_limits<int>::max()));
}

}  // namespace zelt
