#pragma once
// Where the programs find their data: the files installed with them (the
// example scheme file, the restore model, the documentation) and the user's
// own folder; and the restorer made from the installed model.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "restore/restorer.h"

namespace zelt {

/// The name of the restore model's file in the data folder.
inline constexpr std::string_view kRestoreModelName = "restore.model";

/// The folder of the running program's executable; empty when unknown.
std::filesystem::path RunningProgramDir();

/// The data folder installed with a program in `programDir`:
/// `programDir`/../share/zelt; the build tree has the same layout.
std::filesystem::path InstalledDataDir(const std::filesystem::path& programDir);

/// The data folder installed with the running program (InstalledDataDir of
/// RunningProgramDir). Empty when the program's path is not known.
std::filesystem::path InstalledDataDir();

/// The installed documentation folder (the copyright and licence, the
/// changes), `<program folder>/../share/doc/zelt`; the build tree has the
/// same layout. Empty when the program's path is not known.
std::filesystem::path InstalledDocDir();

/// The user's configuration folder for ZELT: `xdgConfigHome`/zelt when that
/// is an absolute path, else `home`/.config/zelt; empty when neither is usable.
/// Either argument may be null (not set).
std::filesystem::path UserConfigDir(const char* xdgConfigHome, const char* home);

/// The user's cache folder for ZELT, where the unpacked restore model is
/// kept: `xdgCacheHome`/zelt when that is an absolute path, else
/// `home`/.cache/zelt; empty when neither is usable. Either may be null.
std::filesystem::path UserCacheDir(const char* xdgCacheHome, const char* home);

/// A restorer made from the model file, or why there is none.
struct TRestorerLoad {
  std::optional<TRestorer> Restorer;
  std::filesystem::path File;  ///< the model file read
  std::string Error;  ///< why there is no restorer: the system's reason or the model's fault
};

/// Makes a restorer from `file`, or from the installed model when `file` is
/// empty, using the file where it lies (mapped); a packed model is unpacked
/// once into the user's cache folder and mapped from there (UnpackedModel). The checksum reads all
/// of the model, the one part of loading that takes time: a program that must start at once may
/// leave it out (restore::TChecksum::Ignore) and rely on the model's checks where it is used, which
/// keep damaged bytes harmless.
TRestorerLoad LoadRestorer(const std::filesystem::path& file = {},
                           restore::TChecksum checksum = restore::TChecksum::Verify);

}  // namespace zelt
