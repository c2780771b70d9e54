#pragma once
// Where the programs find the files installed with them: the example scheme
// file, the restore model and the documentation.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "restore/restorer.h"

namespace zelt {

/// The name of the restore model's file in the data folder.
inline constexpr std::string_view kRestoreModelName = "restore.model";

/// The installed data folder, `<program folder>/../share/zelt`; the build
/// tree has the same layout. Empty when the program's path is not known.
std::filesystem::path InstalledDataDir();

/// The installed documentation folder (the copyright and licence, the
/// changes), `<program folder>/../share/doc/zelt`; the build tree has the
/// same layout. Empty when the program's path is not known.
std::filesystem::path InstalledDocDir();

/// A restorer made from the model file, or why there is none.
struct TRestorerLoad {
  std::optional<TRestorer> Restorer;
  std::filesystem::path File;  ///< the model file read
  std::string Error;  ///< why there is no restorer: the system's reason or the model's fault
};

/// Makes a restorer from `file`, or from the installed model when `file` is
/// empty, using the file where it lies (mapped). The checksum reads all of
/// the model, the one part of loading that takes time: a program that must
/// start at once may leave it out (restore::TChecksum::Ignore) and rely on
/// the model's checks where it is used, which keep damaged bytes harmless.
TRestorerLoad LoadRestorer(const std::filesystem::path& file = {},
                           restore::TChecksum checksum = restore::TChecksum::Verify);

}  // namespace zelt
