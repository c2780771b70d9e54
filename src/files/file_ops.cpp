#include "files/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "engine/document.h"
#include "engine/text_basics.h"
#include "files/posix_io.h"

namespace zelt {
namespace {

constexpr char kEndOfText = 0x1A;

// Appends the lines of a source's text, each followed by `lineEnd`.
void AppendLines(std::string_view text, std::string_view lineEnd, std::string& out) {
  ForEachTextFileLine(text, [&](std::string_view line) {
    out.append(line);
    out.append(lineEnd);
  });
}

// Appends the lines of a UTF-16 source read as loading reads it: its mark,
// then each line in its units followed by the two-byte `lineEnd`.
void AppendUtf16Lines(std::string_view bytes, std::string& out) {
  const TDocument doc = DecodeDocument(bytes);
  const std::u16string_view sep = doc.Format.LineEnd == TLineEnd::CrLf ? u"\r\n" : u"\n";
  std::u16string units;
  for (std::size_t i = 0; i < doc.Lines.size(); ++i) {
    units += doc.Lines[i];
    if (i + 1 < doc.Lines.size() || doc.LastLineEnded) units += sep;
  }
  std::u16string_view text = units;
  text = text.substr(0, text.find(char16_t{kEndOfText}));
  const TLineEnd lineEnd = DetectLineEnd(text);
  out += MarkBytes(doc.Format);
  ForEachTextFileLine(text, [&](std::u16string_view line) {
    AppendEncoded(line, doc.Format.Encoding, out);
    out += LineEndBytes(lineEnd, doc.Format.Encoding);
  });
}

}  // namespace

int RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return ENOENT;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot rename without replacing: a hard link fails when
  // the name is taken, and only then is the old name removed.
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

TConcatResult ConcatenateFiles(const std::vector<std::string>& sources, const std::string& target) {
  TConcatResult result;
  TFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!out.valid()) {
    result.Status = TConcatStatus::CannotCreate;
    result.Error = errno;
    return result;
  }
  const auto failWith = [&](TConcatStatus status) {
    result.Error = errno;
    out.Close();
    ::unlink(target.c_str());  // ours, and incomplete
    result.Status = status;
    result.Copied.clear();
    return result;
  };
  std::string lines;
  for (const std::string& source : sources) {
    std::string bytes;
    if (!ReadRegularFile(source, bytes).Read) {
      result.Unreadable.push_back(source);
      continue;
    }
    std::string_view text = bytes;
    lines.clear();
    const TEncoding encoding = DetectEncoding(text);
    if (encoding == TEncoding::Utf16Le || encoding == TEncoding::Utf16Be) {
      AppendUtf16Lines(text, lines);
    } else {
      text = text.substr(0, text.find(kEndOfText));
      AppendLines(text, DetectLineEnd(text) == TLineEnd::Lf ? "\n" : "\r\n", lines);
    }
    if (!WriteAll(out.get(), lines)) return failWith(TConcatStatus::CannotWrite);
    result.Copied.push_back(source);
  }
  if (::fsync(out.get()) != 0) return failWith(TConcatStatus::CannotWrite);
  if (!out.Close()) return failWith(TConcatStatus::CannotClose);
  return result;
}

void DeleteFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) ::unlink(name.c_str());
}

}  // namespace zelt
