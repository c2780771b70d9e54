#include "files/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "files/document.h"
#include "files/posix_io.h"

namespace zelt {
namespace {

constexpr char kEndOfText = 0x1A;

// The whole of a regular file; nothing when it cannot be read.
std::optional<std::string> ReadSource(const std::string& name) {
  TFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string bytes;
  if (!ReadAll(fd.get(), bytes)) return std::nullopt;
  return bytes;
}

// Appends the lines of a source's text, each followed by `lineEnd`.
void AppendLines(std::string_view text, std::string_view lineEnd, std::string& out) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      out.append(text.substr(start));
      out.append(lineEnd);
      break;
    }
    out.append(text.substr(start, end - start));
    out.append(lineEnd);
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

}  // namespace

bool RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot rename without replacing: a hard link fails when
  // the name is taken, and only then is the old name removed.
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) != 0) {
    ::unlink(to.c_str());
    return false;
  }
  return true;
}

TConcatResult ConcatenateFiles(const std::vector<std::string>& sources, const std::string& target) {
  TConcatResult result;
  TFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!out.valid()) {
    result.status = TConcatStatus::CannotCreate;
    return result;
  }
  const auto failWith = [&](TConcatStatus status) {
    out.Close();
    ::unlink(target.c_str());  // ours, and incomplete
    result.status = status;
    result.copied.clear();
    return result;
  };
  std::string lines;
  for (const std::string& source : sources) {
    const std::optional<std::string> bytes = ReadSource(source);
    if (!bytes) {
      result.unreadable.push_back(source);
      continue;
    }
    std::string_view text = *bytes;
    text = text.substr(0, text.find(kEndOfText));
    lines.clear();
    AppendLines(text, DetectLineEnd(text) == TLineEnd::Lf ? "\n" : "\r\n", lines);
    if (!WriteAll(out.get(), lines)) return failWith(TConcatStatus::CannotWrite);
    result.copied.push_back(source);
  }
  if (::fsync(out.get()) != 0) return failWith(TConcatStatus::CannotWrite);
  if (!out.Close()) return failWith(TConcatStatus::CannotClose);
  return result;
}

void DeleteFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) ::unlink(name.c_str());
}

}  // namespace zelt
