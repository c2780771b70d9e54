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

// Appends the decoding of strict UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF) to `out`; false at the first malformed sequence,
// leaving `out` unusable. Validates and decodes in one pass, since whole files
// go through here, and sizes the line exactly.
bool AppendStrictUtf8(std::string_view bytes, std::u16string& out) {
  std::size_t units = 0;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    units += (b & 0xC0) != 0x80;  // one unit per sequence
    units += b >= 0xF0;           // and a second for a surrogate pair
  }
  // Each well-formed sequence writes exactly the units counted for it, so
  // malformed text is found before it could write past the end.
  const std::size_t start = out.size();
  out.resize(start + units);
  char16_t* dst = out.data() + start;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  const auto cont = [&p](int k) { return (p[k] & 0xC0) == 0x80; };
  while (p < end) {
    while (end - p >= 8) {  // runs of ASCII, eight bytes at a time
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ULL) break;
      for (int k = 0; k < 8; ++k) dst[k] = p[k];
      p += 8;
      dst += 8;
    }
    if (p == end) break;
    const unsigned b0 = *p;
    const std::ptrdiff_t left = end - p;
    if (b0 < 0x80) {
      *dst++ = static_cast<char16_t>(b0);
      p += 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      if (left < 2 || !cont(1)) return false;
      *dst++ = static_cast<char16_t>((b0 & 0x1F) << 6 | (p[1] & 0x3F));
      p += 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      if (left < 3 || !cont(1) || !cont(2)) return false;
      if ((b0 == 0xE0 && p[1] < 0xA0) || (b0 == 0xED && p[1] > 0x9F)) return false;
      *dst++ = static_cast<char16_t>((b0 & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
      p += 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return false;
      if ((b0 == 0xF0 && p[1] < 0x90) || (b0 == 0xF4 && p[1] > 0x8F)) return false;
      const unsigned long cp =
          ((b0 & 0x07UL) << 18 | (p[1] & 0x3FUL) << 12 | (p[2] & 0x3FUL) << 6 | (p[3] & 0x3FUL)) -
          0x10000;
      *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      p += 4;
    } else {
      return false;
    }
  }
  return true;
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
    if (!SplitLines(body, sep, doc, AppendStrictUtf8)) return std::nullopt;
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
  if (!bad && !doc.lastLineEnded && !doc.lines.empty())
    out.resize(out.size() - LineEndBytes(doc.lineEnd).size());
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
