#include "files/installed_data.h"

#include <cstring>
#include <system_error>

#include "files/posix_io.h"

namespace zelt {

std::filesystem::path InstalledDataDir() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return {};
  return program.parent_path().parent_path() / "share" / "zelt";
}

TRestorerLoad LoadRestorer(const std::filesystem::path& file) {
  TRestorerLoad load;
  load.File = file.empty() ? InstalledDataDir() / kRestoreModelName : file;
  std::string bytes;
  const TFileRead read = ReadRegularFile(load.File.string(), bytes);
  if (!read.Read) {
    load.Error = std::strerror(read.Error);
    return load;
  }
  load.Restorer = TRestorer::FromModel(bytes, &load.Error);
  return load;
}

}  // namespace zelt
