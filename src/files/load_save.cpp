#include "files/load_save.h"

#include "files/posix_io.h"
#include "files/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zelt {
namespace {

constexpr std::size_t kWriteChunk = std::size_t{1} << 20;
constexpr std::size_t kEncodeSlice = std::size_t{1} << 16;  // characters encoded at a time

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

bool FileExists(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

TLoadResult LoadFile(const std::string& name) {
  TLoadResult result;
  if (!FileExists(name)) {
    result.status = TLoadStatus::NotExist;
    return result;
  }
  // Non-blocking, so that a pipe of that name cannot hang the open; it is refused below.
  TFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st {};
  std::string bytes;
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      !ReadAll(fd.get(), bytes)) {
    result.status = TLoadStatus::CannotOpen;
    return result;
  }
  const bool closed = fd.Close();
  result.document = DecodeDocument(bytes);
  if (!closed) result.status = TLoadStatus::CannotClose;
  return result;
}

namespace {

// Saves to `name` as TSaveTarget writes: `fill(write)` produces the bytes
// through `write(bytes)`, which returns false when writing fails; `fill`
// returns the outcome, and the bytes become the file's only when that is Ok.
template <typename Fill>
TSaveResult SaveAtomically(const std::string& name, Fill fill) {
  TSaveTarget target;
  if (TSaveResult opened = target.Open(name); opened.status != TSaveStatus::Ok) return opened;
  if (target.Direct()) {
    // Bytes reach the target as written: a text that cannot be stored is found before any is.
    const TSaveResult checked = fill([](std::string_view) { return true; });
    if (checked.status != TSaveStatus::Ok) return checked;
  }
  if (TSaveResult begun = target.Begin(); begun.status != TSaveStatus::Ok) return begun;
  TSaveResult filled = fill([&](std::string_view bytes) { return target.Write(bytes); });
  if (filled.status != TSaveStatus::Ok) {
    if (filled.status == TSaveStatus::CannotWrite && filled.error == 0)
      filled.error = target.WriteError();
    return filled;
  }
  return target.Commit();
}

}  // namespace

TSaveResult SaveFile(const std::string& name, const TDocument& doc, const TSaveOptions& options) {
  return SaveAtomically(name, [&](auto write) {
    const auto fail = [](TSaveStatus status, std::size_t line = 0) {
      return TSaveResult{status, line};
    };
    const std::string_view lineEnd = doc.lineEnd == TLineEnd::CrLf ? "\r\n" : "\n";
    std::string buffer;
    buffer.reserve(kWriteChunk + 4 * kEncodeSlice + lineEnd.size() + 3);
    if (doc.encoding == TEncoding::Utf8 && doc.bom) buffer += "\xEF\xBB\xBF";
    // Written a chunk at a time, so the buffer stays small.
    const auto flushFull = [&] {
      if (buffer.size() < kWriteChunk) return true;
      const bool written = write(buffer);
      buffer.clear();
      return written;
    };
    std::u16string decoded;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
      std::u16string_view text = doc.lines[i];
      if (options.decodeCodes && text.find(u'#') != std::u16string_view::npos) {
        decoded = DecodeHexCodes(text, doc.encoding, options.preserveHtml);
        text = decoded;
      }
      // Long lines are encoded in slices; a slice never splits a surrogate pair.
      while (!text.empty()) {
        std::size_t n = std::min(text.size(), kEncodeSlice);
        if (n < text.size() && IsHighSurrogate(text[n - 1])) ++n;
        if (!AppendEncoded(text.substr(0, n), doc.encoding, buffer))
          return fail(TSaveStatus::Unencodable, i);
        text.remove_prefix(n);
        if (!flushFull()) return fail(TSaveStatus::CannotWrite);
      }
      if (!options.keepOpenLastLine || doc.lastLineEnded || i + 1 < doc.lines.size())
        buffer += lineEnd;
      if (!flushFull()) return fail(TSaveStatus::CannotWrite);
    }
    return write(buffer) ? TSaveResult{} : fail(TSaveStatus::CannotWrite);
  });
}

TSaveResult SaveBytes(const std::string& name, std::string_view bytes) {
  return SaveAtomically(name, [&](auto write) {
    // In chunks, so that a full disk is met early rather than after one huge write.
    for (std::size_t at = 0; at < bytes.size(); at += kWriteChunk)
      if (!write(bytes.substr(at, kWriteChunk))) return TSaveResult{TSaveStatus::CannotWrite, 0};
    return TSaveResult{};
  });
}

std::string LoadMessage(TLoadStatus status, const std::string& name) {
  switch (status) {
    case TLoadStatus::Ok:
      return {};
    case TLoadStatus::NotExist:
      return "File " + name + " does not Exist!";
    case TLoadStatus::CannotOpen:
      return "Cannot open " + name;
    case TLoadStatus::CannotClose:
      return "Cannot Close File " + name;
  }
  return {};
}

std::string SaveMessage(TSaveStatus status, const std::string& name) {
  switch (status) {
    case TSaveStatus::Ok:
      return name + " succesfully created!";
    case TSaveStatus::CannotCreate:
      return "Cannot create " + name;
    case TSaveStatus::CannotWrite:
      return "Cannot write to file.";
    case TSaveStatus::CannotClose:
      return "Cannot close file.";
    case TSaveStatus::Unencodable:
      return "The text holds characters that Windows-1253 cannot store. Save it as UTF-8?";
  }
  return {};
}

}  // namespace zelt
