// zelt-cli: converts a text between Greek and Greeklish without a window.
#include <fcntl.h>
#include <sys/stat.h>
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
#include "cli/stream_input.h"
#include "data/installed_data.h"
#include "data/scheme_places.h"
#include "engine/converter.h"
#include "engine/utf8.h"
#include "files/load_save.h"
#include "files/posix_io.h"
#include "restore/restore_text.h"
#include "schemes/load_schemes.h"
#include "version.h"

namespace zelt::cli {
namespace {

constexpr const char* kHint = "Try 'zelt-cli --help'.";

// Restoring hands a line longer than this (bytes) on in parts, so that a
// text that is one huge line is restored in bounded memory.
constexpr std::size_t kLongLine = std::size_t{1} << 20;

struct TFailure {
  std::string Message;
};

int Fail(const std::string& message) {
  std::cerr << "zelt-cli: " << message << '\n';
  return 1;
}

// `s` in quotes, its control characters escaped, so that no name or text
// from a file can move the cursor or colour a terminal.
std::string Quoted(const std::string& s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "'";
  for (const char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\r') {
      quoted += "\\r";
    } else {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    }
  }
  return quoted + "'";
}

// Input `name` as messages name it.
std::string ShownName(const std::string& name) {
  return Quoted(name == "-" ? "standard input" : name);
}

// How far a run got, for a failure that stops it (out of memory): which
// input it was converting, which were done, and where their results went.
struct TProgress {
  std::vector<std::string> Done;   ///< inputs converted and written
  std::optional<std::string> Now;  ///< the input being converted
  bool ToTarget = false;           ///< results go to -o's file, untouched until the end
  bool InPlace = false;            ///< each input is its own target
  bool Printed = false;            ///< some output reached standard output
};
TProgress gProgress;

// ": <the system's reason>", or nothing when the system gave none.
std::string Reason(int error) {
  return error == 0 ? std::string() : std::string(": ") + std::strerror(error);
}

// An input, opened once: read as a stream it is read once, so no pipe or
// FIFO is drained by one reading and waited on by another.
struct TInput {
  TFd File;  ///< a named input's descriptor
  int Fd = STDIN_FILENO;
};

// Opens input `name` ("-": standard input); false, reported, when it cannot be.
bool OpenInput(const std::string& name, TInput& in) {
  if (name == "-") return true;
  in.File.reset(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.File.valid()) {
    Fail("cannot read " + ShownName(name) + Reason(errno));
    return false;
  }
  in.Fd = in.File.get();
  return true;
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
  gProgress.Printed = gProgress.Printed || !text.empty();
  if (WriteAll(STDOUT_FILENO, text)) return 0;
  return Fail(std::string("cannot write the output: ") + std::strerror(errno));
}

// 0 for a save that went well, else 1 with a message.
int SaveFailure(const std::string& name, const TSaveResult& saved) {
  const std::string reason = Reason(saved.Error) + (saved.Partial ? "; the output may be incomplete"
                                                                  : "; nothing written");
  if (!saved.Backup.empty())
    return Fail("cannot make the copy " + Quoted(saved.Backup) + " of the old contents of " +
                Quoted(name) + reason);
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

// Writes `bytes` to `name` as saving does; 1 with a message when that fails.
int Save(const std::string& name, std::string_view bytes) {
  return SaveFailure(name, SaveBytes(name, bytes));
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

// Reads and converts input `name`, reporting failures and malformed UTF-8 on
// standard error; nothing when it failed.

// What of an input's result reached standard output as it was converted:
// the lines written before a failure stopped it.
struct TPrinted {
  std::size_t Lines = 0;
};

// What a failure to convert input `name` left written, after "; ".
std::string LeftWritten(const TPrinted* printed) {
  if (printed != nullptr && printed->Lines > 0)
    return "the output stops before that line, after " + std::to_string(printed->Lines) +
           (printed->Lines == 1 ? " line" : " lines");
  if (printed != nullptr || !gProgress.Printed || gProgress.ToTarget || gProgress.InPlace)
    return "nothing written";
  return "nothing of it written";
}

// Reports how converting input `name` went: failures, and malformed UTF-8
// kept (to `warnings` when given, else to standard error); false for a
// failure. `printed`: the input's result went to standard output as it was
// converted.
bool Report(const std::string& name, const TTextResult& converted, std::string* warnings = nullptr,
            const TPrinted* printed = nullptr) {
  const std::string shownName = ShownName(name);
  const std::string prefix = name == "-" ? "" : shownName + ": ";
  switch (converted.Status) {
    case TTextStatus::Ok:
      break;
    case TTextStatus::InvalidUtf8:
      Fail(shownName + " is not valid UTF-8: a malformed byte at " + Where(converted.Malformed));
      return false;
    case TTextStatus::InvalidUtf16:
      Fail(shownName + " is not valid UTF-16: an odd number of bytes");
      return false;
    case TTextStatus::Unencodable:
      Fail(prefix + "line " + std::to_string(converted.Line + 1) +
           " holds characters that Windows-1253 cannot store; " + LeftWritten(printed));
      return false;
    case TTextStatus::Stopped:
      return false;
  }
  if (const TMalformedUtf8& m = converted.Malformed; m.Count > 0) {
    const std::string warning =
        "zelt-cli: warning: " + shownName + " holds " + std::to_string(m.Count) +
        (m.Count == 1 ? " malformed UTF-8 sequence" : " malformed UTF-8 sequences") +
        ", kept as they are; the first at " + Where(m) + "\n";
    if (warnings != nullptr)
      *warnings += warning;
    else
      std::cerr << warning;
  }
  return true;
}

// Reads the rest of input `name` whole and converts it; nothing, reported, on failure.
std::optional<std::string> ConvertInput(const std::string& name, const TInput& in,
                                        const TOptions& o, const TTextJob& convert) {
  std::string bytes;
  if (!ReadAll(in.Fd, bytes)) {
    Fail("cannot read " + ShownName(name) + Reason(errno));
    return std::nullopt;
  }
  TTextOptions options;
  options.Encoding = ForcedEncoding(o.Encoding, bytes);
  options.DecodeCodes = o.DecodeCodes;
  if (!Report(name, convert(bytes, options))) return std::nullopt;
  return bytes;
}

enum class TStreamed {
  No,           ///< to be read whole: UTF-16, a pipe without an encoding, in place
  Ok,           ///< converted and handed on
  Failed,       ///< the input could not be read or converted (reported)
  WriteFailed,  ///< the result could not be written
};

// Converts input `name` as it is read, handing the result to `out`, where it
// can be: a regular file, or a pipe or terminal in a given 8-bit encoding.
TStreamed StreamInput(const std::string& name, const TInput& in, const TOptions& o,
                      const TBlockJob& job, const TPieceOut& out, std::string* warnings = nullptr,
                      TPrinted* printed = nullptr) {
  std::optional<TEncoding> forced;
  switch (o.Encoding) {
    case TInputEncoding::Auto:
      break;
    case TInputEncoding::Windows1253:
      forced = TEncoding::Windows1253;
      break;
    case TInputEncoding::Utf8:
      forced = TEncoding::Utf8;
      break;
    default:
      return TStreamed::No;
  }
  if (o.InPlace) return TStreamed::No;
  const int fd = in.Fd;
  bool wrote = true;
  const TPieceOut write = [&](std::string_view piece) {
    if (printed != nullptr)
      printed->Lines += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
    return wrote = out(piece);
  };
  TTextResult result;
  TMappedFile map;
  if (map.Map(fd)) {
    const std::string_view bytes = map.Bytes();
    if (!forced && bytes.size() % 2 == 0 &&
        (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")))
      return TStreamed::No;
    result = ConvertMappedFile(job, map, forced, o.DecodeCodes, write);
  } else if (forced) {
    int readError = 0;
    result = ConvertStream(job, fd, *forced, o.DecodeCodes, write, readError);
    if (readError != 0) {
      Fail("cannot read " + ShownName(name) + ": " + std::strerror(readError));
      return TStreamed::Failed;
    }
  } else {
    return TStreamed::No;
  }
  if (!wrote) return TStreamed::WriteFailed;
  return Report(name, result, warnings, printed) ? TStreamed::Ok : TStreamed::Failed;
}

// Why `name` cannot be converted in place, or nothing when it can (or does
// not exist, which reading it reports): only a regular file is rewritten.
std::string NotInPlace(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  const char* kind = S_ISDIR(st.st_mode)    ? "a directory"
                     : S_ISFIFO(st.st_mode) ? "a FIFO"
                     : S_ISSOCK(st.st_mode) ? "a socket"
                                            : "a device";
  return std::string("it is ") + kind + ", not a regular file";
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
  TBlockJob blocks{
      [&converter](std::string_view block, const TBlockFormat& format, TBlockState& state,
                   std::string& out) { return converter.ConvertBlock(block, format, state, out); }};
  std::optional<TRestorer> restorer;
  std::vector<TRestoreNote> notes;
  if (o.Restore) {
    // Started for one line as for a book: the model's checksum, which would
    // read all of it, is left to the window and to the model's tests.
    TRestorerLoad load = LoadRestorer({}, restore::TChecksum::Ignore);
    if (!load.Restorer)
      return Fail("cannot read the restore model " + Quoted(load.File.string()) + ": " +
                  load.Error);
    restorer = std::move(load.Restorer);
    blocks = {RestoreBlocks(*restorer, o.PreserveHtml, o.RestoreAlternatives ? &notes : nullptr),
              kLongLine};
    convert = [&](std::string& bytes, const TTextOptions& options) {
      std::string out;
      notes.clear();
      const TTextResult result = RestoreText(*restorer, bytes, options, o.PreserveHtml, out,
                                             o.RestoreAlternatives ? &notes : nullptr);
      if (result.Status == TTextStatus::Ok) bytes.swap(out);
      return result;
    };
  }
  // The close choices of a streamed input are printed as its result goes on,
  // so they never gather for the whole input. False when printing failed
  // (reported).
  bool notesPrinted = true;
  const auto printNotes = [&](const std::string& prefix) {
    if (notesPrinted && !notes.empty()) notesPrinted = Print(AlternativesList(notes, prefix)) == 0;
    notes.clear();
    return notesPrinted;
  };
  const auto withNotes = [&](const TPieceOut& out, const std::string& prefix) -> TPieceOut {
    if (!o.RestoreAlternatives) return out;
    return [&printNotes, out, prefix](std::string_view piece) {
      return printNotes(prefix) && out(piece);
    };
  };
  const bool toFile = o.Output && *o.Output != "-";  // "-" is standard output
  const std::vector<std::string> inputs =
      o.Inputs.empty() ? std::vector<std::string>{"-"} : o.Inputs;
  gProgress.ToTarget = toFile;
  gProgress.InPlace = o.InPlace;
  // Each input is converted as if alone; the results follow one another.
  if (toFile) {
    // Each input is read once; the target keeps what it is given until all went well.
    std::string warnings;
    const TSaveResult saved = SaveStreamed(*o.Output, [&](const TByteWrite& write) {
      for (const std::string& name : inputs) {
        gProgress.Now = name;
        TInput in;
        if (!OpenInput(name, in)) return TSaveResult{TSaveStatus::Unencodable};
        const std::string prefix = inputs.size() > 1 ? name + ":" : std::string();
        const TStreamed streamed =
            StreamInput(name, in, o, blocks, withNotes(write, prefix), &warnings);
        if (!printNotes(prefix)) return TSaveResult{TSaveStatus::Unencodable};
        if (streamed == TStreamed::WriteFailed) return TSaveResult{TSaveStatus::CannotWrite, 0};
        if (streamed == TStreamed::Failed) return TSaveResult{TSaveStatus::Unencodable};
        if (streamed == TStreamed::No) {
          const std::optional<std::string> whole = ConvertInput(name, in, o, convert);
          if (!whole) return TSaveResult{TSaveStatus::Unencodable};
          if (o.RestoreAlternatives && Print(AlternativesList(notes, prefix)) != 0)
            return TSaveResult{TSaveStatus::Unencodable};
          if (!write(*whole)) return TSaveResult{TSaveStatus::CannotWrite, 0};
        }
        gProgress.Done.push_back(name);
      }
      gProgress.Now.reset();
      return TSaveResult{};
    });
    std::cerr << warnings;
    if (saved.Status == TSaveStatus::Unencodable) return 1;  // the input's failure, reported
    return SaveFailure(*o.Output, saved);
  }
  int status = 0;
  const TPieceOut print = [](std::string_view piece) { return Print(piece) == 0; };
  for (const std::string& name : inputs) {
    gProgress.Now = name;
    if (o.InPlace) {
      if (const std::string why = NotInPlace(name); !why.empty()) {
        status = Fail("cannot convert " + Quoted(name) + " in place: " + why);
        continue;
      }
    }
    TInput in;
    if (!OpenInput(name, in)) {
      status = 1;
      continue;
    }
    {
      // With the close choices alone asked for, the restored text goes nowhere.
      const std::string prefix = inputs.size() > 1 ? name + ":" : std::string();
      TPrinted printed;
      const TStreamed streamed =
          o.RestoreAlternatives
              ? StreamInput(name, in, o, blocks,
                            withNotes([](std::string_view) { return true; }, prefix))
              : StreamInput(name, in, o, blocks, print, nullptr, &printed);
      if (!printNotes(prefix)) return 1;
      if (streamed == TStreamed::WriteFailed) return 1;
      if (streamed == TStreamed::Failed) status = 1;
      if (streamed == TStreamed::Ok) gProgress.Done.push_back(name);
      if (streamed != TStreamed::No) continue;
    }
    std::optional<std::string> out = ConvertInput(name, in, o, convert);
    if (!out) {
      status = 1;
      continue;
    }
    if (o.RestoreAlternatives &&
        Print(AlternativesList(notes, inputs.size() > 1 ? name + ":" : std::string())) != 0)
      return 1;
    if (o.InPlace) {
      const int saved = Save(name, *out);
      status = std::max(status, saved);
      if (saved != 0) continue;
    } else if (!o.RestoreAlternatives && Print(*out) != 0) {
      return 1;
    }
    gProgress.Done.push_back(name);
  }
  gProgress.Now.reset();
  return status;
}

}  // namespace
}  // namespace zelt::cli

namespace zelt::cli {
namespace {

// The message for a failure that stopped the run (`what`): the input it
// stopped in and what had been written before.
std::string Stopped(const std::string& what) {
  const TProgress& p = gProgress;
  std::string message = what;
  if (p.Now) message += " while converting " + ShownName(*p.Now);
  if (p.ToTarget || (p.Done.empty() && (p.InPlace || !p.Printed)))
    return message + "; nothing written";
  if (p.InPlace) message += ", which is left as it was";
  std::string done;
  for (const std::string& name : p.Done) done += (done.empty() ? "" : ", ") + ShownName(name);
  return message + "; " +
         (done.empty() ? "its output is incomplete" : "converted before it: " + done);
}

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
    zelt::cli::Fail(zelt::cli::Stopped("out of memory"));
    return 1;
  } catch (const std::exception& e) {
    zelt::cli::Fail(zelt::cli::Stopped(e.what()));
    return 1;
  }
}
