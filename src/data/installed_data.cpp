#include "data/installed_data.h"

#include "data/model_file.h"
#include "data/scheme_places.h"
#include "restore/model_format.h"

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

TRestorerLoad LoadRestorer(const std::filesystem::path& file, restore::TChecksum checksum) {
  TRestorerLoad load;
  load.File = file.empty() ? InstalledDataDir() / kRestoreModelName : file;
  std::unique_ptr<TMappedModel> mapped =
      TMappedModel::Map(load.File.string(), load.Error, checksum == restore::TChecksum::Verify);
  if (!mapped) return load;
  load.Restorer = TRestorer::FromModel(std::move(mapped), &load.Error, checksum);
  return load;
}

}  // namespace zelt
