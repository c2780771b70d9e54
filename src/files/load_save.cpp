#include "files/load_save.h"

#include "engine/hex_codes.h"
#include "engine/text_basics.h"
#include "files/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <utility>

namespace zelt {
namespace {

// A temporary file that is removed unless it was renamed into place.
class TTempFile {
 public:
  TTempFile() = default;
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  ~TTempFile() {
    fd.Close();
    if (!path.empty()) ::unlink(path.c_str());
  }
  /// Renames the file to `target`; from then on it is not removed.
  bool CommitAs(const std::string& target) {
    if (::rename(path.c_str(), target.c_str()) != 0) return false;
    path.clear();
    return true;
  }

  TFd fd;
  std::string path;
};

constexpr std::size_t kWriteChunk = std::size_t{1} << 20;
constexpr std::size_t kEncodeSlice = std::size_t{1} << 16;  // characters encoded at a time
constexpr int kMaxLinks = 40;                               // as the kernel allows

std::string DirName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  const std::size_t end = path.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

// Follows symbolic links from `path` to the name of the file they lead to,
// which need not exist; nothing for a loop or a link that cannot be read.
std::optional<std::string> ResolveLinks(std::string path) {
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    if (target.starts_with('/') || path.find('/') == std::string::npos)
      path = std::move(target);
    else
      path = DirName(path).append("/").append(target);
  }
  return std::nullopt;
}

// Creates a new, empty file of a fresh name in `dir`.
bool CreateTemp(const std::string& dir, mode_t mode, TTempFile& temp) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string path = dir + (dir.ends_with('/') ? "" : "/") + ".zelt-";
    for (int k = 0; k < 2; ++k)
      for (unsigned v = random(), d = 0; d < 8; ++d, v >>= 4) path += kHex[v & 0xF];
    path += ".tmp";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0) {
      temp.fd.reset(fd);
      temp.path = std::move(path);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Flushes the directory entry of a rename to disk; the rename itself is done.
void SyncDirectory(const std::string& dir) {
  TFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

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

// Creates `name` atomically: `fill(write)` produces the bytes through
// `write(bytes)`, which returns false when writing fails; `fill` returns the
// outcome, and the file takes the place of `name` only when that is Ok.
template <typename Fill>
TSaveResult SaveAtomically(const std::string& name, Fill fill) {
  // Each failure carries the error number of the call that just failed.
  const auto fail = [](TSaveStatus status, int error = errno) {
    return TSaveResult{status, error};
  };
  if (name.empty()) return fail(TSaveStatus::CannotCreate, ENOENT);
  const std::optional<std::string> target = ResolveLinks(name);
  if (!target) return fail(TSaveStatus::CannotCreate, ELOOP);
  struct stat old {};
  const bool exists = ::stat(target->c_str(), &old) == 0;
  // Replacing by rename would bypass the file's own write permission, so it is checked here.
  if (exists && S_ISDIR(old.st_mode)) return fail(TSaveStatus::CannotCreate, EISDIR);
  if (exists && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
    return fail(TSaveStatus::CannotCreate);

  const std::string dir = DirName(*target);
  TTempFile temp;
  if (!CreateTemp(dir, exists ? 0600 : 0666, temp)) return fail(TSaveStatus::CannotCreate);
  if (exists) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      // Keeping the owner is allowed to fail: an ordinary user may not give files away.
      if (::fchown(temp.fd.get(), old.st_uid, old.st_gid) != 0) {
      }
    }
    if (::fchmod(temp.fd.get(), old.st_mode & 07777) != 0) return fail(TSaveStatus::CannotCreate);
  }

  const TSaveResult filled =
      fill([&](std::string_view bytes) { return WriteAll(temp.fd.get(), bytes); });
  if (filled.Status != TSaveStatus::Ok) return filled;
  if (::fsync(temp.fd.get()) != 0) return fail(TSaveStatus::CannotWrite);
  if (!temp.fd.Close()) return fail(TSaveStatus::CannotClose);
  if (!temp.CommitAs(*target)) return fail(TSaveStatus::CannotCreate);
  SyncDirectory(dir);
  return {};
}

}  // namespace

TSaveResult SaveDocument(const std::string& name, const TDocument& doc,
                         const TSaveOptions& options) {
  return SaveAtomically(name, [&](auto write) {
    const auto fail = [](TSaveStatus status, int error = errno) {
      return TSaveResult{status, error};
    };
    const std::string_view lineEnd = LineEndBytes(doc.Format.LineEnd);
    std::string buffer;
    buffer.reserve(kWriteChunk + 4 * kEncodeSlice + lineEnd.size() + 3);
    if (doc.Format.Encoding == TEncoding::Utf8 && doc.Format.Bom) buffer += kUtf8Bom;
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

}  // namespace zelt
