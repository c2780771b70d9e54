#include "files/load_save.h"

#include "engine/hex_codes.h"
#include "engine/text_basics.h"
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

}  // namespace

bool FileExists(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

TLoadResult LoadDocument(const std::string& name) {
  TLoadResult result;
  if (!FileExists(name)) {
    result.Status = TLoadStatus::NotExist;
    result.Error = ENOENT;
    return result;
  }
  std::string bytes;
  const TFileRead read = ReadRegularFile(name, bytes);
  result.Error = read.Error;
  if (!read.Read) {
    result.Status = TLoadStatus::CannotOpen;
    return result;
  }
  // A failure to close comes after the whole text was read: it is shown.
  result.Document = DecodeDocument(bytes);
  if (read.Error != 0) result.Status = TLoadStatus::CannotClose;
  return result;
}

namespace {

// Saves to `name` as TSaveTarget writes: `fill(write)` produces the bytes
// through `write(bytes)`, which returns false when writing fails; `fill`
// returns the outcome, and the bytes become the file's only when that is Ok.
template <typename Fill>
TSaveResult SaveAtomically(const std::string& name, Fill fill) {
  TSaveTarget target;
  if (TSaveResult opened = target.Open(name); opened.Status != TSaveStatus::Ok) return opened;
  if (TSaveResult begun = target.Begin(); begun.Status != TSaveStatus::Ok) return begun;
  TSaveResult filled = fill([&](std::string_view bytes) { return target.Write(bytes); });
  if (filled.Status != TSaveStatus::Ok) {
    if (filled.Status == TSaveStatus::CannotWrite && filled.Error == 0)
      filled.Error = target.WriteError();
    return filled;
  }
  return target.Commit();
}

}  // namespace

TSaveResult SaveDocument(const std::string& name, const TDocument& doc,
                         const TSaveOptions& options) {
  return SaveAtomically(name, [&](auto write) {
    const auto fail = [](TSaveStatus status, int error = errno) {
      return TSaveResult{status, error};
    };
    const std::string_view lineEnd = LineEndBytes(doc.Format.LineEnd, doc.Format.Encoding);
    std::string buffer;
    const std::string_view mark = MarkBytes(doc.Format);
    buffer.reserve(kWriteChunk + 4 * kEncodeSlice + lineEnd.size() + mark.size());
    buffer += mark;
    // Written a chunk at a time, so the buffer stays small.
    const auto flushFull = [&] {
      if (buffer.size() < kWriteChunk) return true;
      const bool written = write(buffer);
      buffer.clear();
      return written;
    };
    std::u16string decoded;
    for (std::size_t i = 0; i < doc.Lines.size(); ++i) {
      std::u16string_view text = doc.Lines[i];
      if (options.DecodeCodes && text.find(u'#') != std::u16string_view::npos) {
        decoded = DecodeHexCodes(text, doc.Format.Encoding, options.PreserveHtml);
        text = decoded;
      }
      // Long lines are encoded in slices; a slice never splits a surrogate pair.
      while (!text.empty()) {
        std::size_t n = std::min(text.size(), kEncodeSlice);
        if (n < text.size() && IsHighSurrogate(text[n - 1])) ++n;
        if (!AppendEncoded(text.substr(0, n), doc.Format.Encoding, buffer))
          return TSaveResult{TSaveStatus::Unencodable, 0, i};
        text.remove_prefix(n);
        if (!flushFull()) return fail(TSaveStatus::CannotWrite);
      }
      if (!options.KeepOpenLastLine || doc.LastLineEnded || i + 1 < doc.Lines.size())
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
      if (!write(bytes.substr(at, kWriteChunk)))
        return TSaveResult{TSaveStatus::CannotWrite, errno};
    return TSaveResult{};
  });
}

TSaveResult SaveStreamed(const std::string& name,
                         const std::function<TSaveResult(const TByteWrite&)>& fill) {
  return SaveAtomically(name, [&](auto write) {
    TSaveResult result = fill([&](std::string_view bytes) {
      for (std::size_t at = 0; at < bytes.size(); at += kWriteChunk)
        if (!write(bytes.substr(at, kWriteChunk))) return false;
      return true;
    });
    if (result.Status == TSaveStatus::CannotWrite && result.Error == 0) result.Error = errno;
    return result;
  });
}

}  // namespace zelt
