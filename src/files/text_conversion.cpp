#include "files/text_conversion.h"

#include <array>
#include <cstdint>

#include "engine/cp1253.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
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

// Calls `f(line, ended)` for each line of `body` split at `sep`, as a
// document's lines are split.
template <typename F>
bool ForEachLine(std::string_view body, std::string_view sep, F f) {
  std::size_t start = 0;
  for (std::size_t i = 0; start < body.size(); ++i) {
    const std::size_t end = body.find(sep, start);
    const bool ended = end != std::string_view::npos;
    if (!f(i, body.substr(start, (ended ? end : body.size()) - start), ended)) return false;
    start = ended ? end + sep.size() : body.size();
  }
  return true;
}

// The passes of modes 1 and 2 on the bytes of one Windows-1253 line, written
// to `dst`, which may be `in` itself.
void ConvertBytesLine(std::string_view in, const TByteTable& table, bool html, bool finalSigma,
                      char* out) {
  auto* dst = reinterpret_cast<std::uint8_t*>(out);
  const auto* src = reinterpret_cast<const std::uint8_t*>(in.data());
  bool inside = false;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::uint8_t b = src[i];
    if (html) {
      inside = inside || b == '<';
      dst[i] = inside ? b : table[b];
      inside = inside && b != '>';
    } else {
      dst[i] = table[b];
    }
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

// Modes 1 and 2 map Windows-1253 bytes to bytes of the same length: the
// table of `mode` as bytes, when the run can take this way.
std::optional<TByteTable> ByteTableFor(int mode, const TConversionContext& ctx, bool decodeCodes) {
  if (decodeCodes || (mode != cmDefaultToGreeklish && mode != cmDefaultToGreek)) return {};
  return ByteTableOf(mode == cmDefaultToGreeklish ? ctx.tables.DefaultToGreeklish
                                                  : ctx.tables.DefaultToGreek);
}

// Converts Windows-1253 `body` by `table` into `dst` (which may be `body`).
void ConvertBytes(std::string_view body, const TByteTable& table, int mode, bool html, char* dst) {
  const bool finalSigma = mode == cmDefaultToGreek;
  if (!html && !finalSigma) {
    // Nothing depends on where lines end, and line ends map to themselves.
    ConvertBytesLine(body, table, false, false, dst);
    return;
  }
  const std::string_view sep = DetectLineEnd(body) == TLineEnd::CrLf ? "\r\n" : "\n";
  ForEachLine(body, sep, [&](std::size_t, std::string_view line, bool ended) {
    ConvertBytesLine(line, table, html, finalSigma, dst + (line.data() - body.data()));
    if (ended) std::copy(sep.begin(), sep.end(), dst + (line.data() - body.data()) + line.size());
    return true;
  });
}

// Whether the start of `text` is UTF-8: a Windows-1253 text almost always
// shows that it is not within its first block, which spares the attempt to
// decode it as UTF-8 (costly on a long line).
bool MayBeUtf8(std::string_view text) {
  constexpr std::size_t kBlock = 1 << 16;
  if (text.size() <= kBlock) return IsValidUtf8(text);
  std::size_t n = kBlock;
  while (n > kBlock - 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return IsValidUtf8(text.substr(0, n));
}

TTextConversionResult Convert(std::string_view bytes, TEncoding encoding, int mode,
                              const TConversionContext& ctx, bool decodeCodes, std::string& out) {
  TTextConversionResult result;
  result.encoding = encoding;
  const std::string_view sep = DetectLineEnd(bytes) == TLineEnd::CrLf ? "\r\n" : "\n";
  std::string_view body = bytes;
  if (encoding == TEncoding::Utf8 && body.starts_with(kBom)) {
    out += kBom;
    body.remove_prefix(kBom.size());
  }
  out.reserve(out.size() + body.size() + body.size() / 8);

  if (encoding == TEncoding::Windows1253) {
    if (const auto table = ByteTableFor(mode, ctx, decodeCodes)) {
      const std::size_t start = out.size();
      out.resize(start + body.size());
      ConvertBytes(body, *table, mode, ctx.preserveHtml, out.data() + start);
      return result;
    }
  }

  std::u16string line;
  TReplaceScratch scratch;
  ForEachLine(body, sep, [&](std::size_t i, std::string_view piece, bool ended) {
    line.clear();
    if (encoding == TEncoding::Utf8) {
      if (!AppendDecodedUtf8(piece, line)) {
        result.status = TTextConversionStatus::InvalidUtf8;
        return false;
      }
    } else {
      AppendDecodedCp1253(piece, line);
    }
    if (!line.empty()) ConvertLine(line, mode, ctx, scratch);
    if (decodeCodes) line = DecodeHexCodes(line, encoding, ctx.preserveHtml);
    if (!AppendEncoded(line, encoding, out)) {
      result.status = TTextConversionStatus::Unencodable;
      result.line = i;
      return false;
    }
    if (ended) out += sep;
    return true;
  });
  return result;
}

}  // namespace

TTextConversionResult ConvertTextBytes(std::string_view bytes, int mode,
                                       const TConversionContext& ctx,
                                       const TTextConversionOptions& options, std::string& out) {
  const std::size_t start = out.size();
  TTextConversionResult result = Convert(bytes, options.encoding.value_or(TEncoding::Utf8), mode,
                                         ctx, options.decodeCodes, out);
  if (result.status == TTextConversionStatus::InvalidUtf8 && !options.encoding) {
    // Not UTF-8 after all: the text is Windows-1253, as loading decides.
    out.resize(start);
    result = Convert(bytes, TEncoding::Windows1253, mode, ctx, options.decodeCodes, out);
  }
  return result;
}

TTextConversionResult ConvertTextInPlace(std::string& text, int mode, const TConversionContext& ctx,
                                         const TTextConversionOptions& options) {
  std::string out;
  TTextConversionResult result;
  if (options.encoding != TEncoding::Windows1253 && (options.encoding || MayBeUtf8(text))) {
    result = Convert(text, TEncoding::Utf8, mode, ctx, options.decodeCodes, out);
    if (result.status != TTextConversionStatus::InvalidUtf8 || options.encoding) {
      if (result.status == TTextConversionStatus::Ok) text.swap(out);
      return result;
    }
    out.clear();  // not UTF-8 after all: Windows-1253, as loading decides
  }
  // Windows-1253 text keeps its length in modes 1 and 2, so it is converted
  // where it lies: no second buffer as large as the text.
  if (const auto table = ByteTableFor(mode, ctx, options.decodeCodes)) {
    ConvertBytes(text, *table, mode, ctx.preserveHtml, text.data());
    result = {};
    result.encoding = TEncoding::Windows1253;
    return result;
  }
  result = Convert(text, TEncoding::Windows1253, mode, ctx, options.decodeCodes, out);
  if (result.status == TTextConversionStatus::Ok) text.swap(out);
  return result;
}

}  // namespace zelt
