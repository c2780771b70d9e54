#include "data/model_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "files/posix_io.h"
#include "restore/model_format.h"

namespace zelt {

std::unique_ptr<TMappedModel> TMappedModel::Map(const std::string& name, std::string& error,
                                                bool whole) {
  auto systemFailure = [&error](int number) {
    error = std::strerror(number);
    return nullptr;
  };
  TFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return systemFailure(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return systemFailure(errno);
  if (S_ISDIR(st.st_mode)) return systemFailure(EISDIR);
  if (!S_ISREG(st.st_mode)) return systemFailure(EINVAL);
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);

  std::string head(restore::kModelHeaderSize, '\0');
  const ssize_t read = ReadUpTo(fd.get(), head.data(), head.size());
  if (read < 0) return systemFailure(errno);
  head.resize(static_cast<std::size_t>(read));
  if (!restore::CheckModelHeader(head, fileSize, &error)) return nullptr;

  // The header holds, so the size is the model's: at least its header, at
  // most kMaxModelBytes. A restorer touches a few pages per word.
  const auto size = static_cast<std::size_t>(fileSize);
  void* data =
      ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (whole ? MAP_POPULATE : 0), fd.get(), 0);
  if (data == MAP_FAILED) return systemFailure(errno);
  return std::unique_ptr<TMappedModel>(new TMappedModel(static_cast<const char*>(data), size));
}

TMappedModel::~TMappedModel() {
  ::munmap(const_cast<char*>(data_), size_);
}

}  // namespace zelt
