#pragma once
// Internal to the files layer: the target of a save, and how its bytes reach
// it without harming what was there.
//
// - A regular file with one name, or a name no file has yet, is replaced whole:
//   the bytes go to a new file beside it (unnamed where the file system allows,
//   else a hidden ".zelt-*.tmp" removed on failure and on the signals that end
//   the program), which is synced and then renamed over the target. The new
//   file takes the old one's group (its owner too, where allowed), extended
//   attributes (ACLs among them) and permissions.
// - A regular file with more than one hard link, or in a folder where no new
//   file may be made or the old one may not be renamed over (read-only, or
//   sticky and not ours), is written in place: a synced copy of its old
//   contents is made first, beside it or else in $TMPDIR (or /tmp), and
//   written back on failure or on those signals; the copy is removed once the
//   new contents are synced, so only a crash leaves it.
// - A pipe, a character device or a terminal is written directly, as is a
//   regular file open in this or another program (/dev/stdout, /proc/self/fd/N,
//   /dev/fd/N), which is appended to. Any other name in /proc leads to an
//   ordinary file, replaced as above.
// - A directory, a socket or a block device is refused.
//
// Where bytes reach the target directly (in place, or a stream), what is
// written is first kept whole: in memory up to a bound, past it in an
// unnamed temporary file. Only Commit hands it on, so a save that fails half
// way writes nothing there, and the text's source is read to its end before
// the target changes, even when the two are one file.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "files/load_save.h"
#include "files/posix_io.h"

namespace zelt {

class TSaveTarget {
 public:
  TSaveTarget() = default;
  TSaveTarget(const TSaveTarget&) = delete;
  TSaveTarget& operator=(const TSaveTarget&) = delete;
  /// Without a successful Commit, the target is left as it was and nothing
  /// of the save remains.
  ~TSaveTarget();

  /// Finds what `name` is and opens the way to it; nothing is written yet.
  TSaveResult Open(const std::string& name);
  /// Prepares the writing: for a file written in place, the copy of its old
  /// contents.
  TSaveResult Begin();
  /// Writes `bytes` after those written before; false on failure, whose
  /// errno WriteError gives.
  bool Write(std::string_view bytes);
  int WriteError() const { return writeError_; }
  /// Makes the bytes written the target's contents, on disk.
  TSaveResult Commit();

 private:
  enum class TMode { Replace, InPlace, Stream };

  TSaveResult OpenReplacement(bool exists, const struct stat& old);
  TSaveResult OpenInPlace();
  void Discard();
  bool Keep(std::string_view bytes);
  bool HandOn();

  TMode mode_ = TMode::Replace;
  std::string target_;    ///< the file's name, symbolic links followed
  std::string dir_;       ///< the folder of target_
  TFd fd_;                ///< where the bytes go
  std::string tempPath_;  ///< a named temporary file, while it is ours to remove
  bool unnamed_ = false;  ///< fd_ is an unnamed temporary file
  TFd backup_;            ///< in place: the copy of the old contents
  std::string backupPath_;
  off_t oldSize_ = 0;
  bool begun_ = false;
  bool committed_ = false;
  bool cleanupHeld_ = false;  ///< this save holds the cleanup on ending signals
  int writeError_ = 0;
  std::string kept_;  ///< bytes for a direct target, while they fit in memory
  TFd keptFile_;      ///< past that, all of them in an unnamed temporary file
};

/// For tests: whether replacements may use unnamed temporary files (on by
/// default; off, they always use named ones, as where the file system has no
/// unnamed ones).
void AllowUnnamedTempFiles(bool allow);

}  // namespace zelt
