#include "cli/options.h"

#include <array>
#include <string_view>

namespace zelt::cli {
namespace {

struct TOptionDef {
  char ShortName;  // 0: long only
  std::string_view LongName;
  bool TakesValue;
};

constexpr std::array<TOptionDef, 11> kOptionDefs = {{
    {'g', "to-greeklish", false},
    {'G', "to-greek", false},
    {'s', "scheme", true},
    {'i', "ini", true},
    {'H', "preserve-html", false},
    {'d', "decode-codes", false},
    {'e', "encoding", true},
    {'o', "output", true},
    {0, "list-schemes", false},
    {'h', "help", false},
    {0, "version", false},
}};

const TOptionDef* FindShort(char c) {
  for (const TOptionDef& s : kOptionDefs)
    if (s.ShortName != 0 && s.ShortName == c) return &s;
  return nullptr;
}

const TOptionDef* FindLong(std::string_view name) {
  for (const TOptionDef& s : kOptionDefs)
    if (s.LongName == name) return &s;
  return nullptr;
}

std::optional<TInputEncoding> ParseEncoding(std::string_view v) {
  if (v == "auto") return TInputEncoding::Auto;
  if (v == "cp1253" || v == "windows-1253") return TInputEncoding::Windows1253;
  if (v == "utf-8") return TInputEncoding::Utf8;
  return std::nullopt;
}

// Applies one option; returns an error message or nothing.
std::optional<std::string> Apply(TOptions& o, const TOptionDef& def, const std::string& value) {
  switch (def.ShortName) {
    case 'g':
      o.ToGreek = false;
      break;
    case 'G':
      o.ToGreek = true;
      break;
    case 's':
      if (value.empty()) return "option '--scheme' needs a number or a title";
      o.Scheme = value;
      break;
    case 'i':
      o.Ini = value;
      break;
    case 'H':
      o.PreserveHtml = true;
      break;
    case 'd':
      o.DecodeCodes = true;
      break;
    case 'e':
      if (const auto e = ParseEncoding(value)) {
        o.Encoding = *e;
      } else {
        return "unknown encoding '" + value + "' (auto, cp1253, windows-1253, utf-8)";
      }
      break;
    case 'o':
      o.Output = value;
      break;
    case 'h':
      o.Help = true;
      break;
    default:
      if (def.LongName == "list-schemes") o.ListSchemes = true;
      if (def.LongName == "version") o.Version = true;
      break;
  }
  return std::nullopt;
}

}  // namespace

std::variant<TOptions, TUsageError> ParseOptions(const std::vector<std::string>& args) {
  TOptions o;
  bool haveInput = false;
  bool optionsEnded = false;
  const auto addInput = [&](const std::string& name) -> std::optional<std::string> {
    if (haveInput) return "more than one input file ('" + o.Input + "' and '" + name + "')";
    o.Input = name;
    haveInput = true;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> error;
    if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
      error = addInput(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg.starts_with("--")) {
      const std::size_t eq = arg.find('=');
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      const TOptionDef* def = FindLong(name);
      if (def == nullptr) return TUsageError{"unknown option '--" + name + "'"};
      std::string value;
      if (def->TakesValue) {
        if (eq != std::string::npos) {
          value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          return TUsageError{"option '--" + name + "' needs a value"};
        }
      } else if (eq != std::string::npos) {
        return TUsageError{"option '--" + name + "' takes no value"};
      }
      error = Apply(o, *def, value);
    } else {
      // One or more short options: "-Hd", "-s2", "-s 2".
      for (std::size_t k = 1; k < arg.size(); ++k) {
        const TOptionDef* def = FindShort(arg[k]);
        if (def == nullptr) return TUsageError{std::string("unknown option '-") + arg[k] + "'"};
        std::string value;
        if (def->TakesValue) {
          if (k + 1 < arg.size()) {
            value = arg.substr(k + 1);
          } else if (i + 1 < args.size()) {
            value = args[++i];
          } else {
            return TUsageError{std::string("option '-") + arg[k] + "' needs a value"};
          }
          k = arg.size();
        }
        if ((error = Apply(o, *def, value))) break;
      }
    }
    if (error) return TUsageError{*error};
  }
  return o;
}

std::string UsageText() {
  return R"(Usage: zelt-cli [OPTIONS] [FILE]
Converts FILE (standard input when absent or "-") between Greek and Greeklish
and writes the result to standard output.

  -g, --to-greeklish     Greek to Greeklish (the default)
  -G, --to-greek         Greeklish to Greek
  -s, --scheme N|TITLE   convert with scheme N (1-based, file order) or with the first
                         scheme whose title is TITLE; without it, the built-in tables
  -i, --ini FILE         read the schemes from FILE (default: "ZELT.INI" in the current
                         directory, found as the window finds it)
  -H, --preserve-html    leave HTML tags unconverted
  -d, --decode-codes     decode «#xx» codes as saving from the window does
  -e, --encoding ENC     auto (the default), cp1253 (also windows-1253), utf-8
  -o, --output FILE      write the result to FILE instead of standard output
      --list-schemes     print "N<TAB>TITLE" for each stored scheme and exit
  -h, --help             usage on standard output, exit 0
      --version          "zelt-cli " and the version, exit 0

The output keeps the input's encoding and line ends. Exit status: 0 on success,
1 when a file or the scheme cannot be read or written, 2 on a usage error.
)";
}

}  // namespace zelt::cli
