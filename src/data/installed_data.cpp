#include "data/installed_data.h"

#include <system_error>

#include "data/model_file.h"
#include "restore/model_format.h"

namespace zelt {

std::filesystem::path RunningProgramDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path InstalledDataDir(const std::filesystem::path& programDir) {
  return programDir.parent_path() / "share" / "zelt";
}

std::filesystem::path InstalledDataDir() {
  const std::filesystem::path program = RunningProgramDir();
  return program.empty() ? std::filesystem::path() : InstalledDataDir(program);
}

std::filesystem::path InstalledDocDir() {
  const std::filesystem::path program = RunningProgramDir();
  return program.empty() ? std::filesystem::path()
                         : program.parent_path() / "share" / "doc" / "zelt";
}

std::filesystem::path UserConfigDir(const char* xdgConfigHome, const char* home) {
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  if (xdgConfigHome && std::filesystem::path(xdgConfigHome).is_absolute())
    return std::filesystem::path(xdgConfigHome) / "zelt";
  if (home && *home) return std::filesystem::path(home) / ".config" / "zelt";
  return {};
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
