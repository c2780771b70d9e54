#pragma once
// The rescanning replacement exactly as the rule reads: every search starts
// at the beginning of the line. Quadratic; a reference for small inputs.

#include <set>
#include <string>
#include <string_view>

#include "engine/converter.h"

namespace zelt::testing {

/// Protected occurrences stay skipped until a replacement rewrites them.
inline TReplaceCount NaiveReplace(std::u16string& s, std::u16string_view src,
                                  std::u16string_view tgt, std::size_t max, bool protect) {
  TReplaceCount count;
  if (src.empty() || max == 0) return count;
  std::set<std::size_t> skipped;
  while (count.Found < max) {
    std::size_t q = s.find(src);
    while (q != std::u16string::npos && skipped.count(q)) q = s.find(src, q + 1);
    if (q == std::u16string::npos) break;
    ++count.Found;
    if (protect && TagMask(s)[q]) {
      skipped.insert(q);
    } else {
      s.replace(q, src.size(), tgt);
      std::erase_if(skipped, [&](std::size_t p) { return p + src.size() > q; });
    }
  }
  count.LimitReached = count.Found == max;
  return count;
}

}  // namespace zelt::testing
