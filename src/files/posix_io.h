#pragma once
// Small RAII and whole-file helpers over POSIX file descriptors, shared by
// the files layer and the command-line tool.

#include <string>
#include <string_view>
#include <utility>

#include <unistd.h>

namespace zelt {

// An open file descriptor, closed when it goes out of scope.
class TFd {
 public:
  explicit TFd(int fd = -1) : fd_(fd) {}
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() { Close(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void reset(int fd) {
    Close();
    fd_ = fd;
  }
  /// Closes now; false when the system reports a failure (the descriptor is gone either way).
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

/// Reads from `fd` to its end into `out` (sized up front for a regular file).
bool ReadAll(int fd, std::string& out);

/// The outcome of reading a whole file.
struct TFileRead {
  bool Read = false;  ///< the whole file is in the output
  int Error = 0;      ///< the system's error number: why not, or that closing failed
};

/// Reads the whole of the regular file `name` into `out`. Anything but a
/// regular file (a device, a pipe: opened without blocking, so none can hang)
/// is refused with EINVAL, a directory with EISDIR.
TFileRead ReadRegularFile(const std::string& name, std::string& out);

/// Writes all of `bytes` to `fd`; false when the system refuses any of it.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zelt
