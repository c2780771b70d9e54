#pragma once
// zelt-cli's inputs converted as they are read: a regular file through a
// mapping, a window of it at a time; a pipe or terminal a block of lines at
// a time, each written as soon as no more input is waiting.

#include <functional>
#include <string_view>

#include "engine/converter.h"
#include "engine/text_stream.h"
#include "files/posix_io.h"

namespace zelt::cli {

/// Takes the next piece of the result; false when it could not be written.
using TPieceOut = std::function<bool(std::string_view piece)>;

/// How an input's blocks are converted: a conversion's ConvertBlock, or
/// restoring, whose over-long lines are handed on in parts of at most
/// `LongLine` bytes (0: lines whole; see TStreamConverter).
struct TBlockJob {
  TBlockConversion Convert;
  std::size_t LongLine = 0;
};

/// Converts the mapped regular file `file`, read in `encoding` (Windows-1253
/// or UTF-8; nothing: decided by DecideEncoding, which the caller has found
/// to be no UTF-16), with the line end of the whole file; the same bytes as
/// ConvertText on the whole file. Malformed UTF-8 is found before anything is
/// written. Stopped when `out` refused a piece.
TTextResult ConvertMappedFile(const TBlockJob& job, TMappedFile& file,
                              std::optional<TEncoding> encoding, bool decodeCodes,
                              const TPieceOut& out);

/// Converts what `fd` delivers in `encoding` (Windows-1253 or UTF-8), the
/// line end being that of the first line end met (LF when a first line longer
/// than `job.LongLine` cannot wait for it); results go to `out` as
/// soon as a read would wait. `readError`: errno of a failed read (Stopped).
TTextResult ConvertStream(const TBlockJob& job, int fd, TEncoding encoding, bool decodeCodes,
                          const TPieceOut& out, int& readError);

}  // namespace zelt::cli
