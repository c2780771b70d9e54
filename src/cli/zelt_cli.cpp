// zelt-cli: converts a text between Greek and Greeklish without a window.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "engine/converter.h"
#include "engine/utf8.h"
#include "files/installed_data.h"
#include "files/load_save.h"
#include "files/posix_io.h"
#include "restore/restore_text.h"
#include "schemes/load_schemes.h"
#include "schemes/scheme_places.h"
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

// Reads the scheme file the options name, or the one in use (see FindSchemeFileInUse).
std::variant<TSchemeList, TFailure> ReadSchemes(const TOptions& o, TSchemes& schemes,
                                                std::string& fileName) {
  if (o.Ini) {
    fileName = *o.Ini;
    TSchemeList list = LoadSchemesFromFile(*o.Ini, schemes);
    if (!list.Opened)
      return TFailure{"cannot read scheme file " + Quoted(*o.Ini) + Reason(list.Error)};
    return list;
  }
  const TSchemeFileInUse found = FindSchemeFileInUse(CurrentSchemePlaces());
  if (!found.File) {
    std::string looked;
    for (std::size_t i = 0; i < found.Looked.size(); ++i)
      looked += (i == 0                         ? ""
                 : i + 1 == found.Looked.size() ? " or "
                                                : ", ") +
                Quoted(found.Looked[i].string());
    return TFailure{"no scheme file found; looked for " + looked};
  }
  fileName = found.File->string();
  TSchemeList list = LoadSchemesFromFile(*found.File, schemes);
  if (!list.Opened)
    return TFailure{"cannot read scheme file " + Quoted(fileName) + Reason(list.Error)};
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

// Writes `text` to standard output; 1 with a message when that fails.
int Print(std::string_view text) {
  if (WriteAll(STDOUT_FILENO, text)) return 0;
  return Fail(std::string("cannot write the output: ") + std::strerror(errno));
}

// Writes `bytes` to `name` as saving does; 1 with a message when that fails.
int Save(const std::string& name, std::string_view bytes) {
  const TSaveResult saved = SaveBytes(name, bytes);
  const std::string reason = Reason(saved.Error) + "; nothing written";
  switch (saved.Status) {
    case TSaveStatus::Ok:
      return 0;
    case TSaveStatus::CannotCreate:
      return Fail("cannot create " + Quoted(name) + reason);
    case TSaveStatus::CannotClose:
      return Fail("cannot close " + Quoted(name) + reason);
    default:
      return Fail("cannot write " + Quoted(name) + reason);
  }
}

// The encoding `-e` asks for in a text starting with `bytes`.
std::optional<TEncoding> ForcedEncoding(TInputEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    case TInputEncoding::Auto:
      return std::nullopt;
    case TInputEncoding::Windows1253:
      return TEncoding::Windows1253;
    case TInputEncoding::Utf8:
      return TEncoding::Utf8;
    case TInputEncoding::Utf16:
      return bytes.starts_with("\xFF\xFE") ? TEncoding::Utf16Le : TEncoding::Utf16Be;
    case TInputEncoding::Utf16Le:
      return TEncoding::Utf16Le;
    case TInputEncoding::Utf16Be:
      return TEncoding::Utf16Be;
  }
  return std::nullopt;
}

// "line L, byte offset O" of a malformed sequence: the line 1-based, the offset 0-based.
std::string Where(const TMalformedUtf8& m) {
  return "line " + std::to_string(m.Line + 1) + ", byte offset " + std::to_string(m.Offset);
}

// Reads and converts input `name`, reporting failures and malformed UTF-8 on
// standard error; nothing when it failed.
// The close choices of a restored text, a line each: the line number (after
// `prefix`), the word as written, the form chosen and the runners-up.
std::string AlternativesList(const std::vector<TRestoreNote>& notes, const std::string& prefix) {
  std::string list;
  for (const TRestoreNote& note : notes) {
    const TRestoreChoice& c = note.Choice;
    list += prefix + std::to_string(note.Line + 1) + '\t' + EncodeUtf8(c.Input) + '\t';
    list += EncodeUtf8(note.Chosen);
    for (std::size_t i = 0; i < c.Alternatives.size(); ++i)
      list += (i == 0 ? "\t" : ", ") + EncodeUtf8(c.Alternatives[i]);
    list += '\n';
  }
  return list;
}

// Converts one input's bytes where they lie: a conversion, or restoring.
using TTextJob = std::function<TTextResult(std::string& bytes, const TTextOptions& options)>;

std::optional<std::string> ConvertInput(const std::string& name, const TOptions& o,
                                        const TTextJob& convert) {
  const std::string shownName = Quoted(name == "-" ? "standard input" : name);
  std::string error;
  std::optional<std::string> bytes = ReadInput(name, error);
  if (!bytes) {
    Fail("cannot read " + shownName + ": " + error);
    return std::nullopt;
  }
  TTextOptions options;
  options.Encoding = ForcedEncoding(o.Encoding, *bytes);
  options.DecodeCodes = o.DecodeCodes;
  const TTextResult converted = convert(*bytes, options);
  const std::string prefix = name == "-" ? "" : shownName + ": ";
  switch (converted.Status) {
    case TTextStatus::Ok:
      break;
    case TTextStatus::InvalidUtf8:
      Fail(shownName + " is not valid UTF-8: a malformed byte at " + Where(converted.Malformed));
      return std::nullopt;
    case TTextStatus::InvalidUtf16:
      Fail(shownName + " is not valid UTF-16: an odd number of bytes");
      return std::nullopt;
    case TTextStatus::Unencodable:
      Fail(prefix + "line " + std::to_string(converted.Line + 1) +
           " holds characters that Windows-1253 cannot store; nothing written");
      return std::nullopt;
    case TTextStatus::Stopped:  // no sink takes an in-place conversion
      return std::nullopt;
  }
  if (const TMalformedUtf8& m = converted.Malformed; m.Count > 0)
    std::cerr << "zelt-cli: warning: " << shownName << " holds " << m.Count
              << (m.Count == 1 ? " malformed UTF-8 sequence" : " malformed UTF-8 sequences")
              << ", kept as they are; the first at " << Where(m) << '\n';
  return bytes;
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
      return Print(text);
    }
    schemeIndex = FindScheme(*o.Scheme, list);
    if (!schemeIndex)
      return Fail("scheme " + Quoted(*o.Scheme) + " not found in " + Quoted(fileName));
  }

  const TDirection direction = o.ToGreek ? TDirection::ToGreek : TDirection::ToGreeklish;
  TConverter converter =
      schemeIndex
          ? TConverter(direction, schemes[static_cast<std::size_t>(*schemeIndex)], o.PreserveHtml)
          : TConverter(direction, o.PreserveHtml);
  TTextJob convert = [&converter](std::string& bytes, const TTextOptions& options) {
    return converter.ConvertTextInPlace(bytes, options);
  };
  std::optional<TRestorer> restorer;
  std::vector<TRestoreNote> notes;
  if (o.Restore) {
    TRestorerLoad load = LoadRestorer();
    if (!load.Restorer)
      return Fail("cannot read the restore model " + Quoted(load.File.string()) + ": " +
                  load.Error);
    restorer = std::move(load.Restorer);
    convert = [&](std::string& bytes, const TTextOptions& options) {
      std::string out;
      notes.clear();
      const TTextResult result = RestoreText(*restorer, bytes, options, o.PreserveHtml, out,
                                             o.RestoreAlternatives ? &notes : nullptr);
      if (result.Status == TTextStatus::Ok) bytes.swap(out);
      return result;
    };
  }
  const bool toFile = o.Output && *o.Output != "-";  // "-" is standard output
  const std::vector<std::string> inputs =
      o.Inputs.empty() ? std::vector<std::string>{"-"} : o.Inputs;
  // Each input is converted as if alone; the results follow one another.
  std::string collected;
  int status = 0;
  for (const std::string& name : inputs) {
    std::optional<std::string> out = ConvertInput(name, o, convert);
    if (!out) {
      if (toFile) return 1;  // the output file is written whole or not at all
      status = 1;
      continue;
    }
    if (o.RestoreAlternatives &&
        Print(AlternativesList(notes, inputs.size() > 1 ? name + ":" : std::string())) != 0)
      return 1;
    if (o.InPlace) {
      status = std::max(status, Save(name, *out));
    } else if (toFile) {
      if (collected.empty())
        collected.swap(*out);
      else
        collected += *out;
    } else if (!o.RestoreAlternatives && Print(*out) != 0) {
      return 1;
    }
  }
  if (toFile) return Save(*o.Output, collected);
  return status;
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
  if (o.Help) return Print(UsageText());
  if (o.Version)
    return Print(std::string("zelt-cli ") + kVersion + "\nCopyright " + kCopyright + "\n" +
                 kLicence + "\n");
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
