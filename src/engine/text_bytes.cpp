// The whole-text side of the converter: bytes in, bytes out, a line at a
// time, with Windows-1253 text under the built-in tables mapped byte by byte.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/converter.h"
#include "engine/cp1253.h"
#include "engine/hex_codes.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

using TByteTable = std::array<std::uint8_t, 256>;

// `table` on Windows-1253 bytes, when it maps every code into the code page.
std::optional<TByteTable> ByteTableOf(const TCharTable& table) {
  TByteTable bytes{};
  for (int b = 0; b < 256; ++b) {
    const auto code = UnicodeToCp1253(table[static_cast<std::uint8_t>(b)]);
    if (!code) return std::nullopt;
    bytes[b] = *code;
  }
  return bytes;
}

// The built-in tables' passes on the bytes of one Windows-1253 line, written
// to `out`, which may be `in` itself.
void ConvertBytesLine(std::string_view in, const TByteTable& table, bool html, bool finalSigma,
                      char* out) {
  auto* dst = reinterpret_cast<std::uint8_t*>(out);
  const auto* src = reinterpret_cast<const std::uint8_t*>(in.data());
  TTagState tag;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::uint8_t b = src[i];
    dst[i] = html && tag.Step(b) ? b : table[b];
  }
  if (!finalSigma || in.empty()) return;
  const std::uint8_t sigma = *UnicodeToCp1253(u'σ');
  const std::uint8_t final = *UnicodeToCp1253(u'ς');
  for (std::size_t i = 0; i + 1 < in.size(); ++i) {
    const std::uint8_t next = dst[i + 1];
    if (dst[i] == sigma && next < 128 && SigmaDelimiters.find(next) != std::u16string_view::npos)
      dst[i] = final;
  }
  if (dst[in.size() - 1] == sigma) dst[in.size() - 1] = final;
}

// Converts Windows-1253 `body` by `table` into `dst` (which may be `body`).
void ConvertBytes(std::string_view body, const TByteTable& table, bool finalSigma, bool html,
                  char* dst) {
  if (!html && !finalSigma) {
    // Nothing depends on where lines end, and line ends map to themselves.
    ConvertBytesLine(body, table, false, false, dst);
    return;
  }
  const std::string_view sep = LineEndBytes(DetectLineEnd(body));
  ForEachLine(body, sep, [&](std::size_t, std::string_view line, bool ended) {
    ConvertBytesLine(line, table, html, finalSigma, dst + (line.data() - body.data()));
    if (ended) std::copy(sep.begin(), sep.end(), dst + (line.data() - body.data()) + line.size());
    return true;
  });
}

// The byte table of `converter`, when Windows-1253 text can take the
// byte-by-byte way: the built-in tables keep a text's length, and no «#xx»
// decoding follows.
std::optional<TByteTable> ByteTableFor(const TConverter& converter, bool decodeCodes) {
  if (decodeCodes || converter.UsesScheme()) return std::nullopt;
  return ByteTableOf(converter.Table());
}

// The encoding a text is read in (DecideEncoding unless `options` name one),
// with the malformed sequences that reading as UTF-8 keeps.
TEncodingDecision EncodingOf(std::string_view bytes, const TTextOptions& options) {
  if (options.Encoding) return {*options.Encoding, {}};
  return DecideEncoding(bytes);
}

}  // namespace

TTextResult TConverter::ConvertTextAs(std::string_view bytes, TEncoding encoding, bool decodeCodes,
                                      bool keepMalformed, std::string& out) {
  if (encoding == TEncoding::Utf16Le || encoding == TEncoding::Utf16Be)
    return ConvertUtf16Text(bytes, encoding, decodeCodes, out);
  TTextResult result;
  result.Encoding = encoding;
  const std::string_view sep = LineEndBytes(DetectLineEnd(bytes));
  std::string_view body = bytes;
  if (encoding == TEncoding::Utf8 && body.starts_with(kUtf8Bom)) {
    out += kUtf8Bom;
    body.remove_prefix(kUtf8Bom.size());
  }
  out.reserve(out.size() + body.size() + body.size() / 8);

  if (encoding == TEncoding::Windows1253) {
    if (const auto table = ByteTableFor(*this, decodeCodes)) {
      const std::size_t start = out.size();
      out.resize(start + body.size());
      ConvertBytes(body, *table, direction_ == TDirection::ToGreek, preserveHtml_,
                   out.data() + start);
      return result;
    }
  }

  std::u16string line;
  ForEachLine(body, sep, [&](std::size_t i, std::string_view piece, bool ended) {
    line.clear();
    if (encoding == TEncoding::Utf8 && keepMalformed) {
      AppendDecodedUtf8Lossless(piece, line);
    } else if (encoding == TEncoding::Utf8) {
      if (!AppendDecodedUtf8(piece, line)) {
        result.Status = TTextStatus::InvalidUtf8;
        return false;
      }
    } else {
      AppendDecodedCp1253(piece, line);
    }
    ConvertLine(line);
    if (decodeCodes) line = DecodeHexCodes(line, encoding, preserveHtml_);
    if (!AppendEncoded(line, encoding, out)) {
      result.Status = TTextStatus::Unencodable;
      result.Line = i;
      return false;
    }
    if (ended) out += sep;
    return true;
  });
  return result;
}

TTextResult TConverter::ConvertText(std::string_view bytes, const TTextOptions& options,
                                    std::string& out) {
  const TEncodingDecision decided = EncodingOf(bytes, options);
  TTextResult result =
      ConvertTextAs(bytes, decided.Encoding, options.DecodeCodes, decided.Malformed.Count > 0, out);
  result.Malformed =
      result.Status == TTextStatus::InvalidUtf8 ? FindMalformedUtf8(bytes) : decided.Malformed;
  return result;
}

TTextResult TConverter::ConvertTextInPlace(std::string& text, const TTextOptions& options) {
  const TEncodingDecision decided = EncodingOf(text, options);
  // Windows-1253 text keeps its length under the built-in tables, so it is
  // converted where it lies: no second buffer as large as the text.
  if (decided.Encoding == TEncoding::Windows1253) {
    if (const auto table = ByteTableFor(*this, options.DecodeCodes)) {
      ConvertBytes(text, *table, direction_ == TDirection::ToGreek, preserveHtml_, text.data());
      TTextResult result;
      result.Encoding = TEncoding::Windows1253;
      return result;
    }
  }
  std::string out;
  TTextResult result =
      ConvertTextAs(text, decided.Encoding, options.DecodeCodes, decided.Malformed.Count > 0, out);
  result.Malformed =
      result.Status == TTextStatus::InvalidUtf8 ? FindMalformedUtf8(text) : decided.Malformed;
  if (result.Status == TTextStatus::Ok) text.swap(out);
  return result;
}

}  // namespace zelt
