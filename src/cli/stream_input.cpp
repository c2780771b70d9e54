#include "cli/stream_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "engine/document.h"
#include "engine/text_stream.h"
#include "engine/utf8.h"

namespace zelt::cli {
namespace {

// Bytes of a mapped file converted (and then let go) at a time: small enough
// that the window and its result stay in the processor's cache.
constexpr std::size_t kWindow = std::size_t{256} << 10;
// Results gathered from a pipe before they are written even with more input waiting.
constexpr std::size_t kPipeOut = std::size_t{1} << 20;

// Calls `f(piece, start)` on `bytes` in windows, each cut before a byte that
// starts a UTF-8 sequence (or is ASCII), letting each go after it.
template <typename F>
void ForEachWindow(TMappedFile& file, F f) {
  const std::string_view bytes = file.Bytes();
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = std::min(bytes.size(), at + kWindow);
    while (end < bytes.size() && IsUtf8Continuation(static_cast<unsigned char>(bytes[end]))) ++end;
    const bool more = f(bytes.substr(at, end - at), at);
    file.Release(end);
    if (!more) return;
    at = end;
  }
}

// What one reading of a file tells before anything of it is converted.
struct TFileFacts {
  TLineEnd LineEnd = TLineEnd::CrLf;
  TMalformedUtf8 Malformed;  ///< located at LineEnd lines
  std::size_t MultiByte = 0;
};

// The line end of the file (DetectLineEnd: its first line end) and, with
// `scan`, its malformed UTF-8, in one reading that stops once both are
// known. When `deciding`, the UTF-8 scan stops as soon as the file is sure
// to be Windows-1253.
TFileFacts FactsOf(TMappedFile& file, bool scan, bool deciding) {
  bool found = false, scanning = scan;
  TFileFacts facts;
  TUtf8Scan sum;
  const std::string_view all = file.Bytes();
  const std::size_t size = all.size();
  ForEachWindow(file, [&](std::string_view piece, std::size_t at) {
    if (const std::size_t lf = found ? std::string_view::npos : piece.find('\n');
        lf != std::string_view::npos) {
      found = true;
      const std::size_t pos = at + lf;  // the first LF and the byte before it decide
      facts.LineEnd = DetectLineEnd(all.substr(pos == 0 ? 0 : pos - 1, 2));
    }
    if (scanning && !deciding) {
      AddUtf8Scan(sum, ScanUtf8(piece), at);
    } else if (scanning) {
      const TUtf8Verdict verdict = ScanUtf8ToDecide(piece, sum, size - at - piece.size());
      AddUtf8Scan(sum, verdict.Scan, at);
      scanning = !verdict.Settled;
    }
    return !found || scanning;
  });
  facts.MultiByte = sum.MultiByte;
  facts.Malformed.Count = sum.Malformed;
  if (sum.Malformed == 0) return facts;
  facts.Malformed.Offset = sum.First;
  // Line ends before it; a CR LF split between windows counts in the later one.
  const std::string_view sep = LineEndBytes(facts.LineEnd);
  const std::string_view start = file.Bytes().substr(0, sum.First);
  for (std::size_t at = start.find(sep); at != std::string_view::npos;
       at = start.find(sep, at + sep.size()))
    ++facts.Malformed.Line;
  file.Release(sum.First);
  return facts;
}

// Hands the lines `stream` converted to `out`; false when the conversion
// (`fed`) or the writing failed. A line that cannot be stored ends the
// result after the lines before it, which still go on: the output stops
// just before that line.
bool HandOn(bool fed, const TStreamConverter& stream, std::string& converted,
            const TPieceOut& out) {
  const bool whole = fed || stream.Result().Status == TTextStatus::Unencodable;
  const bool written = !whole || converted.empty() || out(converted);
  converted.clear();
  return fed && written;
}

}  // namespace

TTextResult ConvertMappedFile(const TBlockJob& job, TMappedFile& file,
                              std::optional<TEncoding> encoding, bool decodeCodes,
                              const TPieceOut& out) {
  const bool maybeUtf8 = !encoding || *encoding == TEncoding::Utf8;
  const TFileFacts facts = FactsOf(file, maybeUtf8, !encoding);
  TTextResult result;
  TBlockFormat format{encoding.value_or(TEncoding::Utf8), facts.LineEnd, false, decodeCodes};
  if (maybeUtf8) {
    const TMalformedUtf8& malformed = facts.Malformed;
    if (!encoding) {
      format.Encoding = Decide8BitEncoding({facts.MultiByte, malformed.Count, 0});
      format.KeepMalformed = format.Encoding == TEncoding::Utf8 && malformed.Count > 0;
    } else if (malformed.Count > 0) {
      result.Status = TTextStatus::InvalidUtf8;
    }
    if (format.Encoding == TEncoding::Utf8) result.Malformed = malformed;
    if (result.Status != TTextStatus::Ok) return result;
  }
  result.Encoding = format.Encoding;
  TStreamConverter stream(job.Convert, format, false, job.LongLine);
  std::string converted;
  bool ok = true;
  ForEachWindow(file, [&](std::string_view piece, std::size_t) {
    ok = HandOn(stream.Feed(piece, converted), stream, converted, out);
    return ok;
  });
  if (ok) ok = HandOn(stream.Finish(converted), stream, converted, out);
  if (stream.Result().Status != TTextStatus::Ok) {
    const TMalformedUtf8 kept = result.Malformed;
    result = stream.Result();
    result.Malformed = kept;
  } else if (!ok) {
    result.Status = TTextStatus::Stopped;
  }
  return result;
}

TTextResult ConvertStream(const TBlockJob& job, int fd, TEncoding encoding, bool decodeCodes,
                          const TPieceOut& out, int& readError) {
  readError = 0;
  std::optional<TStreamConverter> stream;
  std::string head;  // the input until its first line end, which settles the line end
  std::string buffer(std::size_t{1} << 16, '\0');
  std::string converted;
  const auto start = [&](TLineEnd lineEnd) {
    stream.emplace(job.Convert, TBlockFormat{encoding, lineEnd, false, decodeCodes}, true,
                   job.LongLine);
    const bool ok = stream->Feed(head, converted);
    head.clear();
    return ok;
  };
  // On a failure, what came before the failing line still goes on.
  const auto stop = [&] {
    if (stream) HandOn(false, *stream, converted, out);
  };
  const auto waiting = [&] {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  };
  const auto fail = [&](TTextStatus status) {
    TTextResult r = stream ? stream->Result() : TTextResult{};
    if (r.Status == TTextStatus::Ok) r.Status = status;
    r.Encoding = encoding;
    return r;
  };
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      readError = errno;
      return fail(TTextStatus::Stopped);
    }
    if (n == 0) break;
    const std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
    bool ok = true;
    if (stream) {
      ok = stream->Feed(piece, converted);
    } else if (const std::size_t lf = piece.find('\n'); lf == std::string_view::npos) {
      head += piece;
      // A first line too long to hold waits no more for its line end: read
      // as LF, a CR LF text's lines keep their CR and come out the same bytes.
      if (job.LongLine > 0 && head.size() > job.LongLine) ok = start(TLineEnd::Lf);
    } else {
      const bool cr = lf > 0 ? piece[lf - 1] == '\r' : head.ends_with('\r');
      head += piece;
      ok = start(cr ? TLineEnd::CrLf : TLineEnd::Lf);
    }
    if (!ok) {
      stop();
      return fail(TTextStatus::Stopped);
    }
    if (!converted.empty() && (converted.size() >= kPipeOut || !waiting())) {
      if (!out(converted)) return fail(TTextStatus::Stopped);
      converted.clear();
    }
  }
  if ((!stream && !start(DetectLineEnd(head))) || !stream->Finish(converted)) {
    stop();
    return fail(TTextStatus::Stopped);
  }
  if (!converted.empty() && !out(converted)) return fail(TTextStatus::Stopped);
  TTextResult r = stream->Result();
  r.Encoding = encoding;
  return r;
}

}  // namespace zelt::cli
