#include "data/model_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

  std::string head(std::max(restore::kModelHeaderSize, restore::kPackedModelHeaderSize), '\0');
  const ssize_t read = ReadUpTo(fd.get(), head.data(), head.size());
  if (read < 0) return systemFailure(errno);
  head.resize(static_cast<std::size_t>(read));
  const std::optional<restore::TModelForm> form = restore::CheckModelHeader(head, fileSize, &error);
  if (!form) return nullptr;

  // The header holds, so the size is the model's: at least its header, at
  // most kMaxModelBytes. A restorer touches a few pages per word; of a
  // packed model only the header is read once its unpacked model is kept.
  const auto size = static_cast<std::size_t>(fileSize);
  const bool populate = whole && *form == restore::TModelForm::Unpacked;
  void* data =
      ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd.get(), 0);
  if (data == MAP_FAILED) return systemFailure(errno);
  return std::unique_ptr<TMappedModel>(new TMappedModel(static_cast<const char*>(data), size));
}

TMappedModel::~TMappedModel() {
  ::munmap(const_cast<char*>(data_), size_);
}

namespace {

constexpr std::string_view kCachePrefix = "restore-";
constexpr std::string_view kCacheSuffix = ".model";

// Writes `bytes` as `name` in `dir` whole or not at all, and removes the
// other unpacked models there: they belong to packed models no longer in use.
void KeepInCache(const std::string& dir, const std::string& name, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return;
  std::string temporary = dir + "/.restore-XXXXXX";
  TFd fd(::mkstemp(temporary.data()));
  if (!fd.valid()) return;
  const bool written = WriteAll(fd.get(), bytes) && fd.Close();
  if (!written || std::rename(temporary.c_str(), (dir + "/" + name).c_str()) != 0) {
    ::unlink(temporary.c_str());
    return;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string other = entry.path().filename().string();
    if (other != name && other.starts_with(kCachePrefix) && other.ends_with(kCacheSuffix))
      std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace

std::unique_ptr<TModelBytes> UnpackedModel(std::string_view packed, const std::string& cacheDir,
                                           std::string& error, bool whole) {
  // Named by the packed model's checksum and size: another packed model, or
  // a damaged one, never finds this one's.
  char checksum[9];
  std::snprintf(checksum, sizeof checksum, "%08x",
                restore::LoadLittleEndian<std::uint32_t>(packed.data() +
                                                         restore::kPackedModelHeaderSize - 4));
  const std::string name = std::string(kCachePrefix) + checksum + "-" +
                           std::to_string(packed.size()) + std::string(kCacheSuffix);
  if (!cacheDir.empty()) {
    std::string ignored;
    std::unique_ptr<TMappedModel> kept = TMappedModel::Map(cacheDir + "/" + name, ignored, whole);
    // A kept model of another format, or one damaged since, is made again.
    if (kept && restore::ViewModel(kept->Bytes(), &ignored,
                                   whole ? restore::TChecksum::Verify : restore::TChecksum::Ignore))
      return kept;
  }
  std::string bytes = restore::UnpackModel(packed, &error);
  if (bytes.empty()) return nullptr;
  if (!cacheDir.empty()) KeepInCache(cacheDir, name, bytes);
  return std::make_unique<TModelInMemory>(std::move(bytes));
}

}  // namespace zelt
