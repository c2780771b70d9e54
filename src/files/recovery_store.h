#pragma once
// The recovery store: texts the window dropped unsaved (on New, on loading
// another file, on quitting), kept so that nothing typed is lost without a
// question being asked. Each text is one file in the store's folder
// ($XDG_STATE_HOME/zelt/recovery); only the newest kKeptTexts are kept.
//
// A kept file holds a short header (the time, the file the text came from,
// its format) and then the text's bytes in its own encoding, as saving would
// write them, so a text comes back exactly. A text its encoding cannot hold
// (Windows-1253 and a character beyond it) is kept as UTF-8.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/document.h"

namespace zelt {

/// The most texts kept; keeping one more lets the oldest go.
inline constexpr std::size_t kKeptTexts = 20;

/// One kept text, as listed.
struct TRecoveredEntry {
  std::filesystem::path File;  ///< where it is kept
  std::int64_t Time = 0;       ///< when it was kept: milliseconds since 1970, UTC
  std::string FormerName;      ///< the file it was loaded from or saved to; empty: none
  std::string FirstLine;       ///< its first non-empty line, UTF-8, at most 80 characters
};

/// The outcome of keeping a text: 0, or the system's error number.
struct TKeepResult {
  int Error = 0;
  bool Ok() const { return Error == 0; }
};

/// The store's folder for this process: $XDG_STATE_HOME/zelt/recovery when
/// that is absolute, else ~/.local/state/zelt/recovery; empty when neither
/// is known. Either argument may be null (not set).
std::filesystem::path RecoveryDir(const char* xdgStateHome, const char* home);

/// Keeps `doc` in `dir` (made when missing) as kept at `time`, coming from
/// `formerName`; then lets all but the newest kKeptTexts go.
TKeepResult KeepText(const std::filesystem::path& dir, const TDocument& doc,
                     const std::string& formerName, std::int64_t time);

/// The texts kept in `dir`, newest first; files that are no kept text are left out.
std::vector<TRecoveredEntry> ListKeptTexts(const std::filesystem::path& dir);

/// The text kept in `file`; nothing when it cannot be read or is no kept text.
std::optional<TDocument> LoadKeptText(const std::filesystem::path& file);

}  // namespace zelt
