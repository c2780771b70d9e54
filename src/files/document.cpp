#include "files/document.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "alTools.h"
#include "engine/convert.h"
#include "engine/cp1253.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view LineEndBytes(TLineEnd lineEnd) {
  return lineEnd == TLineEnd::CrLf ? "\r\n" : "\n";
}

// Splits `bytes` at `sep` into `doc.lines`, each decoded by `decode`; false
// as soon as `decode` fails.
template <typename Decode>
bool SplitLines(std::string_view bytes, std::string_view sep, TDocument& doc, Decode decode) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find(sep, start);
    if (end == std::string_view::npos) end = bytes.size();
    if (!decode(bytes.substr(start, end - start), doc.lines.emplace_back())) return false;
    start = end + sep.size();
  }
  return true;
}

std::size_t CountOccurrences(std::string_view text, std::string_view sep) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(sep); pos != std::string_view::npos;
       pos = text.find(sep, pos + sep.size()))
    ++n;
  return n;
}

}  // namespace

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
  doc.lineEnd = DetectLineEnd(bytes);
  doc.encoding = encoding;
  const std::string_view sep = LineEndBytes(doc.lineEnd);
  std::string_view body = bytes;
  if (encoding == TEncoding::Utf8 && body.starts_with(kBom)) body.remove_prefix(kBom.size());
  doc.bom = body.size() != bytes.size();
  doc.lastLineEnded = body.empty() || body.ends_with(sep);
  // The number of lines is the number of line ends, plus one for an unended last line.
  doc.lines.reserve(CountOccurrences(body, sep) + (doc.lastLineEnded ? 0 : 1));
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
  const std::string_view sep = LineEndBytes(doc.lineEnd);
  std::size_t size = doc.encoding == TEncoding::Utf8 && doc.bom ? kBom.size() : 0;
  for (const auto& line : doc.lines) size += line.size() + sep.size();
  out.reserve(size);  // exact for Windows-1253 and ASCII, a good start for UTF-8
  if (doc.encoding == TEncoding::Utf8 && doc.bom) out += kBom;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    if (!AppendEncoded(doc.lines[i], doc.encoding, out)) return i;
    out += sep;
  }
  return std::nullopt;
}

std::optional<std::size_t> EncodeDocumentExactly(const TDocument& doc, std::string& out) {
  const auto bad = EncodeDocument(doc, out);
  const std::size_t lineEnd = LineEndBytes(doc.lineEnd).size();
  if (!bad && !doc.lastLineEnded && !doc.lines.empty() && out.size() >= lineEnd)
    out.erase(out.end() - static_cast<std::ptrdiff_t>(lineEnd), out.end());
  return bad;
}

std::u16string DecodeHexCodes(std::u16string_view line, TEncoding encoding, bool preserveHtml) {
  std::u16string out;
  std::size_t hash = line.find(u'#');
  if (hash == std::u16string_view::npos) return std::u16string(line);
  const std::vector<bool> inTag = preserveHtml ? TagMask(line) : std::vector<bool>();
  out.reserve(line.size());
  std::size_t copied = 0;  // line[copied, hash) is still to be copied
  for (; hash != std::u16string_view::npos; hash = line.find(u'#', hash + 1)) {
    if (preserveHtml && (inTag[hash] || (hash > 0 && line[hash - 1] == u'&'))) continue;
    if (hash + 2 >= line.size() || HexDigitValue(line[hash + 1]) < 0 ||
        HexDigitValue(line[hash + 2]) < 0)
      continue;
    const auto code = static_cast<std::uint8_t>(HexStrToInt(line.substr(hash + 1, 2)));
    if (encoding == TEncoding::Utf8 && IsUndefinedCp1253(code)) continue;
    out.append(line, copied, hash - copied);
    out.push_back(Cp1253ToUnicode(code));
    copied = hash + 3;
    hash += 2;  // the digits belong to this code, so the search goes on after them
  }
  out.append(line, copied);
  return out;
}

}  // namespace zelt
