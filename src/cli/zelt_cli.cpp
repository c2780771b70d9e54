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
#include "engine/converter.h"
#include "engine/utf8.h"
#include "files/load_save.h"
#include "files/posix_io.h"
#include "schemes/load_schemes.h"
#include "version.h"

namespace zelt::cli {
namespace {

constexpr const char* kHint = "Try 'zelt-cli --help'.";

struct TFailure {
  std::string Message;
};

int Fail(const std::string& message) {
  std::cerr << "zelt-cli: " << message << '\n';
  return 1;
}

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// ": <the system's reason>", or nothing when the system gave none.
std::string Reason(int error) {
  return error == 0 ? std::string() : std::string(": ") + std::strerror(error);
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
  if (o.Ini) {
    fileName = *o.Ini;
    TSchemeList list = LoadSchemesFromFile(*o.Ini, schemes);
    if (!list.Opened)
      return TFailure{"cannot read scheme file " + Quoted(*o.Ini) + Reason(list.Error)};
    return list;
  }
  const auto found = FindSchemeFile(std::filesystem::current_path());
  TSchemeList list;
  if (found) {
    fileName = found->filename().string();
    list = LoadSchemesFromFile(*found, schemes);
  }
  if (!list.Opened)
    return TFailure{"cannot read scheme file 'ZELT.INI' in the current directory" +
                    Reason(found ? list.Error : ENOENT)};
  return list;
}

// The 0-based index of the scheme `key` names, if stored.
std::optional<int> FindScheme(const std::string& key, const TSchemeList& list) {
  const int stored = static_cast<int>(list.Titles.size());
  if (key.find_first_not_of("0123456789") == std::string::npos) {
    int n = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    if (ec != std::errc() || end != key.data() + key.size() || n < 1 || n > stored)
      return std::nullopt;
    return n - 1;
  }
  const auto title = DecodeUtf8(key);
  for (int i = 0; title && i < stored; ++i)
    if (list.Titles[i] == *title) return i;
  return std::nullopt;
}

int Run(const TOptions& o) {
  TSchemes schemes;
  std::optional<int> schemeIndex;
  if (o.Scheme || o.ListSchemes) {
    std::string fileName;
    auto read = ReadSchemes(o, schemes, fileName);
    if (const auto* f = std::get_if<TFailure>(&read)) return Fail(f->Message);
    const TSchemeList& list = std::get<TSchemeList>(read);
    if (o.ListSchemes) {
      std::string text;
      for (std::size_t i = 0; i < list.Titles.size(); ++i)
        text += std::to_string(i + 1) + '\t' + EncodeUtf8(list.Titles[i]) + '\n';
      if (!WriteAll(STDOUT_FILENO, text))
        return Fail(std::string("cannot write the output: ") + std::strerror(errno));
      return 0;
    }
    schemeIndex = FindScheme(*o.Scheme, list);
    if (!schemeIndex)
      return Fail("scheme " + Quoted(*o.Scheme) + " not found in " + Quoted(fileName));
  }

  std::string error;
  const std::string inputName = o.Input == "-" ? "standard input" : o.Input;
  auto bytes = ReadInput(o.Input, error);
  if (!bytes) return Fail("cannot read " + Quoted(inputName) + ": " + error);

  const TDirection direction = o.ToGreek ? TDirection::ToGreek : TDirection::ToGreeklish;
  TConverter converter =
      schemeIndex
          ? TConverter(direction, schemes[static_cast<std::size_t>(*schemeIndex)], o.PreserveHtml)
          : TConverter(direction, o.PreserveHtml);
  TTextOptions options;
  if (o.Encoding == TInputEncoding::Windows1253) options.Encoding = TEncoding::Windows1253;
  if (o.Encoding == TInputEncoding::Utf8) options.Encoding = TEncoding::Utf8;
  options.DecodeCodes = o.DecodeCodes;
  // Standard output takes the result in pieces as it is made; a file only
  // the whole of it.
  const bool toStdout = !o.Output || *o.Output == "-";
  std::string& out = *bytes;
  int writeError = 0;
  const TTextResult converted = toStdout
                                    ? converter.ConvertText(out, options,
                                                            [&writeError](std::string_view piece) {
                                                              if (WriteAll(STDOUT_FILENO, piece))
                                                                return true;
                                                              writeError = errno;
                                                              return false;
                                                            })
                                    : converter.ConvertTextInPlace(out, options);
  switch (converted.Status) {
    case TTextStatus::Ok:
      break;
    case TTextStatus::InvalidUtf8:
      return Fail(Quoted(inputName) + " is not valid UTF-8");
    case TTextStatus::Unencodable:
      return Fail("line " + std::to_string(converted.Line + 1) +
                  " holds characters that Windows-1253 cannot store; nothing written");
    case TTextStatus::Stopped:
      return Fail(std::string("cannot write the output: ") + std::strerror(writeError));
  }
  if (toStdout) return 0;

  const TSaveResult saved = SaveBytes(*o.Output, out);
  const std::string reason = Reason(saved.Error) + "; nothing written";
  switch (saved.Status) {
    case TSaveStatus::Ok:
      return 0;
    case TSaveStatus::CannotCreate:
      return Fail("cannot create " + Quoted(*o.Output) + reason);
    case TSaveStatus::CannotClose:
      return Fail("cannot close " + Quoted(*o.Output) + reason);
    default:
      return Fail("cannot write " + Quoted(*o.Output) + reason);
  }
}

}  // namespace
}  // namespace zelt::cli

namespace zelt::cli {
namespace {

int Main(const std::vector<std::string>& args) {
  const auto parsed = ParseOptions(args);
  if (const auto* e = std::get_if<TUsageError>(&parsed)) {
    std::cerr << "zelt-cli: " << e->Message << '\n' << kHint << '\n';
    return 2;
  }
  const TOptions& o = std::get<TOptions>(parsed);
  if (o.Help) {
    std::cout << UsageText();
    return std::cout.flush() ? 0 : 1;
  }
  if (o.Version) {
    std::cout << "zelt-cli " << kVersion << '\n';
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
