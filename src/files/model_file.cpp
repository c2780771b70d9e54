/*
 * Reads a model file in two steps, so its header is checked against the file's size before memory
 * for the rest is taken.
 */
#include "files/model_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "files/posix_io.h"
#include "restore/model_format.h"

namespace zelt {

bool ReadModelFile(const std::string& name, std::string& bytes, std::string& error) {
  auto systemFailure = [&error](int number) {
    error = std::strerror(number);
    return false;
  };
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, so the type checks below
  // can refuse it.
  TFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return systemFailure(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return systemFailure(errno);
  if (S_ISDIR(st.st_mode)) return systemFailure(EISDIR);
  if (!S_ISREG(st.st_mode)) return systemFailure(EINVAL);
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);

  bytes.assign(restore::kModelHeaderSize, '\0');
  const ssize_t head = ReadUpTo(fd.get(), bytes.data(), bytes.size());
  if (head < 0) return systemFailure(errno);
  // A file shorter than the header is judged by the bytes it has, without the zero padding.
  bytes.resize(static_cast<std::size_t>(head));
  if (!restore::CheckModelHeader(bytes, fileSize, &error)) return false;

  // The header holds, so the size is the model's and at most kMaxModelBytes.
  bytes.resize(static_cast<std::size_t>(fileSize));
  // Counted from `head`, as the second read continues where the first stopped.
  const std::size_t rest = bytes.size() - static_cast<std::size_t>(head);
  const ssize_t read = ReadUpTo(fd.get(), bytes.data() + head, rest);
  if (read < 0) return systemFailure(errno);
  // A file cut short meanwhile keeps what it had; ParseModel names the fault.
  bytes.resize(static_cast<std::size_t>(head + read));
  if (!fd.Close()) return systemFailure(errno);
  return true;
}

}  // namespace zelt
