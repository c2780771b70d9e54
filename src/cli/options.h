#pragma once
// The command line of zelt-cli, parsed without side effects.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zelt::cli {

enum class TInputEncoding { Auto, Windows1253, Utf8 };

struct TOptions {
  bool ToGreek = false;               ///< -G; -g (the default) is Greek to Greeklish
  std::optional<std::string> Scheme;  ///< -s: a number (digits only) or a title
  std::optional<std::string> Ini;     ///< -i: the scheme file
  bool PreserveHtml = false;          ///< -H
  bool DecodeCodes = false;           ///< -d
  TInputEncoding Encoding = TInputEncoding::Auto;
  std::optional<std::string> Output;  ///< -o; standard output without it
  std::string Input = "-";            ///< FILE; "-" is standard input
  bool ListSchemes = false;
  bool Help = false;
  bool Version = false;
};

/// A usage error: the message, without the program name or the hint.
struct TUsageError {
  std::string Message;
};

/// Parses the arguments after the program name.
std::variant<TOptions, TUsageError> ParseOptions(const std::vector<std::string>& args);

/// The text --help prints.
std::string UsageText();

}  // namespace zelt::cli
