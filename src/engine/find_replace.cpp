#include "engine/find_replace.h"

#include <algorithm>
#include <limits>

#include "engine/search.h"

namespace zelt {
namespace {

constexpr std::size_t kNoBound = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kBoundMargin = 1024;

// Working buffers kept across the lines of one replace-all.
struct TScratch {
  std::u16string Out;
  std::u16string Pending;
};

// Each occurrence of the line as given, left to right, without overlaps.
void ReplaceOnce(std::u16string& line, std::u16string_view find, std::u16string_view replace,
                 std::u16string& out) {
  std::size_t p = FindFirst(line, find, 0);
  if (p == std::u16string::npos) return;
  out.clear();
  std::size_t done = 0;
  for (; p != std::u16string::npos; p = FindFirst(line, find, done)) {
    out.append(line, done, p - done);
    out.append(replace);
    done = p + find.size();
  }
  out.append(line, done);
  line.swap(out);
}

// Replaces the first occurrence of `find` in `line` by the replacement
// `reversed` holds last character first, again and again, as if
// every search started at the beginning of the line, until none is left or
// `bound` replacements are made; says whether it stopped at the bound.
//
// Text before the last replacement holds no occurrence, so the next one
// starts at most find.size() - 1 characters before it. The line is kept in
// three parts: `out`, done and free of occurrences; `pending`, replacement
// text still to scan, reversed so that its end is the next character; and
// the rest of `line` from `in`. Each step scans about the replacement's
// length, so its cost does not grow with the line.
bool ReplaceRepeatedly(std::u16string& line, std::u16string_view find, std::u16string_view reversed,
                       std::size_t bound, TScratch& scratch) {
  const std::size_t m = find.size();
  std::size_t p = FindFirst(line, find, 0);
  if (p == std::u16string::npos) return false;
  std::u16string& out = scratch.Out;
  std::u16string& pending = scratch.Pending;
  out.clear();
  pending.clear();
  std::size_t in = 0;
  std::size_t fromLine = 0;  // trailing characters of `out` copied straight from `line`
  std::size_t steps = 0;
  bool found = true;  // p is the next occurrence, its start possibly inside `out`
  while (true) {
    if (found) {
      // Replace at p: its first in - p characters (if any) end `out`.
      if (p < in) {
        out.resize(out.size() - (in - p));
      } else {
        out.append(line, in, p - in);
      }
      in = p + m;
      pending.append(reversed);
      fromLine = 0;
      if (++steps == bound) break;
      found = false;
    }
    const std::size_t tail = std::min(m - 1, out.size());
    if (pending.empty() && fromLine >= tail) {
      // The end of `out` is a copy of the line: search the line itself.
      p = FindFirst(line, find, in - tail);
      if (p == std::u16string::npos) break;
      found = true;
      continue;
    }
    if (!pending.empty()) {
      out.push_back(pending.back());
      pending.pop_back();
      fromLine = 0;
    } else if (in < line.size()) {
      out.push_back(line[in++]);
      ++fromLine;
    } else {
      break;  // everything scanned: `out` is the whole line and holds no occurrence
    }
    if (out.size() >= m && out.back() == find.back() &&
        std::u16string_view(out).substr(out.size() - m) == find) {
      // The occurrence ends `out` and starts in it: take it back out.
      out.resize(out.size() - m);
      pending.append(reversed);
      fromLine = 0;
      if (++steps == bound) break;
    }
  }
  out.append(pending.rbegin(), pending.rend());
  out.append(line, in);
  line.swap(out);
  return steps == bound;
}

}  // namespace

std::size_t RunawayBound(std::size_t lineLength, std::size_t findLength,
                         std::size_t replaceLength) {
  if (replaceLength < findLength) return kNoBound;
  if (replaceLength > findLength) return lineLength + kBoundMargin;
  if (lineLength > (kNoBound - kBoundMargin) / std::max<std::size_t>(lineLength, 1))
    return kNoBound;
  return lineLength * lineLength + kBoundMargin;
}

TReplaceAllResult ReplaceAll(std::span<std::u16string> lines, std::u16string_view find,
                             std::u16string_view replace) {
  TReplaceAllResult result;
  if (find.empty()) return result;
  const bool selfContaining = replace.find(find) != std::u16string_view::npos;
  TScratch scratch;
  const std::u16string reversed(replace.rbegin(), replace.rend());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::u16string& line = lines[i];
    if (selfContaining) {
      ReplaceOnce(line, find, replace, scratch.Out);
      continue;
    }
    const std::size_t bound = RunawayBound(line.size(), find.size(), replace.size());
    if (ReplaceRepeatedly(line, find, reversed, bound, scratch) && !result.UnfinishedLine &&
        FindFirst(line, find, 0) != std::u16string::npos)
      result.UnfinishedLine = i;
  }
  return result;
}

}  // namespace zelt
