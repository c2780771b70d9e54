#pragma once
// "Make all replacements" over the lines of a text.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelt {

/// Outcome of a replace-all.
struct TReplaceAllResult {
  /// The first line (0-based) left unfinished because its replacements kept
  /// producing new occurrences past the bound; nothing when every line is done.
  std::optional<std::size_t> UnfinishedLine;
};

/// Occurrences one line may have replaced before it counts as runaway: more
/// than any replace-all whose replacements make no new occurrences can have.
std::size_t RunawayBound(std::size_t lineLength);

/// Replaces, in every line, each occurrence of `find` by `replace`; each
/// search starts again at the beginning of the line, so text a replacement
/// makes can match again. When `replace` contains `find`, each occurrence of
/// the line as it was is replaced once, left to right. An empty `find` does
/// nothing. Case-sensitive; matches never span lines.
TReplaceAllResult ReplaceAll(std::span<std::u16string> lines, std::u16string_view find,
                             std::u16string_view replace);

}  // namespace zelt
