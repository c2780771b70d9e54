#include "engine/document.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/cp1253.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

// Splits `bytes` at `sep` into `doc.Lines`, each decoded by `decode`; false
// as soon as `decode` fails.
template <typename Decode>
bool SplitLines(std::string_view bytes, std::string_view sep, TDocument& doc, Decode decode) {
  return ForEachLine(bytes, sep, [&](std::size_t, std::string_view piece, bool) {
    return decode(piece, doc.Lines.emplace_back());
  });
}

std::size_t CountOccurrences(std::string_view text, std::string_view sep) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(sep); pos != std::string_view::npos;
       pos = text.find(sep, pos + sep.size()))
    ++n;
  return n;
}

}  // namespace

std::string_view LineEndBytes(TLineEnd lineEnd) {
  return lineEnd == TLineEnd::CrLf ? "\r\n" : "\n";
}

TEncoding DetectEncoding(std::string_view bytes) {
  return IsValidUtf8(bytes) ? TEncoding::Utf8 : TEncoding::Windows1253;
}

TLineEnd DetectLineEnd(std::string_view bytes) {
  if (bytes.find("\r\n") != std::string_view::npos) return TLineEnd::CrLf;
  if (bytes.find('\n') != std::string_view::npos) return TLineEnd::Lf;
  return TLineEnd::CrLf;
}

std::optional<TDocument> DecodeDocumentAs(std::string_view bytes, TEncoding encoding) {
  TDocument doc;
  // Line ends are ASCII, so the line end is the same in either encoding, and
  // the text is well-formed UTF-8 exactly when every line is.
  doc.Format.LineEnd = DetectLineEnd(bytes);
  doc.Format.Encoding = encoding;
  const std::string_view sep = LineEndBytes(doc.Format.LineEnd);
  std::string_view body = bytes;
  if (encoding == TEncoding::Utf8 && body.starts_with(kUtf8Bom))
    body.remove_prefix(kUtf8Bom.size());
  doc.Format.Bom = body.size() != bytes.size();
  doc.LastLineEnded = body.empty() || body.ends_with(sep);
  // The number of lines is the number of line ends, plus one for an unended last line.
  doc.Lines.reserve(CountOccurrences(body, sep) + (doc.LastLineEnded ? 0 : 1));
  if (encoding == TEncoding::Utf8) {
    if (!SplitLines(body, sep, doc, AppendDecodedUtf8)) return std::nullopt;
  } else {
    SplitLines(body, sep, doc, [](std::string_view piece, std::u16string& line) {
      AppendDecodedCp1253(piece, line);
      return true;
    });
  }
  return doc;
}

TDocument DecodeDocument(std::string_view bytes) {
  if (auto doc = DecodeDocumentAs(bytes, TEncoding::Utf8)) return std::move(*doc);
  return *DecodeDocumentAs(bytes, TEncoding::Windows1253);
}

bool AppendEncoded(std::u16string_view text, TEncoding encoding, std::string& out) {
  if (encoding == TEncoding::Utf8) {
    AppendEncodedUtf8(text, out);
    return true;
  }
  return !AppendEncodedCp1253(text, out).has_value();
}

std::optional<std::size_t> EncodeDocument(const TDocument& doc, std::string& out) {
  out.clear();
  const std::string_view sep = LineEndBytes(doc.Format.LineEnd);
  std::size_t size = doc.Format.Encoding == TEncoding::Utf8 && doc.Format.Bom ? kUtf8Bom.size() : 0;
  for (const auto& line : doc.Lines) size += line.size() + sep.size();
  out.reserve(size);  // exact for Windows-1253 and ASCII, a good start for UTF-8
  if (doc.Format.Encoding == TEncoding::Utf8 && doc.Format.Bom) out += kUtf8Bom;
  for (std::size_t i = 0; i < doc.Lines.size(); ++i) {
    if (!AppendEncoded(doc.Lines[i], doc.Format.Encoding, out)) return i;
    out += sep;
  }
  return std::nullopt;
}

std::optional<std::size_t> EncodeDocumentExactly(const TDocument& doc, std::string& out) {
  const auto bad = EncodeDocument(doc, out);
  const std::size_t lineEnd = LineEndBytes(doc.Format.LineEnd).size();
  if (!bad && !doc.LastLineEnded && !doc.Lines.empty() && out.size() >= lineEnd)
    out.erase(out.end() - static_cast<std::ptrdiff_t>(lineEnd), out.end());
  return bad;
}

}  // namespace zelt
