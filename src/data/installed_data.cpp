/*
 * Works out folders from the running executable's location and from environment values passed in
 * as strings, then uses them to turn a model file into a restorer. The path functions only compose
 * names: they create nothing and don't check that a folder exists. An empty path means "unknown"
 * and is handed on from one function to the next. LoadRestorer maps the model, unpacks it first if
 * its opening bytes mark it as packed, and reports failure through an empty Restorer.
 */
#include "data/installed_data.h"

#include <cstdlib>
#include <system_error>

#include "data/model_file.h"
#include "restore/model_format.h"

namespace zelt {

std::filesystem::path RunningProgramDir() {
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable /proc from throwing; callers get an
  // empty path instead.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path InstalledDataDir(const std::filesystem::path& programDir) {
  // Purely lexical: /usr/bin gives /usr/share/zelt, but a trailing slash, as in /usr/bin/, would
  // give /usr/bin/share/zelt.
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

namespace {

// ZELT's folder under an XDG base folder: `xdg`/zelt when that is an
// absolute path (a relative one is invalid and ignored), else
// `home`/`fallback`/zelt.
std::filesystem::path XdgDir(const char* xdg, const char* home, const char* fallback) {
  // The null test must come first, since a path cannot be built from a null pointer.
  if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "zelt";
  if (home && *home) return std::filesystem::path(home) / fallback / "zelt";
  return {};
}

}  // namespace

std::filesystem::path UserConfigDir(const char* xdgConfigHome, const char* home) {
  return XdgDir(xdgConfigHome, home, ".config");
}

std::filesystem::path UserCacheDir(const char* xdgCacheHome, const char* home) {
  return XdgDir(xdgCacheHome, home, ".cache");
}

TRestorerLoad LoadRestorer(const std::filesystem::path& file, restore::TChecksum checksum) {
  TRestorerLoad load;
  load.File = file.empty() ? InstalledDataDir() / kRestoreModelName : file;
  std::unique_ptr<TMappedModel> mapped =
      TMappedModel::Map(load.File.string(), load.Error, checksum == restore::TChecksum::Verify);
  if (!mapped) return load;
  if (!mapped->Bytes().starts_with(restore::kPackedModelMagic)) {
    load.Restorer = TRestorer::FromModel(std::move(mapped), &load.Error, checksum);
    return load;
  }
  const std::filesystem::path cache =
      UserCacheDir(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  // `mapped` must outlive this call, which reads the packed bytes through a view. With an empty
  // cache path the unpacked model is held in memory only.
  std::unique_ptr<TModelBytes> unpacked = UnpackedModel(mapped->Bytes(), cache.string(), load.Error,
                                                        checksum == restore::TChecksum::Verify);
  if (!unpacked) return load;
  // UnpackedModel has checked it as asked: the kept model by its checksum,
  // or the packed one it was made from.
  load.Restorer =
      TRestorer::FromModel(std::move(unpacked), &load.Error, restore::TChecksum::Ignore);
  return load;
}

}  // namespace zelt
