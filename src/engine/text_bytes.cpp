// The whole-text side of the converter: bytes in, bytes out, a line at a
// time. A conversion by the table alone maps Windows-1253 text byte by byte
// and UTF-8 text sequence by sequence; everything else decodes each line.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/byte_passes.h"
#include "engine/converter.h"
#include "engine/cp1253.h"
#include "engine/hex_codes.h"
#include "engine/passes.h"
#include "engine/sigma_bytes.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"
#include "engine/utf8_map.h"

namespace zelt {
namespace {

// Maps `size` bytes at `src` through `table` into `dst` (which may be `src`).
void MapBytes(const char* src, std::size_t size, const TByteTable& table, char* dst) {
  for (std::size_t i = 0; i < size; ++i)
    dst[i] = static_cast<char>(table[static_cast<std::uint8_t>(src[i])]);
}

// The built-in tables' passes on the bytes of one Windows-1253 line, tags
// left as they are, written to `out`, which may be `in` itself.
void ConvertBytesLineKeepingTags(std::string_view in, const TByteTable& table, bool finalSigma,
                                 char* out) {
  TTagState tag;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(in[i]);
    out[i] = static_cast<char>(tag.Step(b) ? b : table[b]);
  }
  if (finalSigma) FinalSigmaBytes(out, in.size(), {}, kCp1253Sigma);
}

// Converts Windows-1253 `body`, whose lines end in `sep`, by `table` into
// `dst` (which may be `body`).
void ConvertBytes(std::string_view body, std::string_view sep, const TByteTable& table,
                  bool finalSigma, bool html, char* dst) {
  if (!html) {
    // Nothing but final sigma depends on where lines end, and line ends map
    // to themselves.
    MapBytes(body.data(), body.size(), table, dst);
    if (finalSigma) FinalSigmaBytes(dst, body.size(), sep, kCp1253Sigma);
    return;
  }
  ForEachLine(body, sep, [&](std::size_t, std::string_view line, bool ended) {
    ConvertBytesLineKeepingTags(line, table, finalSigma, dst + (line.data() - body.data()));
    if (ended) std::copy(sep.begin(), sep.end(), dst + (line.data() - body.data()) + line.size());
    return true;
  });
}

// A piece of the result handed to a sink at a time.
constexpr std::size_t kPiece = 1 << 20;

// The least room the byte passes take at a time in a result.
constexpr std::size_t kRoom = 1 << 16;

// Where a whole-text conversion writes: `out`, handed to `sink` (if any) in
// pieces of about kPiece bytes.
struct TTextOut {
  std::string& out;
  const TTextSink* sink;
  /// Hands `out` on when it holds a piece (or anything, with `all`); false
  /// when the sink refuses it.
  bool Flush(bool all = false) {
    if (sink == nullptr || out.empty() || (!all && out.size() < kPiece)) return true;
    if (!(*sink)(out)) return false;
    out.clear();
    return true;
  }
};

// Where a piece of `rest` of about `n` bytes ends when it must end after a
// line end `sep`: a line's last σ needs what follows it, and tags close on
// their line.
std::size_t AfterLineEnd(std::string_view rest, std::size_t n, std::string_view sep) {
  const std::size_t end = rest.find(sep, n);
  return end == std::string_view::npos ? rest.size() : end + sep.size();
}

// Calls `f` on pieces of `body` of about kPiece bytes, each ending where
// `cut(rest, kPiece)` says; stops early, returning false, when `f` does.
template <typename Cut, typename F>
bool ForEachPiece(std::string_view body, Cut cut, F f) {
  while (!body.empty()) {
    const std::size_t n = body.size() <= kPiece ? body.size() : cut(body, kPiece);
    if (!f(body.substr(0, n))) return false;
    body.remove_prefix(n);
  }
  return true;
}

// Converts Windows-1253 `body` by `table`, appending to `to`; false when the
// sink refuses a piece.
bool AppendBytes(std::string_view body, std::string_view sep, const TByteTable& table,
                 bool finalSigma, bool html, TTextOut& to) {
  const auto append = [&](std::string_view piece) {
    const std::size_t start = to.out.size();
    to.out.resize(start + piece.size());
    ConvertBytes(piece, sep, table, finalSigma, html, to.out.data() + start);
    return to.Flush();
  };
  if (to.sink == nullptr) return append(body);
  // Pieces end after a line end, unless nothing depends on lines.
  return ForEachPiece(
      body,
      [&](std::string_view rest, std::size_t n) {
        return !html && !finalSigma ? n : AfterLineEnd(rest, n, sep);
      },
      append);
}

// Converts UTF-8 `body` through `map`, appending to `to`; false for malformed
// UTF-8 or a refusing sink (`malformed` tells which).
bool AppendUtf8(std::string_view body, std::string_view sep, TUtf8Map& map, bool finalSigma,
                bool html, TTextOut& to, bool& malformed) {
  if (html) {
    return ForEachLine(body, sep, [&](std::size_t, std::string_view line, bool ended) {
      const std::size_t start = to.out.size();
      malformed = !map.Append(line, true, to.out);
      if (malformed) return false;
      if (finalSigma) FinalSigmaBytes(to.out.data() + start, to.out.size() - start, {}, kUtf8Sigma);
      if (ended) to.out += sep;
      return to.Flush();
    });
  }
  // Only final sigma depends on lines, and it is decided on the output of a
  // piece that ends after a line end; other pieces start at a sequence's
  // first byte.
  const auto cut = [&](std::string_view rest, std::size_t n) {
    if (finalSigma) return AfterLineEnd(rest, n, sep);
    for (int k = 0; k < 3 && IsUtf8Continuation(static_cast<unsigned char>(rest[n])); ++k) --n;
    return n;
  };
  return ForEachPiece(body, cut, [&](std::string_view piece) {
    const std::size_t start = to.out.size();
    malformed = !map.Append(piece, false, to.out);
    if (malformed) return false;
    if (finalSigma) FinalSigmaBytes(to.out.data() + start, to.out.size() - start, sep, kUtf8Sigma);
    return to.Flush();
  });
}

// The line ends `sep` in `text`.
std::size_t CountLines(std::string_view text, std::string_view sep) {
  std::size_t n = 0;
  for (std::size_t at = text.find(sep); at != std::string_view::npos;
       at = text.find(sep, at + sep.size()))
    ++n;
  return n;
}

// The byte table of `converter`, when Windows-1253 text can take the
// byte-by-byte way: the table alone keeps a text's length when it maps every
// code into the code page, and no «#xx» decoding follows.
std::optional<TByteTable> ByteTableFor(const TConverter& converter, bool decodeCodes) {
  if (decodeCodes || !converter.TableOnly()) return std::nullopt;
  return ByteTableOf(converter.Table());
}

// The encoding a text is read in (DecideEncoding unless `options` name one),
// with the malformed sequences that reading as UTF-8 keeps.
TEncodingDecision EncodingOf(std::string_view bytes, const TTextOptions& options) {
  if (options.Encoding) return {*options.Encoding, {}};
  return DecideEncoding(bytes);
}

// Whether all of `text` is well-formed UTF-8, runs of ASCII checked sixteen
// bytes at a time.
bool IsUtf8(std::string_view text) {
  constexpr std::size_t kSpan = 4096;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i + 16 <= text.size() && !HasNonAscii(text.data() + i)) i += 16;
    std::size_t n = std::min(kSpan, text.size() - i);
    for (int k = 0; k < 3 && i + n < text.size() &&
                    IsUtf8Continuation(static_cast<unsigned char>(text[i + n]));
         ++k)
      --n;
    if (!IsValidUtf8(text.substr(i, n))) return false;
    i += n;
  }
  return true;
}

// Decodes `piece`, line `number` of a text read as `format` says, lets
// `change` change it, decodes «#xx» when asked (tags kept with
// `preserveHtml`) and appends it encoded to `dest`, with `sep` when `ended`;
// false, with the cause in `result`, when that fails. `line` is working space.
template <typename F>
bool ChangeLine(std::string_view piece, bool ended, const TBlockFormat& format, bool preserveHtml,
                std::size_t number, std::u16string& line, std::string& dest, TTextResult& result,
                F change) {
  const TEncoding encoding = format.Encoding;
  line.clear();
  if (encoding == TEncoding::Utf8 && format.KeepMalformed) {
    AppendDecodedUtf8Lossless(piece, line);
  } else if (encoding == TEncoding::Utf8) {
    if (!AppendDecodedUtf8(piece, line)) {
      result.Status = TTextStatus::InvalidUtf8;
      return false;
    }
  } else {
    AppendDecodedCp1253(piece, line);
  }
  change(line);
  if (format.DecodeCodes) line = DecodeHexCodes(line, encoding, preserveHtml);
  if (const std::size_t before = dest.size(); !AppendEncoded(line, encoding, dest)) {
    dest.resize(before);  // the result ends with the last whole line, for a stream to hand on
    result.Status = TTextStatus::Unencodable;
    result.Line = number;
    return false;
  }
  if (ended) dest += LineEndBytes(format.LineEnd);
  return true;
}

}  // namespace

TTextResult ChangeBlockLines(std::string_view block, const TBlockFormat& format, bool preserveHtml,
                             TBlockState& state, std::string& out, const TLineChange& change) {
  TTextResult result;
  result.Encoding = format.Encoding;
  const bool first = std::exchange(state.First, false);
  if (first && format.Encoding == TEncoding::Utf8 && block.starts_with(kUtf8Bom)) {
    out += kUtf8Bom;
    block.remove_prefix(kUtf8Bom.size());
  }
  std::u16string line;
  std::size_t lines = 0;
  bool lastEnded = true;
  ForEachLine(block, LineEndBytes(format.LineEnd),
              [&](std::size_t i, std::string_view piece, bool ended) {
                lines = i + 1;
                lastEnded = ended;
                const std::size_t number = state.Lines + i;
                return ChangeLine(piece, ended, format, preserveHtml, number, line, out, result,
                                  [&](std::u16string& l) { change(l, number); });
              });
  // A line the next block goes on with is counted there.
  if (state.Continued && !lastEnded && lines > 0) --lines;
  state.Lines += lines;
  return result;
}

TTextResult TConverter::ConvertTextAs(std::string_view bytes, TEncoding encoding, bool decodeCodes,
                                      bool keepMalformed, std::string& out, const TTextSink* sink) {
  if (encoding == TEncoding::Utf16Le || encoding == TEncoding::Utf16Be)
    return ConvertUtf16Text(bytes, encoding, decodeCodes, out);
  TBlockFormat format{encoding, DetectLineEnd(bytes), keepMalformed, decodeCodes};
  TBlockState state;
  return ConvertBody(bytes, format, state, out, sink);
}

TTextResult TConverter::ConvertBlock(std::string_view block, const TBlockFormat& format,
                                     TBlockState& state, std::string& out) {
  return ConvertBody(block, format, state, out, nullptr);
}

TTextResult TConverter::ConvertBody(std::string_view bytes, const TBlockFormat& format,
                                    TBlockState& state, std::string& out, const TTextSink* sink) {
  const TEncoding encoding = format.Encoding;
  const bool decodeCodes = format.DecodeCodes;
  const bool keepMalformed = format.KeepMalformed;
  TTextResult result;
  result.Encoding = encoding;
  const std::string_view sep = LineEndBytes(format.LineEnd);
  std::string_view body = bytes;
  const bool first = std::exchange(state.First, false);
  if (first && encoding == TEncoding::Utf8 && body.starts_with(kUtf8Bom)) {
    out += kUtf8Bom;
    body.remove_prefix(kUtf8Bom.size());
  }
  const std::size_t expected = body.size() + body.size() / 8;
  out.reserve(out.size() + (sink != nullptr ? std::min(expected, 2 * kPiece) : expected));
  TTextOut to{out, sink};
  const bool finalSigma = direction_ == TDirection::ToGreek;

  if (encoding == TEncoding::Windows1253) {
    if (const auto table = ByteTableFor(*this, decodeCodes)) {
      if (!AppendBytes(body, sep, *table, finalSigma, preserveHtml_, to) || !to.Flush(true))
        result.Status = TTextStatus::Stopped;
      return result;
    }
  }
  if (encoding == TEncoding::Utf8 && !decodeCodes && !keepMalformed && TableOnly()) {
    if (!utf8MapTried_) {
      utf8MapTried_ = true;
      if (auto map = TUtf8Map::Of(*table_)) utf8Map_ = std::make_unique<TUtf8Map>(std::move(*map));
    }
    if (utf8Map_) {
      bool malformed = false;
      if (!AppendUtf8(body, sep, *utf8Map_, finalSigma, preserveHtml_, to, malformed) ||
          !to.Flush(true))
        result.Status = malformed ? TTextStatus::InvalidUtf8 : TTextStatus::Stopped;
      else if (state.CountLines)
        state.Lines += CountLines(body, sep);
      return result;
    }
  }

  // A line the general way, appended to `dest`; false when it fails.
  std::u16string line;
  const auto general = [&](std::size_t i, std::string_view piece, bool ended, std::string& dest) {
    return ChangeLine(piece, ended, format, preserveHtml_, state.Lines + i, line, dest, result,
                      [this](std::u16string& l) { ConvertLine(l); });
  };
  std::size_t lines = 0;
  if (const TPairBytes* pairBytes =
          !decodeCodes && !keepMalformed ? PairBytes(encoding) : nullptr) {
    // Runs of lines the byte passes take, written into room made past
    // `used`; between them a line the general way.
    std::size_t used = out.size();
    std::string one;
    for (std::size_t at = 0; at < body.size();) {
      const TPairBytes::TLinesDone done =
          pairBytes->ConvertLines(body.substr(at), sep, out.data() + used, out.size() - used);
      at += done.In;
      used += done.Out;
      lines += done.Lines;
      if (done.Room > 0) {
        out.resize(used + std::max(done.Room, kRoom));
        continue;
      }
      if (at == body.size()) break;
      const std::string_view rest = body.substr(at);
      const std::size_t end = rest.find(sep);
      const bool ended = end != std::string_view::npos;
      const std::string_view piece = rest.substr(0, ended ? end : rest.size());
      if (piece.size() > kRoom) {  // a long line straight into `out`, its room given back
        out.resize(used);
        if (!general(lines, piece, ended, out)) break;
        used = out.size();
      } else {
        one.clear();
        if (!general(lines, piece, ended, one)) break;
        if (out.size() - used < one.size()) out.resize(used + one.size() + kRoom);
        used = std::copy(one.begin(), one.end(), out.begin() + used) - out.begin();
      }
      at += piece.size() + (ended ? sep.size() : 0);
      ++lines;
    }
    out.resize(used);
  } else {
    ForEachLine(body, sep, [&](std::size_t i, std::string_view piece, bool ended) {
      lines = i + 1;
      return general(i, piece, ended, out);
    });
  }
  state.Lines += lines;
  // Only a whole result reaches the sink: a later line could still fail.
  if (result.Status == TTextStatus::Ok && !to.Flush(true)) result.Status = TTextStatus::Stopped;
  return result;
}

const TPairBytes* TConverter::PairBytes(TEncoding encoding) {
  if (encoding != TEncoding::Windows1253 && encoding != TEncoding::Utf8) return nullptr;
  const std::size_t i = encoding == TEncoding::Utf8 ? 1 : 0;
  if (!pairBytesTried_[i] && !TableOnly()) {
    pairBytesTried_[i] = true;
    if (auto plan = TPairBytes::Of(pairs_, *table_, encoding, preserveHtml_,
                                   direction_ == TDirection::ToGreek))
      pairBytes_[i] = std::make_unique<TPairBytes>(std::move(*plan));
  }
  return pairBytes_[i].get();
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

TTextResult TConverter::ConvertText(std::string_view bytes, const TTextOptions& options,
                                    const TTextSink& sink) {
  std::string out;
  // Small texts and conversions that can fail part-way are made whole first.
  constexpr std::size_t kStreamFrom = 8 * kPiece;
  if (bytes.size() < kStreamFrom || !TableOnly() || options.DecodeCodes) {
    TTextResult result = ConvertText(bytes, options, out);
    if (result.Status == TTextStatus::Ok && !out.empty() && !sink(out))
      result.Status = TTextStatus::Stopped;
    return result;
  }
  // The encoding is settled before the first piece goes out; malformed
  // UTF-8 kept as stand-ins and UTF-16 take the whole way.
  const TEncodingDecision decided = EncodingOf(bytes, options);
  const bool utf16 =
      decided.Encoding == TEncoding::Utf16Le || decided.Encoding == TEncoding::Utf16Be;
  if ((decided.Encoding == TEncoding::Utf8 && decided.Malformed.Count > 0) || utf16) {
    TTextResult result = ConvertText(bytes, options, out);
    if (result.Status == TTextStatus::Ok && !out.empty() && !sink(out))
      result.Status = TTextStatus::Stopped;
    return result;
  }
  if (options.Encoding == TEncoding::Utf8 && !IsUtf8(bytes)) {
    TTextResult result;
    result.Status = TTextStatus::InvalidUtf8;
    result.Malformed = FindMalformedUtf8(bytes);
    return result;
  }
  return ConvertTextAs(bytes, decided.Encoding, false, false, out, &sink);
}

TTextResult TConverter::ConvertTextInPlace(std::string& text, const TTextOptions& options) {
  const TEncodingDecision decided = EncodingOf(text, options);
  // Windows-1253 text keeps its length under the built-in tables, so it is
  // converted where it lies: no second buffer as large as the text.
  if (decided.Encoding == TEncoding::Windows1253) {
    if (const auto table = ByteTableFor(*this, options.DecodeCodes)) {
      ConvertBytes(text, LineEndBytes(DetectLineEnd(text)), *table,
                   direction_ == TDirection::ToGreek, preserveHtml_, text.data());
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
