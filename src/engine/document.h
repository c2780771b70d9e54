#pragma once
// A text as the editor holds it: lines, encoding, line end and byte-order
// mark, and the rules that turn bytes into such a document and back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

enum class TEncoding { Windows1253, Utf8 };
enum class TLineEnd { CrLf, Lf };

/// How a text's characters and lines are written as bytes.
struct TTextFormat {
  TEncoding Encoding = TEncoding::Utf8;
  TLineEnd LineEnd = TLineEnd::CrLf;
  bool Bom = false;  ///< a UTF-8 byte-order mark to write back

  friend bool operator==(const TTextFormat&, const TTextFormat&) = default;
};

/// A text file as lines: the editor's document.
struct TDocument {
  std::vector<std::u16string> Lines;  ///< without line ends; no empty line after the last line end
  TTextFormat Format;
  bool LastLineEnded = true;  ///< whether the text ended in a line end (or was empty)
};

/// The bytes of `lineEnd`.
std::string_view LineEndBytes(TLineEnd lineEnd);

/// The encoding a file's bytes are read in: UTF-8 when they are well-formed
/// UTF-8 (pure ASCII included), Windows-1253 otherwise.
TEncoding DetectEncoding(std::string_view bytes);

/// The line end of a text: CR LF when it holds a CR LF pair, else LF when it
/// holds an LF, else CR LF.
TLineEnd DetectLineEnd(std::string_view bytes);

/// Decides encoding and line end as loading does, and splits into lines.
/// Only the document's line end separates lines; any other CR or LF is an
/// ordinary character of its line. A UTF-8 byte-order mark is taken off the
/// first line and remembered in `bom`.
TDocument DecodeDocument(std::string_view bytes);

/// Splits as DecodeDocument does, reading the bytes in `encoding`; nothing
/// when `encoding` is UTF-8 and the bytes are not well-formed UTF-8.
std::optional<TDocument> DecodeDocumentAs(std::string_view bytes, TEncoding encoding);

/// The document's bytes: every line followed by its line end (saving always
/// ends the last line), after the byte-order mark when `bom` is set in a UTF-8
/// document. No «#xx» decoding here.
/// Returns nothing on success, or the 0-based index of the first line holding
/// a character the encoding cannot store; `out` then holds the lines before it.
std::optional<std::size_t> EncodeDocument(const TDocument& doc, std::string& out);

/// As EncodeDocument, but a last line that had no line end (`lastLineEnded`
/// false) gets none: the bytes of a document as it was read.
std::optional<std::size_t> EncodeDocumentExactly(const TDocument& doc, std::string& out);

/// Appends `text` in `encoding` to `out`; false, with `out` holding what came
/// before it, at the first character Windows-1253 cannot store.
bool AppendEncoded(std::u16string_view text, TEncoding encoding, std::string& out);

}  // namespace zelt
