/*
 * Turns the argument list into a filled TOptions or the message of the first usage error met.
 * ParseOptions walks the arguments once, looks each option up in one shared table, obtains its
 * value where the table asks for one, and hands both to Apply, which stores the setting. Rules
 * that span several options are checked only after the walk, so the order of the arguments cannot
 * change their outcome. The table holds just names and whether a value follows; what an option
 * does is in Apply and what the user reads about it is in UsageText, so a new option has to be
 * entered in all three.
 */
#include "cli/options.h"

#include <array>
#include <string_view>

#include "version.h"

namespace zelt::cli {
namespace {

struct TOptionDef {
  char ShortName;  // 0: long only
  std::string_view LongName;
  bool TakesValue;
};

// The count must match the rows: a surplus element would be zero-filled, and its empty LongName
// would match the empty name in "--=x".
constexpr std::array<TOptionDef, 14> kOptionDefs = {{
    {'g', "to-greeklish", false},
    {'G', "to-greek", false},
    {'s', "scheme", true},
    {'i', "ini", true},
    {'H', "preserve-html", false},
    {'d', "decode-codes", false},
    {'e', "encoding", true},
    {'o', "output", true},
    {'I', "in-place", false},
    {'R', "restore", false},
    {0, "restore-alternatives", false},
    {0, "list-schemes", false},
    {'h', "help", false},
    {0, "version", false},
}};

// The returned pointer refers into the constant table, so it stays valid and is not owned by the
// caller. The test for 0 keeps a NUL character in an argument from matching the first long-only
// row.
const TOptionDef* FindShort(char c) {
  for (const TOptionDef& s : kOptionDefs)
    if (s.ShortName != 0 && s.ShortName == c) return &s;
  return nullptr;
}

// Only the full name matches, without its dashes; an abbreviation such as "--vers" is unknown.
const TOptionDef* FindLong(std::string_view name) {
  for (const TOptionDef& s : kOptionDefs)
    if (s.LongName == name) return &s;
  return nullptr;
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
      // Reached by "--scheme=" or by an empty argument after "-s"; the other free-text values, for
      // -i and -o, are stored even when empty.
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
      if (const auto e = ParseEncodingName(value)) {
        o.Encoding = *e;
      } else {
        return "unknown encoding '" + value + "' (auto, utf-8, cp1253, utf-16, utf-16le, utf-16be)";
      }
      break;
    case 'o':
      o.Output = value;
      break;
    case 'I':
      o.InPlace = true;
      break;
    case 'R':
      o.Restore = true;
      break;
    case 'h':
      o.Help = true;
      break;
    // Long-only options all have ShortName 0 and so are told apart by LongName here. A table row
    // without a case or a test in this branch would be accepted and do nothing.
    default:
      if (def.LongName == "list-schemes") o.ListSchemes = true;
      if (def.LongName == "version") o.Version = true;
      // Setting Restore as well lets the check against --scheme cover this option too; that
      // message then names '--restore'.
      if (def.LongName == "restore-alternatives") o.Restore = o.RestoreAlternatives = true;
      break;
  }
  return std::nullopt;
}

// The options' combination, once all are read: an error message or nothing.
std::optional<std::string> CheckCombination(const TOptions& o) {
  // These requests pass whatever else was combined with them, but an unknown option or a missing
  // value has already ended parsing before this point.
  if (o.Help || o.Version || o.ListSchemes) return std::nullopt;
  if (o.Restore && o.Scheme) return "options '--restore' and '--scheme' cannot go together";
  if (o.RestoreAlternatives && o.InPlace)
    return "options '--restore-alternatives' and '--in-place' cannot go together";
  if (!o.InPlace) return std::nullopt;
  if (o.Output) return "options '--in-place' and '--output' cannot go together";
  if (o.Inputs.empty()) return "option '--in-place' needs input files";
  for (const std::string& name : o.Inputs)
    if (name == "-") return "option '--in-place' cannot convert standard input";
  return std::nullopt;
}

}  // namespace

std::optional<TInputEncoding> ParseEncodingName(std::string_view name) {
  std::string lower(name);
  // Only ASCII letters are lowered, independently of the locale, so "CP1253" becomes "cp1253" and
  // other bytes stay as they are.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  struct TName {
    std::string_view Name;
    TInputEncoding Encoding;
  };
  static constexpr TName kNames[] = {
      {"auto", TInputEncoding::Auto},
      {"utf-8", TInputEncoding::Utf8},
      {"utf8", TInputEncoding::Utf8},
      {"cp1253", TInputEncoding::Windows1253},
      {"windows-1253", TInputEncoding::Windows1253},
      {"1253", TInputEncoding::Windows1253},
      {"utf-16", TInputEncoding::Utf16},
      {"utf16", TInputEncoding::Utf16},
      {"utf-16le", TInputEncoding::Utf16Le},
      {"utf16le", TInputEncoding::Utf16Le},
      {"utf-16be", TInputEncoding::Utf16Be},
      {"utf16be", TInputEncoding::Utf16Be},
  };
  for (const TName& n : kNames)
    if (n.Name == lower) return n.Encoding;
  return std::nullopt;
}

std::variant<TOptions, TUsageError> ParseOptions(const std::vector<std::string>& args) {
  TOptions o;
  bool optionsEnded = false;
  const auto addInput = [&](const std::string& name) -> std::optional<std::string> {
    o.Inputs.push_back(name);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> error;
    // An empty argument and a lone "-" count as inputs, and after "--" so does everything, for
    // example a file named "-g".
    if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
      error = addInput(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg.starts_with("--")) {
      const std::size_t eq = arg.find('=');
      // For "--scheme=2", eq is 8, so the name is the 6 characters from index 2 and the value is
      // "2". The first '=' splits, so "--scheme=a=b" gives the value "a=b".
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      const TOptionDef* def = FindLong(name);
      if (def == nullptr) return TUsageError{"unknown option '--" + name + "'"};
      std::string value;
      if (def->TakesValue) {
        if (eq != std::string::npos) {
          value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
          // The next argument is taken as it stands, even if it begins with a dash, and advancing
          // i keeps it from being read again as an option or input.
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
            // The rest of the argument is the value, not further options: "-Hs2" sets PreserveHtml
            // and scheme "2", while "-sH" means the scheme "H".
            value = arg.substr(k + 1);
          } else if (i + 1 < args.size()) {
            value = args[++i];
          } else {
            return TUsageError{std::string("option '-") + arg[k] + "' needs a value"};
          }
          // Ends the loop over the letters, since those left were consumed as the value.
          k = arg.size();
        }
        // The break leaves only the inner loop; the error is returned by the check after the
        // branches, which long options share.
        if ((error = Apply(o, *def, value))) break;
      }
    }
    if (error) return TUsageError{*error};
  }
  if (const auto error = CheckCombination(o)) return TUsageError{*error};
  return o;
}

// The raw string is printed exactly as laid out, so its line breaks and indentation are part of
// the output. Wrapping it in std::string makes + append the address and the final newline.
std::string UsageText() {
  return std::string(R"(Usage: zelt-cli [OPTIONS] [FILE]...
Converts each FILE (standard input when none or "-") between Greek and
Greeklish and writes the results, one after another, to standard output.

  -g, --to-greeklish     Greek to Greeklish (the default)
  -G, --to-greek         Greeklish to Greek
  -s, --scheme N|TITLE   convert with scheme N (1-based, file order) or with
                         the first scheme whose title is TITLE; without it,
                         the built-in tables
  -i, --ini FILE         read the schemes from FILE (default: the first
                         "ZELT.INI" of the current directory,
                         $XDG_CONFIG_HOME/zelt (~/.config/zelt) and the
                         installed example, as the window finds it)
  -H, --preserve-html    leave HTML tags unconverted
  -d, --decode-codes     decode «#xx» codes as saving from the window does
  -e, --encoding ENC     the input's encoding, in any case: auto (the
                         default), utf-8 (utf8), cp1253 (windows-1253, 1253),
                         utf-16 (by its mark), utf-16le, utf-16be
  -o, --output FILE      write the result to FILE instead of standard output
  -I, --in-place         convert each FILE into itself; nothing is printed
  -R, --restore          Greeklish as people write it to correctly spelled,
                         accented Greek (with its words' runners-up known)
      --restore-alternatives
                         as -R, but print instead of the text, for each word
                         whose choice was close, a line "LINE<TAB>WORD<TAB>
                         CHOSEN<TAB>RUNNERS-UP" (with -o the text goes there)
      --list-schemes     print "N<TAB>TITLE" for each stored scheme and exit
  -h, --help             usage on standard output, exit 0
      --version          the version, copyright and licence, exit 0

Each FILE keeps its encoding and line ends. Exit status: 0 on success, 1 when
a file or the scheme cannot be read or written, 2 on a usage error.

Report bugs to: )") +
         kBugAddress + "\n";
}

}  // namespace zelt::cli
