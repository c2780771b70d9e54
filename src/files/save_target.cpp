#include "files/save_target.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <utility>

namespace zelt {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows
constexpr std::size_t kCopyChunk = std::size_t{1} << 20;
// Bytes for a direct target kept in memory; more go to a temporary file.
constexpr std::size_t kKeptInMemory = std::size_t{32} << 20;

std::atomic<bool> gUnnamedAllowed{true};

TSaveResult Fail(TSaveStatus status, int error) {
  TSaveResult result;
  result.Status = status;
  result.Error = error;
  return result;
}

std::string DirName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  const std::size_t end = path.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Joined(const std::string& dir, const std::string& leaf) {
  return dir + (dir.ends_with('/') ? "" : "/") + leaf;
}

std::string RandomHex() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string hex;
  for (int k = 0; k < 2; ++k)
    for (unsigned v = random(), d = 0; d < 8; ++d, v >>= 4) hex += kHex[v & 0xF];
  return hex;
}

// Whether `path` names an open descriptor: /proc/<process>/fd/<number> or /dev/fd/<number>.
bool IsDescriptorPath(std::string_view path) {
  if (path.starts_with("/dev/fd/"))
    return path.size() > 8 &&
           path.substr(8).find_first_not_of("0123456789") == std::string_view::npos;
  if (!path.starts_with("/proc/")) return false;
  path.remove_prefix(6);
  const std::size_t slash = path.find('/');
  if (slash == 0 || slash == std::string_view::npos) return false;
  path.remove_prefix(slash);
  if (!path.starts_with("/fd/") || path.size() == 4) return false;
  return path.substr(4).find_first_not_of("0123456789") == std::string_view::npos;
}

// Follows symbolic links from `path` to the name of the file they lead to,
// which need not exist; nothing for a loop or a link that cannot be read.
// `viaProc` tells whether a name on the way lay in /proc, and `viaDescriptor`
// whether one was an open descriptor there, as /dev/stdout leads to.
std::optional<std::string> ResolveLinks(std::string path, bool& viaProc, bool& viaDescriptor) {
  viaProc = viaDescriptor = false;
  for (int i = 0; i < kMaxLinks; ++i) {
    viaProc = viaProc || path.starts_with("/proc/");
    viaDescriptor = viaDescriptor || IsDescriptorPath(path);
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

// Flushes the directory entry of a rename to disk; the rename itself is done.
void SyncDirectory(const std::string& dir) {
  TFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

// In a sticky folder only the old file's owner, the folder's owner or a
// privileged user may rename a file over it.
bool StickyForbidsReplacing(const std::string& dir, const struct stat& old) {
  struct stat d {};
  const uid_t me = ::geteuid();
  return ::stat(dir.c_str(), &d) == 0 && (d.st_mode & S_ISVTX) != 0 && me != 0 &&
         old.st_uid != me && d.st_uid != me;
}

// Gives `to` the extended attributes of the file `from`, its ACLs among them,
// as far as the system allows: none of them is worth failing a save for.
void CopyAttributes(const std::string& from, int to) {
  ssize_t n = ::llistxattr(from.c_str(), nullptr, 0);
  if (n <= 0) return;
  std::string names(static_cast<std::size_t>(n), '\0');
  n = ::llistxattr(from.c_str(), names.data(), names.size());
  if (n <= 0) return;
  names.resize(static_cast<std::size_t>(n));
  std::string value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* key = names.c_str() + at;
    ssize_t size = ::lgetxattr(from.c_str(), key, nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<std::size_t>(size));
    size = ::lgetxattr(from.c_str(), key, value.data(), value.size());
    if (size < 0) continue;
    if (::fsetxattr(to, key, value.data(), static_cast<std::size_t>(size), 0) != 0) {
    }
  }
}

// Copies `from` from its offset to its end onto `to`; the bytes copied, or -1.
off_t CopyAll(int from, int to) {
  off_t total = 0;
  for (;;) {
    const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, kCopyChunk, 0);
    if (n > 0) {
      total += n;
      continue;
    }
    if (n == 0) return total;
    if (errno == EINTR) continue;
    if (total == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                       errno == EOPNOTSUPP || errno == EBADF))
      break;  // no copying in the kernel here: by hand
    return -1;
  }
  std::string buffer(kCopyChunk, '\0');
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) return total;
    if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return -1;
    total += n;
  }
}

// Writes the first `size` bytes of `from` over `to` from its start, cuts `to`
// there and syncs it. Async-signal-safe, for the signal handler too.
bool CopyBack(int from, int to, off_t size) {
  char buffer[16384];
  if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
  for (off_t done = 0; done < size;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (ssize_t put = 0; put < n;) {
      const ssize_t m = ::write(to, buffer + put, static_cast<std::size_t>(n - put));
      if (m < 0 && errno == EINTR) continue;
      if (m <= 0) return false;
      put += m;
    }
    done += n;
  }
  return ::ftruncate(to, size) == 0 && ::fsync(to) == 0;
}

// --- What the signals that end the program undo ------------------------------------------
//
// One save at a time holds the cleanup: a named file to remove and, for a file
// written in place, the copy to write back first. The handler does that, then
// ends the program as the signal would have.

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};
constexpr std::size_t kSignalCount = std::size(kEndingSignals);

struct TPending {
  char path[PATH_MAX];
  volatile std::sig_atomic_t restoreFrom = -1;
  volatile std::sig_atomic_t restoreTo = -1;  ///< set last: then the others hold
  off_t restoreSize = 0;
};
TPending gPending;
volatile std::sig_atomic_t gArmed = 0;
std::atomic<bool> gHeld{false};
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount];

extern "C" void UndoOnSignal(int sig) {
  const int saved = errno;
  if (gArmed != 0) {
    const int to = gPending.restoreTo;
    if (to < 0 || CopyBack(gPending.restoreFrom, to, gPending.restoreSize)) ::unlink(gPending.path);
  }
  errno = saved;
  ::raise(sig);  // SA_RESETHAND made the action the default again
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kEndingSignals) sigaddset(&set, sig);
  return set;
}

// Holds the ending signals back while a file is created and armed, so none
// ends the program in between.
class TSignalsHeldBack {
 public:
  TSignalsHeldBack() {
    const sigset_t set = EndingSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~TSignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  TSignalsHeldBack(const TSignalsHeldBack&) = delete;
  TSignalsHeldBack& operator=(const TSignalsHeldBack&) = delete;

 private:
  sigset_t old_;
};

// Has `path` removed should an ending signal come; `held` tells whether this
// save holds the cleanup (false when another save does; it then goes without).
void ArmRemoval(bool& held, const std::string& path) {
  if (path.size() >= sizeof gPending.path) return;
  if (!held) {
    if (gHeld.exchange(true)) return;
    held = true;
    // Only signals that would end the program anyway: a program's own handling is kept.
    struct sigaction action {};
    action.sa_handler = UndoOnSignal;
    action.sa_mask = EndingSignals();
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
      gInstalled[i] = ::sigaction(kEndingSignals[i], nullptr, &gPrevious[i]) == 0 &&
                      (gPrevious[i].sa_flags & SA_SIGINFO) == 0 &&
                      gPrevious[i].sa_handler == SIG_DFL &&
                      ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
    }
  }
  gArmed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gPending.restoreTo = -1;
  path.copy(gPending.path, path.size());
  gPending.path[path.size()] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gArmed = 1;
}

// Before the removal, `size` bytes of `from` are to be written back over `to`.
void ArmRestore(bool held, int from, int to, off_t size) {
  if (!held) return;
  gPending.restoreFrom = from;
  gPending.restoreSize = size;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gPending.restoreTo = to;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void Disarm(bool& held) {
  if (!held) return;
  gArmed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  for (std::size_t i = 0; i < kSignalCount; ++i)
    if (gInstalled[i]) ::sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
  held = false;
  gHeld.store(false);
}

// The folder for copies of old contents when the file's own takes no new file.
std::string TempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

}  // namespace

void AllowUnnamedTempFiles(bool allow) {
  gUnnamedAllowed.store(allow);
}

TSaveTarget::~TSaveTarget() {
  Discard();
}

void TSaveTarget::Discard() {
  if (!committed_) {
    if (mode_ == TMode::InPlace && begun_ && backup_.valid()) {
      // Only a copy written back whole may go; otherwise it stays for the user.
      if (CopyBack(backup_.get(), fd_.get(), oldSize_)) ::unlink(backupPath_.c_str());
    }
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  }
  tempPath_.clear();
  Disarm(cleanupHeld_);
}

TSaveResult TSaveTarget::Open(const std::string& name) {
  if (name.empty()) return Fail(TSaveStatus::CannotCreate, ENOENT);
  struct stat st {};
  const bool found = ::stat(name.c_str(), &st) == 0;
  bool viaProc = false, viaDescriptor = false;
  std::optional<std::string> target = ResolveLinks(name, viaProc, viaDescriptor);
  // A file open in this or another program (/dev/stdout, /proc/self/fd/N) is
  // written where that descriptor leads; a regular one is appended to, as
  // after ">>" (after ">" it is empty anyway).
  if (found && (!S_ISREG(st.st_mode) || viaDescriptor)) {
    if (S_ISDIR(st.st_mode)) return Fail(TSaveStatus::CannotCreate, EISDIR);
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISREG(st.st_mode))
      return Fail(TSaveStatus::CannotCreate, S_ISSOCK(st.st_mode) ? ENXIO : 0);
    // Opened by the name given, so that /dev/stdout and its like lead where they do.
    int fd = -1;
    const int append = S_ISREG(st.st_mode) ? O_APPEND : 0;
    do fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | append);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return Fail(TSaveStatus::CannotCreate, errno);
    fd_.reset(fd);
    if (::fstat(fd, &st) != 0) return Fail(TSaveStatus::CannotCreate, errno);
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode) && !(append && S_ISREG(st.st_mode)))
      return Fail(TSaveStatus::CannotCreate, 0);
    mode_ = TMode::Stream;
    return {};
  }

  if (!target) return Fail(TSaveStatus::CannotCreate, ELOOP);
  if (viaProc) {
    // Any other name in /proc (/proc/self/cwd/x) leads to an ordinary file by
    // way of its folder: that folder's real name is where the file is replaced.
    const std::string dir = DirName(*target);
    char* real = ::realpath(dir.c_str(), nullptr);
    if (real == nullptr) return Fail(TSaveStatus::CannotCreate, errno);
    target = Joined(real, BaseName(*target));
    std::free(real);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own allocation
  }
  target_ = *target;
  dir_ = DirName(target_);
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return Fail(TSaveStatus::CannotCreate, errno);
  if (exists) {
    if (!S_ISREG(old.st_mode))  // it changed since the look above
      return Fail(TSaveStatus::CannotCreate, S_ISDIR(old.st_mode) ? EISDIR : 0);
    // Replacing by rename would bypass the file's own write permission, so it is checked here.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
      return Fail(TSaveStatus::CannotCreate, errno);
    // A replacement would split the hard links, or could not take the old file's place.
    if (old.st_nlink > 1 || StickyForbidsReplacing(dir_, old)) return OpenInPlace();
  }
  return OpenReplacement(exists, old);
}

TSaveResult TSaveTarget::OpenReplacement(bool exists, const struct stat& old) {
  const mode_t mode = exists ? 0600 : 0666;
  int fd = -1;
  int error = EOPNOTSUPP;
  // Unnamed, it vanishes with the program however that ends. Naming it later
  // goes through /proc.
  if (gUnnamedAllowed.load() && ::access("/proc/self/fd", X_OK) == 0) {
    fd = ::open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) unnamed_ = true;
    error = errno;
  }
  if (fd < 0 && (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)) {
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
      const std::string path = Joined(dir_, ".zelt-" + RandomHex() + ".tmp");
      const TSignalsHeldBack heldBack;
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
      error = errno;
      if (fd >= 0) {
        tempPath_ = path;
        ArmRemoval(cleanupHeld_, path);
      } else if (error != EEXIST) {
        break;
      }
    }
  }
  if (fd < 0) {
    // No new file here, but the old one may be written: then it is, in place.
    if (exists && (error == EACCES || error == EPERM)) return OpenInPlace();
    return Fail(TSaveStatus::CannotCreate, error);
  }
  fd_.reset(fd);
  mode_ = TMode::Replace;
  if (exists) {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
      // An ordinary user may not give a file away, but may keep its group when a member.
      if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid &&
          ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      }
    }
    CopyAttributes(target_, fd);
    // Last: changing the owner clears set-user-ID bits, and an ACL sets the group bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0) return Fail(TSaveStatus::CannotCreate, errno);
  }
  return {};
}

TSaveResult TSaveTarget::OpenInPlace() {
  const int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Fail(TSaveStatus::CannotCreate, errno);
  fd_.reset(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Fail(TSaveStatus::CannotCreate, errno);
  if (!S_ISREG(st.st_mode)) return Fail(TSaveStatus::CannotCreate, 0);
  mode_ = TMode::InPlace;
  return {};
}

TSaveResult TSaveTarget::Begin() {
  if (mode_ != TMode::InPlace) return {};
  TFd source(::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!source.valid()) return Fail(TSaveStatus::CannotCreate, errno);
  // The copy goes beside the file, or where temporary files go when its folder takes none.
  int error = 0;
  std::string path;
  for (const std::string& folder : {dir_, TempFolder()}) {
    for (int attempt = 0; !backup_.valid() && attempt < 100; ++attempt) {
      path = Joined(folder, BaseName(target_) + ".zelt-backup-" + RandomHex());
      const TSignalsHeldBack heldBack;
      backup_.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
      error = errno;
      if (backup_.valid()) ArmRemoval(cleanupHeld_, path);
      if (!backup_.valid() && error != EEXIST) break;
    }
    if (!backup_.valid()) continue;
    const off_t size =
        ::lseek(source.get(), 0, SEEK_SET) == 0 ? CopyAll(source.get(), backup_.get()) : off_t{-1};
    if (size >= 0 && ::fsync(backup_.get()) == 0) {
      SyncDirectory(folder);
      backupPath_ = path;
      oldSize_ = size;
      ArmRestore(cleanupHeld_, backup_.get(), fd_.get(), oldSize_);
      begun_ = true;
      return {};
    }
    error = errno;
    backup_.Close();
    ::unlink(path.c_str());
  }
  Disarm(cleanupHeld_);
  TSaveResult failed = Fail(TSaveStatus::CannotCreate, error);
  failed.Backup = path;
  return failed;
}

bool TSaveTarget::Write(std::string_view bytes) {
  errno = 0;
  if (mode_ == TMode::Replace ? WriteAll(fd_.get(), bytes) : Keep(bytes)) return true;
  writeError_ = errno != 0 ? errno : EIO;
  return false;
}

bool TSaveTarget::Keep(std::string_view bytes) {
  if (!keptFile_.valid() && kept_.size() + bytes.size() <= kKeptInMemory) {
    kept_ += bytes;
    return true;
  }
  if (!keptFile_.valid()) {
    // Beside the copy of the old contents, where the folder takes files, else with temporary files.
    int error = 0;
    for (const std::string& folder : {dir_.empty() ? TempFolder() : dir_, TempFolder()}) {
      int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
      error = errno;
      for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // No unnamed files here: a named one, gone from the folder at once.
        const std::string path = Joined(folder, ".zelt-" + RandomHex() + ".tmp");
        const TSignalsHeldBack heldBack;
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        error = errno;
        if (fd >= 0) ::unlink(path.c_str());
        if (fd < 0 && error != EEXIST) break;
      }
      if (fd >= 0) {
        keptFile_.reset(fd);
        break;
      }
    }
    if (!keptFile_.valid()) {
      errno = error;
      return false;
    }
    if (!WriteAll(keptFile_.get(), kept_)) return false;
    std::string().swap(kept_);
  }
  return WriteAll(keptFile_.get(), bytes);
}

bool TSaveTarget::HandOn() {
  errno = 0;
  bool ok = true;
  if (keptFile_.valid()) {
    ok = ::lseek(keptFile_.get(), 0, SEEK_SET) == 0 && CopyAll(keptFile_.get(), fd_.get()) >= 0;
    keptFile_.Close();
  } else {
    ok = WriteAll(fd_.get(), kept_);
    std::string().swap(kept_);
  }
  if (!ok) writeError_ = errno != 0 ? errno : EIO;
  return ok;
}

TSaveResult TSaveTarget::Commit() {
  switch (mode_) {
    case TMode::Stream: {
      committed_ = true;
      if (!HandOn()) {
        TSaveResult failed = Fail(TSaveStatus::CannotWrite, writeError_);
        failed.Partial = true;
        return failed;
      }
      if (!fd_.Close()) return Fail(TSaveStatus::CannotClose, errno);
      return {};
    }

    case TMode::InPlace: {
      if (!HandOn()) return Fail(TSaveStatus::CannotWrite, writeError_);
      const off_t size = ::lseek(fd_.get(), 0, SEEK_CUR);
      if (size < 0 || ::ftruncate(fd_.get(), size) != 0 || ::fsync(fd_.get()) != 0)
        return Fail(TSaveStatus::CannotWrite, errno);
      // The new contents are on disk: from here on a signal only removes the copy.
      committed_ = true;
      ArmRemoval(cleanupHeld_, backupPath_);
      ::unlink(backupPath_.c_str());
      Disarm(cleanupHeld_);
      backup_.Close();
      if (!fd_.Close()) return Fail(TSaveStatus::CannotClose, errno);
      return {};
    }

    case TMode::Replace:
      break;
  }
  if (::fsync(fd_.get()) != 0) return Fail(TSaveStatus::CannotWrite, errno);
  if (unnamed_) {
    // An unnamed file cannot take an existing name: it gets a fresh one, renamed below.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    int error = EEXIST;
    for (int attempt = 0; tempPath_.empty() && error == EEXIST && attempt < 100; ++attempt) {
      const std::string path = Joined(dir_, ".zelt-" + RandomHex() + ".tmp");
      const TSignalsHeldBack heldBack;
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        tempPath_ = path;
        ArmRemoval(cleanupHeld_, path);
      }
      error = errno;
    }
    if (tempPath_.empty()) return Fail(TSaveStatus::CannotCreate, error);
  }
  if (!fd_.Close()) return Fail(TSaveStatus::CannotClose, errno);
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0)
    return Fail(TSaveStatus::CannotCreate, errno);
  committed_ = true;
  tempPath_.clear();
  Disarm(cleanupHeld_);
  SyncDirectory(dir_);
  return {};
}

}  // namespace zelt
