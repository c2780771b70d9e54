#pragma once
// The command line of zelt-cli, parsed without side effects.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zelt::cli {

enum class TInputEncoding {
  Auto,
  Windows1253,
  Utf8,
  Utf16,  ///< UTF-16 by its byte-order mark, big-endian without one
  Utf16Le,
  Utf16Be,
};

struct TOptions {
  bool ToGreek = false;               ///< -G; -g (the default) is Greek to Greeklish
  std::optional<std::string> Scheme;  ///< -s: a number (digits only) or a title
  std::optional<std::string> Ini;     ///< -i: the scheme file
  bool PreserveHtml = false;          ///< -H
  bool DecodeCodes = false;           ///< -d
  TInputEncoding Encoding = TInputEncoding::Auto;
  std::optional<std::string> Output;  ///< -o; standard output without it
  std::vector<std::string> Inputs;    ///< the FILEs in order; "-" is standard input; none: "-"
  bool InPlace = false;               ///< -I: each FILE converted into itself
  bool Restore = false;               ///< -R: Greeklish restored to spelled, accented Greek
  bool RestoreAlternatives = false;   ///< the close choices of -R listed instead of the text
  bool ListSchemes = false;
  bool Help = false;
  bool Version = false;

  friend bool operator==(const TOptions&, const TOptions&) = default;
};

/// A usage error: the message, without the program name or the hint.
struct TUsageError {
  std::string Message;
};

/// Parses the arguments after the program name. `--in-place` needs FILEs
/// (no standard input) and no `--output`; `--restore` takes no `--scheme`,
/// and `--restore-alternatives` implies `--restore`.
std::variant<TOptions, TUsageError> ParseOptions(const std::vector<std::string>& args);

/// The encoding an `--encoding` value names, in any case: auto; utf-8, utf8;
/// cp1253, windows-1253, 1253; utf-16, utf16; utf-16le, utf16le; utf-16be,
/// utf16be. Nothing for any other.
std::optional<TInputEncoding> ParseEncodingName(std::string_view name);

/// The text --help prints: lines of at most 80 columns, ending with where to
/// report bugs.
std::string UsageText();

}  // namespace zelt::cli
