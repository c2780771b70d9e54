#include "files/installed_data.h"

#include <cstring>

#include "files/posix_io.h"
#include "schemes/scheme_places.h"

namespace zelt {

std::filesystem::path InstalledDataDir() {
  const std::filesystem::path program = RunningProgramDir();
  return program.empty() ? std::filesystem::path() : ExampleDir(program);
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
