#include "files/installed_data.h"

#include "files/model_file.h"
#include "schemes/scheme_places.h"

namespace zelt {

std::filesystem::path InstalledDataDir() {
  const std::filesystem::path program = RunningProgramDir();
  return program.empty() ? std::filesystem::path() : ExampleDir(program);
}

std::filesystem::path InstalledDocDir() {
  const std::filesystem::path program = RunningProgramDir();
  return program.empty() ? std::filesystem::path()
                         : program.parent_path() / "share" / "doc" / "zelt";
}

TRestorerLoad LoadRestorer(const std::filesystem::path& file) {
  TRestorerLoad load;
  load.File = file.empty() ? InstalledDataDir() / kRestoreModelName : file;
  std::string bytes;
  if (!ReadModelFile(load.File.string(), bytes, load.Error)) return load;
  load.Restorer = TRestorer::FromModel(bytes, &load.Error);
  return load;
}

}  // namespace zelt
