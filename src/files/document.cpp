#include "files/document.h"

#include <cstdint>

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

// Decodes text already known to be well-formed UTF-8 into a string of exactly
// the right size; whole files pass through here, so it skips the checks.
void AppendDecodedValidUtf8(std::string_view bytes, std::u16string& out) {
  std::size_t units = 0;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    units += (b & 0xC0) != 0x80;  // one unit per sequence
    units += b >= 0xF0;           // and a second for a surrogate pair
  }
  const std::size_t start = out.size();
  out.resize(start + units);
  char16_t* dst = out.data() + start;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    const unsigned b0 = *p;
    if (b0 < 0x80) {
      *dst++ = static_cast<char16_t>(b0);
      ++p;
    } else if (b0 < 0xE0) {
      *dst++ = static_cast<char16_t>((b0 & 0x1F) << 6 | (p[1] & 0x3F));
      p += 2;
    } else if (b0 < 0xF0) {
      *dst++ = static_cast<char16_t>((b0 & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
      p += 3;
    } else {
      const unsigned long cp =
          ((b0 & 0x07UL) << 18 | (p[1] & 0x3FUL) << 12 | (p[2] & 0x3FUL) << 6 | (p[3] & 0x3FUL)) -
          0x10000;
      *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      p += 4;
    }
  }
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

TDocument DecodeDocument(std::string_view bytes) {
  TDocument doc;
  doc.encoding = DetectEncoding(bytes);
  if (doc.encoding == TEncoding::Utf8 && bytes.starts_with(kBom)) {
    doc.bom = true;
    bytes.remove_prefix(kBom.size());
  }
  doc.lineEnd = DetectLineEnd(bytes);
  const std::string_view sep = LineEndBytes(doc.lineEnd);
  doc.lastLineEnded = bytes.empty() || bytes.ends_with(sep);

  // The number of lines is the number of separators, plus one for an unended last line.
  doc.lines.reserve(CountOccurrences(bytes, sep) + (doc.lastLineEnded ? 0 : 1));
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find(sep, start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view piece = bytes.substr(start, end - start);
    std::u16string& line = doc.lines.emplace_back();
    if (doc.encoding == TEncoding::Utf8)
      AppendDecodedValidUtf8(piece, line);
    else
      AppendDecodedCp1253(piece, line);
    start = end + sep.size();
  }
  return doc;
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
