#include "engine/find_replace.h"

#include "engine/pass_scratch.h"
#include "engine/passes.h"

namespace zelt {
namespace {

// Each occurrence of the line as given, left to right, without overlaps.
void ReplaceOnce(std::u16string& line, std::u16string_view find, std::u16string_view replace,
                 std::u16string& out) {
  std::size_t p = line.find(find);
  if (p == std::u16string::npos) return;
  out.clear();
  std::size_t done = 0;
  for (; p != std::u16string::npos; p = line.find(find, done)) {
    out.append(line, done, p - done);
    out.append(replace);
    done = p + find.size();
  }
  out.append(line, done);
  line.swap(out);
}

}  // namespace

std::size_t RunawayBound(std::size_t lineLength) {
  return lineLength + 1024;
}

TReplaceAllResult ReplaceAll(std::span<std::u16string> lines, std::u16string_view find,
                             std::u16string_view replace) {
  TReplaceAllResult result;
  if (find.empty()) return result;
  const bool selfContaining = replace.find(find) != std::u16string_view::npos;
  TPassScratch scratch;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::u16string& line = lines[i];
    if (selfContaining) {
      ReplaceOnce(line, find, replace, scratch.out);
      continue;
    }
    const TReplaceCount n =
        ReplaceRescanning(line, find, replace, RunawayBound(line.size()), false, &scratch);
    if (n.LimitReached && !result.UnfinishedLine && line.find(find) != std::u16string::npos)
      result.UnfinishedLine = i;
  }
  return result;
}

}  // namespace zelt
