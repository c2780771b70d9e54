/*
 * Wraps the POSIX calls for reading, writing and mapping so that callers see whole transfers: the
 * loops carry on after short reads and writes and retry when a signal interrupts them. Failures
 * come back as return values, with the reason in errno or, from ReadRegularFile, in the result.
 */
#include "files/posix_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace zelt {

bool ReadAll(int fd, std::string& out) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  // One byte more than the file holds, so the end shows without growing the buffer.
  out.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    // Room is made before the read, since a read of zero bytes would return 0 and pass for the
    // end.
    if (done == out.size()) out.resize(2 * out.size());  // the file grew meanwhile
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return true;
}

ssize_t ReadUpTo(int fd, char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

TFileRead ReadRegularFile(const std::string& name, std::string& out) {
  TFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return {false, errno};
  struct stat st {};
  // Checked on the descriptor, not the name, so the file tested is the file read.
  if (::fstat(fd.get(), &st) != 0) return {false, errno};
  if (S_ISDIR(st.st_mode)) return {false, EISDIR};
  if (!S_ISREG(st.st_mode)) return {false, EINVAL};
  if (!ReadAll(fd.get(), out)) return {false, errno};
  return {true, fd.Close() ? 0 : errno};
}

TMappedFile::~TMappedFile() {
  if (data_ != nullptr) ::munmap(data_, size_);
}

bool TMappedFile::Map(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  // mmap refuses a length of zero, so an empty file stays unmapped and Bytes() is empty.
  if (st.st_size == 0) return true;
  void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<char*>(p);
  size_ = static_cast<std::size_t>(st.st_size);
  ::madvise(data_, size_, MADV_SEQUENTIAL);
  return true;
}

void TMappedFile::Release(std::size_t end) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Rounded down to whole pages, so the page holding `end` stays: with 4096-byte pages, 10000
  // becomes 8192.
  end = std::min(end, size_) / page * page;
  if (end > 0) ::madvise(data_, end, MADV_DONTNEED);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, or the loop might never end.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace zelt
