#pragma once
// A text as the editor holds it: lines, encoding, line end and byte-order
// mark, and the rules that turn bytes into such a document and back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/utf8.h"

namespace zelt {

enum class TEncoding { Windows1253, Utf8, Utf16Le, Utf16Be };
enum class TLineEnd { CrLf, Lf };

/// How a text's characters and lines are written as bytes.
struct TTextFormat {
  TEncoding Encoding = TEncoding::Utf8;
  TLineEnd LineEnd = TLineEnd::CrLf;
  bool Bom = false;  ///< a byte-order mark to write back (UTF-8 and UTF-16 only)

  friend bool operator==(const TTextFormat&, const TTextFormat&) = default;
};

/// The malformed UTF-8 sequences of a text: how many, and where the first lies.
struct TMalformedUtf8 {
  std::size_t Count = 0;
  std::size_t Offset = 0;  ///< the first's byte offset from the start of the text, 0-based
  std::size_t Line = 0;    ///< the first's line, 0-based, split at the text's line end

  friend bool operator==(const TMalformedUtf8&, const TMalformedUtf8&) = default;
};

/// A text file as lines: the editor's document.
struct TDocument {
  std::vector<std::u16string> Lines;  ///< without line ends; no empty line after the last line end
  TTextFormat Format;
  bool LastLineEnded = true;  ///< whether the text ended in a line end (or was empty)
  /// For UTF-8 read with a few malformed sequences, kept as stand-ins: where they are.
  TMalformedUtf8 Malformed = {};
};

/// The bytes of `lineEnd` in an 8-bit encoding.
std::string_view LineEndBytes(TLineEnd lineEnd);

/// The bytes of `lineEnd` in `encoding`: two-byte units in UTF-16.
std::string_view LineEndBytes(TLineEnd lineEnd, TEncoding encoding);

/// The byte-order mark a text in `format` starts with: none in Windows-1253
/// or without `Bom`.
std::string_view MarkBytes(const TTextFormat& format);

/// How loading reads a text.
struct TEncodingDecision {
  TEncoding Encoding = TEncoding::Utf8;
  TMalformedUtf8 Malformed;  ///< for UTF-8: the malformed sequences kept as stand-ins
};

/// The one rule for reading a text, shared by loading, concatenation and
/// zelt-cli:
/// - an even number of bytes starting with the mark FF FE or FE FF is UTF-16
///   LE or BE;
/// - a text with no malformed UTF-8 sequence (pure ASCII and empty included),
///   or with well-formed multi-byte sequences and at most one malformed
///   sequence for every 100 of them, is UTF-8;
/// - anything else is Windows-1253.
TEncodingDecision DecideEncoding(std::string_view bytes);

/// The 8-bit encoding DecideEncoding gives a text without a UTF-16 mark
/// whose UTF-8 reading met `scan` (summed over pieces cut before any byte
/// that does not continue a sequence, it is that of the whole text).
TEncoding Decide8BitEncoding(const TUtf8Scan& scan);

/// Adds the UTF-8 reading `piece` of the bytes from `at` on (cut before a
/// byte that does not continue a sequence) to `sum`, the reading of the bytes
/// before them.
void AddUtf8Scan(TUtf8Scan& sum, const TUtf8Scan& piece, std::size_t at);

/// What reading a text as UTF-8 tells Decide8BitEncoding.
struct TUtf8Verdict {
  TUtf8Scan Scan;        ///< that of all the bytes unless Settled
  bool Settled = false;  ///< Windows-1253 however the rest reads; Scan may stop short
};

/// ScanUtf8 of `bytes`, a text or a piece of one cut as for AddUtf8Scan, read
/// after bytes that met `before` and with `after` more bytes to come; stopped
/// as soon as Decide8BitEncoding can only give Windows-1253: even were every
/// byte left half of a well-formed two-byte sequence, malformed sequences
/// would be more than one in 100.
TUtf8Verdict ScanUtf8ToDecide(std::string_view bytes, const TUtf8Scan& before, std::size_t after);

/// The malformed UTF-8 sequences of `bytes`, located as TMalformedUtf8 says.
TMalformedUtf8 FindMalformedUtf8(std::string_view bytes);

/// The line end of a text: that of its first line end, CR LF when the first
/// LF follows a CR, else LF; CR LF for a text with no LF. The first line end
/// decides so that a text read as a stream, which cannot look ahead, is read
/// as the same text whole.
TLineEnd DetectLineEnd(std::string_view bytes);

/// The same for a text of UTF-16 units.
TLineEnd DetectLineEnd(std::u16string_view text);

/// Decides encoding and line end as loading does, and splits into lines.
/// Only the document's line end separates lines; any other CR or LF is an
/// ordinary character of its line. A byte-order mark is taken off the first
/// line and remembered in `Bom`. In UTF-8 each byte of a malformed sequence
/// becomes its stand-in (Utf8StandIn), which saving writes back as that byte.
TDocument DecodeDocument(std::string_view bytes);

/// Splits as DecodeDocument does, reading the bytes in `encoding`; nothing
/// when `encoding` is UTF-8 and the bytes are not well-formed UTF-8, or
/// UTF-16 and their number is odd. UTF-16 takes off its own mark when the
/// text starts with it.
std::optional<TDocument> DecodeDocumentAs(std::string_view bytes, TEncoding encoding);

/// The document's bytes: every line followed by its line end (saving always
/// ends the last line), after the byte-order mark (MarkBytes). No «#xx»
/// decoding here.
/// Returns nothing on success, or the 0-based index of the first line holding
/// a character the encoding cannot store; `out` then holds the lines before it.
std::optional<std::size_t> EncodeDocument(const TDocument& doc, std::string& out);

/// As EncodeDocument, but a last line that had no line end (`lastLineEnded`
/// false) gets none: the bytes of a document as it was read.
std::optional<std::size_t> EncodeDocumentExactly(const TDocument& doc, std::string& out);

/// Appends `text` in `encoding` to `out`; false, with `out` holding what came
/// before it, at the first character Windows-1253 cannot store. UTF-16 takes
/// every unit as it is.
bool AppendEncoded(std::u16string_view text, TEncoding encoding, std::string& out);

}  // namespace zelt
