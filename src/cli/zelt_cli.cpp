// zelt-cli: converts a text between Greek and Greeklish without a window.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "engine/char_tables.h"
#include "engine/convert.h"
#include "engine/utf8.h"
#include "files/document.h"
#include "files/load_save.h"
#include "files/posix_io.h"
#include "files/text_conversion.h"
#include "schemes/load_schemes.h"

namespace zelt::cli {
namespace {

constexpr const char* kHint = "Try 'zelt-cli --help'.";

struct TFailure {
  std::string message;
};

int Fail(const std::string& message) {
  std::cerr << "zelt-cli: " << message << '\n';
  return 1;
}

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// Reads all of `name` ("-": standard input); `error` says why not.
std::optional<std::string> ReadInput(const std::string& name, std::string& error) {
  TFd file(name == "-" ? -1 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (name != "-" && !file.valid()) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string data;
  if (!ReadAll(name == "-" ? STDIN_FILENO : file.get(), data)) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  return data;
}

// Reads the scheme file the options name, or the current directory's.
std::variant<TSchemeList, TFailure> ReadSchemes(const TOptions& o, TSchemes& schemes,
                                                std::string& fileName) {
  if (o.ini) {
    fileName = *o.ini;
    TSchemeList list = LoadSchemesFromFile(*o.ini, schemes);
    if (!list.opened) return TFailure{"cannot read scheme file " + Quoted(*o.ini)};
    return list;
  }
  const auto found = FindSchemeFile(std::filesystem::current_path());
  TSchemeList list;
  if (found) {
    fileName = found->filename().string();
    list = LoadSchemesFromFile(*found, schemes);
  }
  if (!list.opened) return TFailure{"cannot read scheme file 'ZELT.INI' in the current directory"};
  return list;
}

// The 0-based index of the scheme `key` names, if stored.
std::optional<int> FindScheme(const std::string& key, const TSchemeList& list) {
  const int stored = static_cast<int>(list.titles.size());
  if (key.find_first_not_of("0123456789") == std::string::npos) {
    int n = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (ec != std::errc() || end != key.data() + key.size() || n < 1 || n > stored)
      return std::nullopt;
    return n - 1;
  }
  const auto title = DecodeUtf8(key);
  for (int i = 0; title && i < stored; ++i)
    if (list.titles[i] == *title) return i;
  return std::nullopt;
}

int Run(const TOptions& o) {
  TSchemes schemes;
  std::optional<int> schemeIndex;
  if (o.scheme || o.listSchemes) {
    std::string fileName;
    auto read = ReadSchemes(o, schemes, fileName);
    if (const auto* f = std::get_if<TFailure>(&read)) return Fail(f->message);
    const TSchemeList& list = std::get<TSchemeList>(read);
    if (o.listSchemes) {
      std::string text;
      for (std::size_t i = 0; i < list.titles.size(); ++i)
        text += std::to_string(i + 1) + '\t' + EncodeUtf8(list.titles[i]) + '\n';
      if (!WriteAll(STDOUT_FILENO, text))
        return Fail(std::string("cannot write the output: ") + std::strerror(errno));
      return 0;
    }
    schemeIndex = FindScheme(*o.scheme, list);
    if (!schemeIndex)
      return Fail("scheme " + Quoted(*o.scheme) + " not found in " + Quoted(fileName));
  }

  std::string error;
  const std::string inputName = o.input == "-" ? "standard input" : o.input;
  auto bytes = ReadInput(o.input, error);
  if (!bytes) return Fail("cannot read " + Quoted(inputName) + ": " + error);

  TCharTables tables;
  const TConvScheme* scheme =
      schemeIndex ? &schemes[static_cast<std::size_t>(*schemeIndex)] : nullptr;
  int mode = o.toGreek ? cmDefaultToGreek : cmDefaultToGreeklish;
  if (scheme != nullptr) {
    if (o.toGreek) {
      tables.SchemeToGreek = BuildSchemeToGreek(scheme->LatinLetters);
      mode = cmSchemeToGreek;
    } else {
      tables.SchemeToGreeklish = BuildSchemeToGreeklish(scheme->GreekLetters);
      mode = cmSchemeToGreeklish;
    }
  }
  TTextConversionOptions options;
  if (o.encoding == TInputEncoding::Windows1253) options.encoding = TEncoding::Windows1253;
  if (o.encoding == TInputEncoding::Utf8) options.encoding = TEncoding::Utf8;
  options.decodeCodes = o.decodeCodes;
  std::string& out = *bytes;
  const TTextConversionResult converted =
      ConvertTextInPlace(out, mode, {tables, scheme, o.preserveHtml}, options);
  switch (converted.status) {
    case TTextConversionStatus::Ok:
      break;
    case TTextConversionStatus::InvalidUtf8:
      return Fail(Quoted(inputName) + " is not valid UTF-8");
    case TTextConversionStatus::Unencodable:
      return Fail("line " + std::to_string(converted.line + 1) +
                  " holds characters that Windows-1253 cannot store; nothing written");
  }

  if (o.output && *o.output != "-") {  // "-" is standard output
    switch (SaveBytes(*o.output, out).status) {
      case TSaveStatus::Ok:
        return 0;
      case TSaveStatus::CannotCreate:
        return Fail("cannot create " + Quoted(*o.output) + "; nothing written");
      case TSaveStatus::CannotClose:
        return Fail("cannot close " + Quoted(*o.output) + "; nothing written");
      default:
        return Fail("cannot write " + Quoted(*o.output) + "; nothing written");
    }
  }
  if (!WriteAll(STDOUT_FILENO, out))
    return Fail(std::string("cannot write the output: ") + std::strerror(errno));
  return 0;
}

}  // namespace
}  // namespace zelt::cli

namespace zelt::cli {
namespace {

int Main(const std::vector<std::string>& args) {
  const auto parsed = ParseOptions(args);
  if (const auto* e = std::get_if<TUsageError>(&parsed)) {
    std::cerr << "zelt-cli: " << e->message << '\n' << kHint << '\n';
    return 2;
  }
  const TOptions& o = std::get<TOptions>(parsed);
  if (o.help) {
    std::cout << UsageText();
    return std::cout.flush() ? 0 : 1;
  }
  if (o.version) {
    std::cout << "zelt-cli " << ZELT_VERSION << '\n';
    return std::cout.flush() ? 0 : 1;
  }
  return Run(o);
}

}  // namespace
}  // namespace zelt::cli

int main(int argc, char** argv) {
  try {
    return zelt::cli::Main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // A text too large for this machine's memory: say so rather than abort.
    std::fputs("zelt-cli: out of memory; nothing written\n", stderr);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelt-cli: %s; nothing written\n", e.what());
    return 1;
  }
}
