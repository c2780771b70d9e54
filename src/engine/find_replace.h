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

/// Replacements one line of `lineLength` characters may have before it counts
/// as runaway, for a found text of `findLength` and a replacement of
/// `replaceLength` characters. A shorter replacement shortens the line at
/// every step, so it always ends: no bound (SIZE_MAX). One of equal length
/// ends within lineLength² steps when it ends at all: lineLength² + 1024. A
/// longer one: lineLength + 1024, more than any replace-all whose
/// replacements make no new occurrences can have.
std::size_t RunawayBound(std::size_t lineLength, std::size_t findLength, std::size_t replaceLength);

/// Replaces, in every line, each occurrence of `find` by `replace`; each
/// search starts again at the beginning of the line, so text a replacement
/// makes can match again, up to the line's RunawayBound. When `replace`
/// contains `find`, each occurrence of the line as it was is replaced once,
/// left to right. An empty `find` does nothing. Case-sensitive; matches never
/// span lines. Each replacement costs time in the length of the texts, not of
/// the line.
TReplaceAllResult ReplaceAll(std::span<std::u16string> lines, std::u16string_view find,
                             std::u16string_view replace);

}  // namespace zelt
