/*
 * Searches the candidate folders in order of precedence, noting each path tried, and can put a
 * copy of a scheme file into a folder without replacing one there.
 */
#include "data/scheme_places.h"

#include <cstdlib>
#include <iterator>
#include <system_error>

#include "schemes/load_schemes.h"

namespace zelt {

namespace fs = std::filesystem;

TSchemeFileInUse FindSchemeFileInUse(const TSchemePlaces& places) {
  TSchemeFileInUse result;
  const fs::path dirs[] = {
      places.CurrentDir, places.ConfigDir,
      places.ProgramDir.empty() ? fs::path() : InstalledDataDir(places.ProgramDir)};
  for (std::size_t i = 0; i < std::size(dirs); ++i) {
    // An empty folder joined with the file name would be a relative path, searching the current
    // folder again.
    if (dirs[i].empty()) continue;
    result.Looked.push_back(dirs[i] / kSchemeFileName);
    if (std::optional<fs::path> found = FindSchemeFile(dirs[i])) {
      result.File = std::move(found);
      // Relies on the installed example's folder staying last in `dirs`.
      result.IsExample = i == std::size(dirs) - 1;
      break;
    }
  }
  return result;
}

TSchemePlaces CurrentSchemePlaces() {
  std::error_code ec;
  fs::path current = fs::current_path(ec);
  // Keeps the entry non-empty, so the search doesn't skip it.
  if (ec) current = ".";
  return {current, UserConfigDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
          RunningProgramDir()};
}

TSchemeCopy CopySchemeFile(const fs::path& from, const fs::path& dir) {
  std::error_code ec;
  if (std::optional<fs::path> existing = FindSchemeFile(dir)) return {*existing, 0};
  fs::create_directories(dir, ec);
  const fs::path target = dir / kSchemeFileName;
  // A file that appeared since the check above makes this fail instead of being overwritten.
  if (!ec) fs::copy_file(from, target, fs::copy_options::none, ec);
  if (ec) return {{}, ec.value()};
  return {target, 0};
}

}  // namespace zelt
