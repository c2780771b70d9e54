/*
 * Derives the data and documentation folders from the running program's folder, and loads the
 * restorer from a given or installed model, unpacking it first when its bytes start with the
 * packed magic.
 */
#include "files/installed_data.h"

#include "files/model_file.h"
#include "restore/model_format.h"
#include "schemes/scheme_places.h"

namespace zelt {

std::filesystem::path InstalledDataDir() {
  const std::filesystem::path program = RunningProgramDir();
  return program.empty() ? std::filesystem::path() : ExampleDir(program);
}

std::filesystem::path InstalledDocDir() {
  const std::filesystem::path program = RunningProgramDir();
  // With the program in /usr/bin this gives /usr/share/doc/zelt.
  return program.empty() ? std::filesystem::path()
                         : program.parent_path() / "share" / "doc" / "zelt";
}

TRestorerLoad LoadRestorer(const std::filesystem::path& file, restore::TChecksum checksum) {
  TRestorerLoad load;
  // Set before anything can fail, so a failed load still carries the path it tried.
  load.File = file.empty() ? InstalledDataDir() / kRestoreModelName : file;
  std::unique_ptr<TMappedModel> mapped =
      TMappedModel::Map(load.File.string(), load.Error, checksum == restore::TChecksum::Verify);
  if (!mapped) return load;
  // A plain model's mapping moves into the restorer; a packed one's ends with this function.
  if (!mapped->Bytes().starts_with(restore::kPackedModelMagic)) {
    load.Restorer = TRestorer::FromModel(std::move(mapped), &load.Error, checksum);
    return load;
  }
  std::unique_ptr<TModelBytes> unpacked = UnpackedModel(
      mapped->Bytes(), ModelCacheDir(), load.Error, checksum == restore::TChecksum::Verify);
  if (!unpacked) return load;
  load.Restorer = TRestorer::FromModel(std::move(unpacked), &load.Error, checksum);
  return load;
}

}  // namespace zelt
