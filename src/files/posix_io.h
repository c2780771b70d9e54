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

/// Reads from `fd` until `size` bytes or the end, whichever comes first, to
/// `out`; how many bytes were read, or -1 with errno set.
ssize_t ReadUpTo(int fd, char* out, std::size_t size);

/// The outcome of reading a whole file.
struct TFileRead {
  bool Read = false;  ///< the whole file is in the output
  int Error = 0;      ///< the system's error number: why not, or that closing failed
};

/// Reads the whole of the regular file `name` into `out`. Anything but a
/// regular file (a device, a pipe: opened without blocking, so none can hang)
/// is refused with EINVAL, a directory with EISDIR.
TFileRead ReadRegularFile(const std::string& name, std::string& out);

/// A regular file mapped read-only into memory. Pages read are given back
/// with Release, so that reading a file from start to end keeps only the
/// part in use resident.
class TMappedFile {
 public:
  TMappedFile() = default;
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;
  ~TMappedFile();
  /// Maps the regular file open on `fd`; false with errno set when it cannot.
  bool Map(int fd);
  std::string_view Bytes() const { return {data_, size_}; }
  /// Lets the pages before byte `end` leave memory (they are read again when touched).
  void Release(std::size_t end);

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

/// Writes all of `bytes` to `fd`; false when the system refuses any of it.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zelt
