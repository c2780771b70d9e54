#pragma once
// The file list's operations: renaming a file, concatenating text files into
// a new one, deleting files. Names are relative to the current directory or
// absolute, as the user gave them.

#include <string>

#include <vector>
#include "engine/document.h"

namespace zelt {

/// Renames `from` to `to` (a name with a directory part moves the file).
/// Never replaces an existing file: fails with EEXIST when `to` exists, with
/// no moment in which another file could be lost. Returns 0, or the system's
/// error number.
int RenameFile(const std::string& from, const std::string& to);

enum class TConcatStatus {
  Ok,            ///< the target holds every readable source
  CannotCreate,  ///< the target could not be created (it may exist meanwhile)
  CannotWrite,   ///< writing the target failed; the incomplete target is removed
  CannotClose,   ///< closing the target failed; the incomplete target is removed
};

struct TConcatResult {
  TConcatStatus Status = TConcatStatus::Ok;
  int Error = 0;                        ///< the system's error number of a failure with the target
  std::vector<std::string> Unreadable;  ///< sources that could not be read, in order
  std::vector<std::string> Copied;      ///< sources copied whole into the target, in order
  TEncoding Written = TEncoding::Utf8;  ///< the encoding the target was written in
  bool MixedEncodings = false;          ///< the sources copied were not all in one encoding
};

/// Creates `target` exclusively and copies into it the lines of each source
/// in turn. Each source is read in its encoding as loading decides, and the
/// target is written in the first source's encoding (with its byte-order mark)
/// when that can store every character, else in UTF-8: texts in different
/// encodings are never mixed. A line ends at CR (an LF right after it belongs
/// to the line end) or at a lone LF; a character 0x1A or the end of the file
/// ends a source. Each line is followed by LF for a source whose lines end in
/// LF alone (as loading decides), by CR LF for any other.
TConcatResult ConcatenateFiles(const std::vector<std::string>& sources, const std::string& target);

/// Deletes each of `names`; failures are ignored.
void DeleteFiles(const std::vector<std::string>& names);

}  // namespace zelt
