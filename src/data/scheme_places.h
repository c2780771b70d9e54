#pragma once
// Where the scheme file in use is found: the one search order that the window
// and zelt-cli share.

#include <filesystem>
#include <optional>
#include <vector>

#include "data/installed_data.h"

namespace zelt {

/// The folders searched for the scheme file, in this order.
struct TSchemePlaces {
  std::filesystem::path CurrentDir;  ///< the folder of the user's texts
  std::filesystem::path ConfigDir;   ///< the user's own: $XDG_CONFIG_HOME/zelt; empty: none
  std::filesystem::path ProgramDir;  ///< of the running program, whose example is in
                                     ///< InstalledDataDir(ProgramDir); empty: none
};

/// The outcome of one search.
struct TSchemeFileInUse {
  std::optional<std::filesystem::path> File;  ///< the first scheme file found, if any
  bool IsExample = false;                     ///< File is the installed example
  std::vector<std::filesystem::path> Looked;  ///< each place looked at, as "<folder>/ZELT.INI"
};

/// Looks for the scheme file (as FindSchemeFile does in each folder) in the
/// current folder, then the user's configuration folder, then beside the
/// program; stops at the first found.
TSchemeFileInUse FindSchemeFileInUse(const TSchemePlaces& places);

/// The places for this process: the current folder, the user's configuration
/// folder from the environment and the running program's folder.
TSchemePlaces CurrentSchemePlaces();

/// Outcome of CopySchemeFile.
struct TSchemeCopy {
  std::filesystem::path File;  ///< the copy; empty on failure
  int Error = 0;               ///< the system's error number of a failure
};

/// Copies `from` into `dir` (created when missing) as "ZELT.INI"; an existing
/// file there is kept and returned as it is.
TSchemeCopy CopySchemeFile(const std::filesystem::path& from, const std::filesystem::path& dir);

}  // namespace zelt
