#pragma once
// Loading a file into a document and saving a document to a file.
//
// Names are given as the user gave them: relative to the current directory,
// or absolute. Outcomes are returned with the system's reason; the caller
// words them.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/document.h"

namespace zelt {

/// Whether `name` names an existing file; a directory of that name counts as no file.
bool FileExists(const std::string& name);

enum class TLoadStatus { Ok, NotExist, CannotOpen, CannotClose };

struct TLoadResult {
  TLoadStatus Status = TLoadStatus::Ok;
  int Error = 0;       ///< the system's error number of a failure, 0 when it gave none
  TDocument Document;  ///< the file's text for Ok and CannotClose, else empty
};

/// Loads the whole file `name`, opened for reading only. Anything but a
/// regular file (a device, a pipe, a socket), and a failed read, give
/// CannotOpen.
TLoadResult LoadDocument(const std::string& name);

enum class TSaveStatus { Ok, CannotCreate, CannotWrite, CannotClose, Unencodable };

struct TSaveResult {
  TSaveResult() = default;
  TSaveResult(TSaveStatus status, int error = 0,
              std::size_t line = 0)  // NOLINT: a result is its status
      : Status(status), Error(error), Line(line) {}

  TSaveStatus Status = TSaveStatus::Ok;
  int Error = 0;         ///< the system's error number of a failure, 0 when it gave none
  std::size_t Line = 0;  ///< for Unencodable: the first line Windows-1253 cannot store
  /// For a failure to make the copy of a file's old contents before writing
  /// it in place: the copy's name (the target itself was not touched).
  std::string Backup;
  /// For a failure while handing a text to a pipe or device: some of it may
  /// have gone out (a file is never left half-written).
  bool Partial = false;
};

struct TSaveOptions {
  bool DecodeCodes = true;    ///< «#xx» decoding (DecodeHexCodes)
  bool PreserveHtml = false;  ///< "Preserve HTML codes": keep "#" in tags and after "&"
  /// Write no line end after a last line that had none (`LastLineEnded` false),
  /// so a filter adds no bytes of its own; saving from the window always ends it.
  bool KeepOpenLastLine = false;
};

/// Writes `doc` to `name` without harming what was there: on any failure the
/// old file is left as it was and nothing of the save remains, also when the
/// program is ended by SIGINT, SIGTERM, SIGHUP, SIGPIPE or SIGXFSZ meanwhile.
/// - A regular file (or a new name) is replaced atomically by a new file
///   written beside it, flushed to disk and renamed over it. The new file keeps
///   the old one's permissions, group (and owner where allowed), extended
///   attributes and ACLs.
/// - A regular file with more than one hard link, or in a folder where no new
///   file may be made or it may not be renamed over (read-only, or sticky and
///   not ours), is written in place after a synced copy of its old contents is
///   made (beside it, or in $TMPDIR or /tmp); the copy is written back on
///   failure, removed on success, and left only by a crash.
/// - A pipe, a character device or a terminal is opened and written directly.
/// - A directory, a socket, a block device or an existing file that may not be
///   written gives CannotCreate.
/// A symbolic link keeps pointing where it did and the file it names is
/// written. A text that cannot be stored in its encoding writes nothing.
/// `doc` itself is never changed.
TSaveResult SaveDocument(const std::string& name, const TDocument& doc,
                         const TSaveOptions& options);

/// Writes `bytes` to `name` as SaveDocument writes a document.
TSaveResult SaveBytes(const std::string& name, std::string_view bytes);

/// Hands bytes to the file being saved; false when writing them failed.
using TByteWrite = std::function<bool(std::string_view bytes)>;

/// Writes to `name` as SaveBytes does the bytes `fill` produces through its
/// argument, a piece at a time; they become the file's only when `fill`
/// returns Ok (its own failure is returned as it is). `fill` runs once, so it
/// may read a stream; for a target written directly (a pipe, a device, a file
/// written in place) its bytes are kept until it has returned Ok, so the
/// target is untouched while `fill` reads, even when it reads the target.
TSaveResult SaveStreamed(const std::string& name,
                         const std::function<TSaveResult(const TByteWrite&)>& fill);

}  // namespace zelt
