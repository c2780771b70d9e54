#pragma once
// The scheme file "ZELT.INI": reading it into the scheme table.
//
// Lines end at CR (an LF right after it belongs to the line end) or at a lone
// LF; a byte 0x1A or the end of the file ends the input. A file that is
// well-formed UTF-8 with at least one non-ASCII byte is read as UTF-8 (a
// leading byte-order mark skipped), any other as Windows-1253. Lengths and
// cuts count characters (Unicode code points): a character beyond U+FFFF,
// two UTF-16 units, counts once.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scheme.h"

namespace zelt {

/// The name of the scheme file.
inline constexpr std::string_view kSchemeFileName = "ZELT.INI";

/// What one reading of the scheme file gives the window.
struct TSchemeList {
  bool Opened = false;  ///< false: the window shows "Cannot open ZELT.INI file. Proceeding with
                        ///< defaults only."
  int Error = 0;        ///< when not opened: the system's error number, if it gave one
  int SchemeCount = 0;  ///< complete schemes met, the 17th and later included
  std::vector<std::u16string> Titles;  ///< titles of the stored schemes, file order (at most 16)
};

/// The scheme file of `dir`: "ZELT.INI", else a regular file whose name matches it regardless of
/// case (the first such name in byte order when there are several); a directory counts as no
/// file. Only regular files, or links to them, count, so reading can never block.
std::optional<std::filesystem::path> FindSchemeFile(const std::filesystem::path& dir);

/// Reads the scheme file of `dir` into `schemes` (entries beyond the new SchemeCount keep their
/// contents). Without a scheme file nothing is read and `schemes` is left as it was.
TSchemeList LoadSchemes(const std::filesystem::path& dir, TSchemes& schemes);

/// Reads exactly the file `file` (used by the command-line tool's --ini). A directory or a file
/// that cannot be opened is not opened; a read error later ends the input as its end would.
TSchemeList LoadSchemesFromFile(const std::filesystem::path& file, TSchemes& schemes);

/// Reads scheme-file bytes (encoding and line ends decided as for the file).
TSchemeList ParseSchemes(std::string_view bytes, TSchemes& schemes);

/// A source of scheme-file bytes: fills the start of `buffer` and returns how many bytes it put
/// there, 0 at the end of the file, or nothing on a read error.
using TByteReader = std::function<std::optional<std::size_t>(std::span<char> buffer)>;

/// Reads scheme-file bytes from `read` up to the end, a 0x1A byte or a read error, which ends the
/// input as the end would: what was read before it counts, and a UTF-8 character the error cut
/// short is dropped.
TSchemeList ReadSchemes(const TByteReader& read, TSchemes& schemes);

/// Parses a multi-letter list into `pairs`, clearing all 32 first: words are separated by runs of
/// spaces; a word with a hyphen at its second character or later gives the pair (source before the
/// first hyphen, target after it, each cut to 3 characters); only the first 32 such words count.
void ParseMultiList(std::u16string_view list, TMultiPairs& pairs);

}  // namespace zelt
