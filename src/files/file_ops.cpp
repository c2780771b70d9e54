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
    text = text.substr(0, text.find(kEndOfText));
    lines.clear();
    AppendLines(text, DetectLineEnd(text) == TLineEnd::Lf ? "\n" : "\r\n", lines);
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
