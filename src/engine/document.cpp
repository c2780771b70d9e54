/*
 * Reads a text's bytes into a document of UTF-16 lines and writes it back, remembering encoding,
 * mark, line end and whether the last line was ended. Loading first settles the encoding, from a
 * UTF-16 mark or else from a count of malformed and multi-byte UTF-8 sequences, then removes the
 * mark, picks one line end and decodes line by line. Encoding reverses these steps from the stored
 * format. The scanning functions also accept a text in pieces, adding up counts as they go.
 */
#include "engine/document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/cp1253.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kUtf16LeMark = "\xFF\xFE"sv;
constexpr std::string_view kUtf16BeMark = "\xFE\xFF"sv;

bool IsUtf16(TEncoding encoding) {
  return encoding == TEncoding::Utf16Le || encoding == TEncoding::Utf16Be;
}

// Splits `text` at `sep` into `doc.Lines`, each decoded by `decode`; false
// as soon as `decode` fails.
template <typename Char, typename Decode>
bool SplitLines(std::basic_string_view<Char> text, std::basic_string_view<Char> sep, TDocument& doc,
                Decode decode) {
  return ForEachLine(text, sep, [&](std::size_t, std::basic_string_view<Char> piece, bool) {
    // The line is added before it is decoded, so after a failure the document holds an unfinished
    // last line and has to be dropped.
    return decode(piece, doc.Lines.emplace_back());
  });
}

// Counts without overlap. `sep` must not be empty, or the search would never move forward.
template <typename Char>
std::size_t CountOccurrences(std::basic_string_view<Char> text, std::basic_string_view<Char> sep) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(sep); pos != std::basic_string_view<Char>::npos;
       pos = text.find(sep, pos + sep.size()))
    ++n;
  return n;
}

template <typename Char>
TLineEnd LineEndOf(std::basic_string_view<Char> text) {
  // Only the first line feed decides, and a text without one counts as CR LF. "a\nb\r\n" is
  // therefore an LF text.
  const std::size_t lf = text.find(Char('\n'));
  if (lf == std::basic_string_view<Char>::npos) return TLineEnd::CrLf;
  return lf > 0 && text[lf - 1] == Char('\r') ? TLineEnd::CrLf : TLineEnd::Lf;
}

// Sets the line end, whether the last line ended, and the lines of `body`,
// each decoded by `decode`; false when `decode` fails.
template <typename Char, typename Decode>
bool FillLines(std::basic_string_view<Char> body, TDocument& doc, Decode decode) {
  constexpr Char kCrLf[] = {'\r', '\n'};
  // Line ends of the other kind are not split at. They stay inside a line as ordinary characters
  // and so come back out when the document is encoded.
  doc.Format.LineEnd = LineEndOf(body);
  const auto sep = doc.Format.LineEnd == TLineEnd::CrLf
                       ? std::basic_string_view<Char>(kCrLf, 2)
                       : std::basic_string_view<Char>(kCrLf + 1, 1);
  // An empty body counts as ended, which gives zero lines instead of one unended empty line.
  doc.LastLineEnded = body.empty() || body.ends_with(sep);
  // The number of lines is the number of line ends, plus one for an unended last line.
  doc.Lines.reserve(CountOccurrences(body, sep) + (doc.LastLineEnded ? 0 : 1));
  return SplitLines(body, sep, doc, decode);
}

std::optional<TDocument> DecodeUtf16(std::string_view bytes, TEncoding encoding) {
  TDocument doc;
  doc.Format.Encoding = encoding;
  const bool le = encoding == TEncoding::Utf16Le;
  std::string_view body = bytes;
  // Only the mark of the requested byte order is taken off; the opposite one would stay as a
  // character of the first line.
  doc.Format.Bom = body.starts_with(le ? kUtf16LeMark : kUtf16BeMark);
  if (doc.Format.Bom) body.remove_prefix(2);
  // A unit needs two bytes, so an odd length cannot be read.
  if (body.size() % 2 != 0) return std::nullopt;
  std::u16string units(body.size() / 2, u'\0');
  // Unsigned bytes matter here: a negative char would set all the high bits when widened. The
  // little-endian bytes B1 03 combine to 0x03B1, α.
  const auto* p = reinterpret_cast<const unsigned char*>(body.data());
  for (std::size_t i = 0; i < units.size(); ++i, p += 2)
    units[i] = static_cast<char16_t>(le ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
  // The result can be ignored because copying units reports no failure.
  FillLines(std::u16string_view(units), doc, [](std::u16string_view piece, std::u16string& line) {
    line.assign(piece);
    return true;
  });
  return doc;
}

// Reads `bytes` in an 8-bit encoding; in UTF-8 malformed sequences fail, or
// are kept as stand-ins when `keepMalformed`.
std::optional<TDocument> Decode8Bit(std::string_view bytes, TEncoding encoding,
                                    bool keepMalformed) {
  TDocument doc;
  doc.Format.Encoding = encoding;
  std::string_view body = bytes;
  if (encoding == TEncoding::Utf8 && body.starts_with(kUtf8Bom))
    body.remove_prefix(kUtf8Bom.size());
  // Only a UTF-8 mark shortens the body, so Windows-1253 text never has Bom set.
  doc.Format.Bom = body.size() != bytes.size();
  bool ok = true;
  // Line ends are ASCII, which is never part of a malformed sequence, so
  // splitting first decodes each line as the whole text would.
  if (encoding == TEncoding::Windows1253) {
    FillLines(body, doc, [](std::string_view piece, std::u16string& line) {
      AppendDecodedCp1253(piece, line);
      return true;
    });
  } else if (keepMalformed) {
    FillLines(body, doc, [](std::string_view piece, std::u16string& line) {
      AppendDecodedUtf8Lossless(piece, line);
      return true;
    });
  } else {
    ok = FillLines(body, doc, AppendDecodedUtf8);
  }
  if (!ok) return std::nullopt;
  return doc;
}

}  // namespace

std::string_view LineEndBytes(TLineEnd lineEnd) {
  return lineEnd == TLineEnd::CrLf ? "\r\n" : "\n";
}

std::string_view LineEndBytes(TLineEnd lineEnd, TEncoding encoding) {
  const bool crLf = lineEnd == TLineEnd::CrLf;
  switch (encoding) {
    case TEncoding::Utf16Le:
      // The sv suffix keeps the zero bytes. Without it the view would end at the first one,
      // leaving 1 byte here instead of 4 and none at all in the big-endian case.
      return crLf ? "\r\0\n\0"sv : "\n\0"sv;
    case TEncoding::Utf16Be:
      return crLf ? "\0\r\0\n"sv : "\0\n"sv;
    // UTF-8 and Windows-1253 both store line ends as plain ASCII.
    default:
      return LineEndBytes(lineEnd);
  }
}

std::string_view MarkBytes(const TTextFormat& format) {
  if (!format.Bom) return {};
  switch (format.Encoding) {
    case TEncoding::Utf8:
      return kUtf8Bom;
    case TEncoding::Utf16Le:
      return kUtf16LeMark;
    case TEncoding::Utf16Be:
      return kUtf16BeMark;
    default:
      return {};
  }
}

TMalformedUtf8 FindMalformedUtf8(std::string_view bytes) {
  const TUtf8Scan scan = ScanUtf8(bytes);
  TMalformedUtf8 found;
  found.Count = scan.Malformed;
  if (found.Count == 0) return found;
  found.Offset = scan.First;
  // The line is 0-based: it is the number of line ends before the first malformed byte. In "a\nb"
  // followed by 0xFF, the offset is 3 and the line is 1. The line end is detected on the whole
  // text, so the count agrees with how the text is split.
  found.Line = CountOccurrences(bytes.substr(0, scan.First), LineEndBytes(DetectLineEnd(bytes)));
  return found;
}

TEncodingDecision DecideEncoding(std::string_view bytes) {
  TEncodingDecision decision;
  // The even length is part of the test, so a text judged to be UTF-16 can be decoded without
  // failing. An odd-sized one goes on to the 8-bit check despite its mark.
  if (bytes.size() % 2 == 0 && bytes.starts_with(kUtf16LeMark)) {
    decision.Encoding = TEncoding::Utf16Le;
  } else if (bytes.size() % 2 == 0 && bytes.starts_with(kUtf16BeMark)) {
    decision.Encoding = TEncoding::Utf16Be;
  } else {
    // This scan may stop early, but only once Windows-1253 is certain. When UTF-8 is chosen, the
    // counts therefore cover the whole text.
    const TUtf8Scan scan = ScanUtf8ToDecide(bytes, {}, 0).Scan;
    decision.Encoding = Decide8BitEncoding(scan);
    if (decision.Encoding == TEncoding::Utf8 && scan.Malformed > 0)
      decision.Malformed = FindMalformedUtf8(bytes);
  }
  return decision;
}

TEncoding Decide8BitEncoding(const TUtf8Scan& scan) {
  // Tolerates one malformed sequence per full hundred multi-byte characters. The division rounds
  // down: 250 allow 2, while 99 allow none. Pure ASCII has nothing malformed and is UTF-8.
  if (scan.Malformed == 0 || (scan.MultiByte > 0 && scan.Malformed <= scan.MultiByte / 100))
    return TEncoding::Utf8;
  return TEncoding::Windows1253;
}

void AddUtf8Scan(TUtf8Scan& sum, const TUtf8Scan& piece, std::size_t at) {
  // Pieces have to be added in text order, since the first malformed one fixes the position. `at`
  // is where the piece starts, and the test must come before the counts are added.
  if (sum.Malformed == 0 && piece.Malformed > 0) sum.First = at + piece.First;
  sum.Malformed += piece.Malformed;
  sum.MultiByte += piece.MultiByte;
}

// `before` holds the counts of text already scanned and `after` the number of bytes still to
// follow `bytes`. The returned scan covers `bytes` alone, with positions relative to its start.
TUtf8Verdict ScanUtf8ToDecide(std::string_view bytes, const TUtf8Scan& before, std::size_t after) {
  // Small enough that a Windows-1253 text stops almost at once, large enough
  // that the check costs nothing.
  constexpr std::size_t kStep = std::size_t{64} << 10;
  TUtf8Verdict verdict;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // The step is stretched over continuation bytes, because cutting a character in two would make
    // both halves look malformed.
    std::size_t end = std::min(bytes.size(), at + kStep);
    while (end < bytes.size() && IsUtf8Continuation(static_cast<unsigned char>(bytes[end]))) ++end;
    AddUtf8Scan(verdict.Scan, ScanUtf8(bytes.substr(at, end - at)), at);
    at = end;
    const std::size_t malformed = before.Malformed + verdict.Scan.Malformed;
    // The most multi-byte characters the whole text could still reach, as each takes at least two
    // bytes.
    const std::size_t mostMultiByte =
        before.MultiByte + verdict.Scan.MultiByte + (bytes.size() - at + after) / 2;
    // Past this point even the best possible rest cannot make the text UTF-8. With 200,000 bytes,
    // 65,536 of them scanned, 700 malformed and no multi-byte characters yet, the rest could add
    // 67,232, which allows only 672.
    if (malformed > mostMultiByte / 100) {
      verdict.Settled = true;
      break;
    }
  }
  return verdict;
}

TLineEnd DetectLineEnd(std::string_view bytes) {
  return LineEndOf(bytes);
}

TLineEnd DetectLineEnd(std::u16string_view text) {
  return LineEndOf(text);
}

std::optional<TDocument> DecodeDocumentAs(std::string_view bytes, TEncoding encoding) {
  if (IsUtf16(encoding)) return DecodeUtf16(bytes, encoding);
  return Decode8Bit(bytes, encoding, false);
}

TDocument DecodeDocument(std::string_view bytes) {
  const TEncodingDecision decision = DecideEncoding(bytes);
  // Dereferenced unchecked because DecideEncoding picks UTF-16 only for an even number of bytes.
  if (IsUtf16(decision.Encoding)) return *DecodeUtf16(bytes, decision.Encoding);
  TDocument doc = *Decode8Bit(bytes, decision.Encoding, decision.Malformed.Count > 0);
  doc.Malformed = decision.Malformed;
  return doc;
}

bool AppendEncoded(std::u16string_view text, TEncoding encoding, std::string& out) {
  switch (encoding) {
    case TEncoding::Utf8:
      AppendEncodedUtf8(text, out);
      return true;
    case TEncoding::Utf16Le:
    case TEncoding::Utf16Be: {
      const bool le = encoding == TEncoding::Utf16Le;
      // Writes after the existing contents, two bytes per unit; surrogates are copied as they are,
      // so this branch cannot fail.
      const std::size_t start = out.size();
      out.resize(start + 2 * text.size());
      char* dst = out.data() + start;
      for (const char16_t c : text) {
        *dst++ = static_cast<char>(le ? c & 0xFF : c >> 8);
        *dst++ = static_cast<char>(le ? c >> 8 : c & 0xFF);
      }
      return true;
    }
    default:
      // Only this branch can fail, and it then leaves the characters before the bad one in `out`.
      return !AppendEncodedCp1253(text, out).has_value();
  }
}

std::optional<std::size_t> EncodeDocument(const TDocument& doc, std::string& out) {
  out.clear();
  const std::string_view sep = LineEndBytes(doc.Format.LineEnd, doc.Format.Encoding);
  const std::string_view mark = MarkBytes(doc.Format);
  const std::size_t unit = IsUtf16(doc.Format.Encoding) ? 2 : 1;
  std::size_t size = mark.size();
  for (const auto& line : doc.Lines) size += line.size() * unit + sep.size();
  out.reserve(size);  // exact for Windows-1253, UTF-16 and ASCII, a good start for UTF-8
  out += mark;
  for (std::size_t i = 0; i < doc.Lines.size(); ++i) {
    // Returns the 0-based line that could not be encoded, with `out` holding the text up to the
    // bad character.
    if (!AppendEncoded(doc.Lines[i], doc.Format.Encoding, out)) return i;
    // Every line gets a line end here, the last included, even if the source text had none there.
    out += sep;
  }
  return std::nullopt;
}

std::optional<std::size_t> EncodeDocumentExactly(const TDocument& doc, std::string& out) {
  const auto bad = EncodeDocument(doc, out);
  const std::size_t lineEnd = LineEndBytes(doc.Format.LineEnd, doc.Format.Encoding).size();
  // Takes back the line end added after an unended last line: "a\nb" is first written as "a\nb\n",
  // then loses its final byte. Without lines no line end was added, and trimming would cut into
  // the mark.
  if (!bad && !doc.LastLineEnded && !doc.Lines.empty() && out.size() >= lineEnd)
    out.erase(out.end() - static_cast<std::ptrdiff_t>(lineEnd), out.end());
  return bad;
}

}  // namespace zelt
