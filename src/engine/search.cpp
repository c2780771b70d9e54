#include "engine/search.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelt {

// Compares the needle's first and last characters eight positions at a time
// and checks the middle only where both agree.
std::size_t FindFirst(std::u16string_view hay, std::u16string_view needle, std::size_t from) {
  const std::size_t m = needle.size();
  const std::size_t n = hay.size();
  if (n < m || from > n - m) return std::u16string_view::npos;
  const char16_t* p = hay.data();
  const char16_t first = needle[0];
  const char16_t last = needle[m - 1];
  const auto matchesAt = [&](std::size_t i) {
    return p[i] == first && p[i + m - 1] == last &&
           (m <= 2 || std::equal(needle.begin() + 1, needle.end() - 1, p + i + 1));
  };
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i vFirst = _mm_set1_epi16(static_cast<short>(first));
  const __m128i vLast = _mm_set1_epi16(static_cast<short>(last));
  // Candidates at positions j … j + 7, two mask bits per position.
  const auto candidates = [&](std::size_t j) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j + m - 1));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, vFirst), _mm_cmpeq_epi16(b, vLast))));
  };
  const auto check = [&](std::size_t j, unsigned mask) -> std::size_t {
    for (; mask != 0; mask &= mask - 1, mask &= mask - 1) {
      const std::size_t k = j + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
      if (matchesAt(k)) return k;
    }
    return std::u16string_view::npos;
  };
  if (n - from >= m - 1 + 8) {
    for (; i + m - 1 + 8 <= n; i += 8)
      if (const std::size_t k = check(i, candidates(i)); k != std::u16string_view::npos) return k;
    // The rest as one last block reaching back over positions already seen.
    const std::size_t j = n - (m - 1) - 8;
    if (i < n - m + 1) return check(j, candidates(j) & ~((1u << (2 * (i - j))) - 1));
    return std::u16string_view::npos;
  }
#endif
  for (; i + m <= n; ++i)
    if (matchesAt(i)) return i;
  return std::u16string_view::npos;
}

}  // namespace zelt
