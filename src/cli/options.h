#pragma once
// The command line of zelt-cli, parsed without side effects.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zelt::cli {

enum class TInputEncoding { Auto, Windows1253, Utf8 };

struct TOptions {
  bool toGreek = false;               ///< -G; -g (the default) is Greek to Greeklish
  std::optional<std::string> scheme;  ///< -s: a number (digits only) or a title
  std::optional<std::string> ini;     ///< -i: the scheme file
  bool preserveHtml = false;          ///< -H
  bool decodeCodes = false;           ///< -d
  TInputEncoding encoding = TInputEncoding::Auto;
  std::optional<std::string> output;  ///< -o; standard output without it
  std::string input = "-";            ///< FILE; "-" is standard input
  bool listSchemes = false;
  bool help = false;
  bool version = false;
};

/// A usage error: the message, without the program name or the hint.
struct TUsageError {
  std::string message;
};

/// Parses the arguments after the program name.
std::variant<TOptions, TUsageError> ParseOptions(const std::vector<std::string>& args);

/// The text --help prints.
std::string UsageText();

}  // namespace zelt::cli
