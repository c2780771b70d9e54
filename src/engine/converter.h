#pragma once
// The conversion object: everything one conversion between Greek and
// Greeklish reads, owned in one place, and the ways it converts a line, a
// document's lines and a whole text given as bytes.
//
// A converter is made from a direction and either the built-in tables or one
// scheme, whose letters and pairs then both come from that scheme. Converting
// with the built-in tables runs the single-character pass (and, towards Greek,
// the final-sigma pass); with a scheme the multi-letter pass over its pairs
// runs first.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/char_tables.h"
#include "engine/document.h"
#include "engine/passes.h"
#include "engine/scheme.h"

namespace zelt {

class TPairBytes;
class TUtf8Map;

enum class TDirection {
  ToGreeklish,  ///< Greek to Greeklish
  ToGreek,      ///< Greeklish to Greek, with the final-sigma pass
};

/// How a whole text given as bytes is read and written back.
struct TTextOptions {
  std::optional<TEncoding> Encoding;  ///< the input's encoding; nothing: decided as loading does
  bool DecodeCodes = false;           ///< «#xx» decoding after the conversion, as saving does
};

enum class TTextStatus {
  Ok,
  InvalidUtf8,   ///< the text was to be read as UTF-8 and is not well-formed
  InvalidUtf16,  ///< the text was to be read as UTF-16 and has an odd number of bytes
  Unencodable,   ///< a converted line holds a character Windows-1253 cannot store
  Stopped,       ///< the sink refused a piece of the result
};

/// Takes a converted text piece by piece, in order; false stops the conversion.
using TTextSink = std::function<bool(std::string_view piece)>;

struct TTextResult {
  TTextStatus Status = TTextStatus::Ok;
  std::size_t Line = 0;                  ///< for Unencodable: the first such line, 0-based
  TEncoding Encoding = TEncoding::Utf8;  ///< the encoding the text was read and written in
  /// For InvalidUtf8, and for UTF-8 read with malformed sequences kept as
  /// they were: where the malformed sequences are.
  TMalformedUtf8 Malformed;
};

/// How a text handed in blocks is read: what converting the whole text
/// decides on all of it (DecideEncoding, DetectLineEnd), settled first.
struct TBlockFormat {
  TEncoding Encoding = TEncoding::Utf8;  ///< Windows-1253 or UTF-8
  TLineEnd LineEnd = TLineEnd::CrLf;
  bool KeepMalformed = false;  ///< UTF-8 with malformed sequences kept as stand-ins
  bool DecodeCodes = false;    ///< «#xx» decoding after the conversion
};

/// What carries over from one block of a text to the next.
struct TBlockState {
  bool First = true;        ///< the next block starts the text (and its mark)
  std::size_t Lines = 0;    ///< the lines converted so far, where counted
  bool CountLines = false;  ///< count lines also where no failure needs them
  /// The block ends within a line that the next block goes on with (only
  /// ChangeBlockLines takes a line in parts): its number stays for that block.
  bool Continued = false;
};

/// Changes a line of a text in place; `number` is the line's, 0-based.
using TLineChange = std::function<void(std::u16string& line, std::size_t number)>;

/// Converts `block` as TConverter::ConvertBlock does, each line the general
/// way with `change` in place of a conversion: decoded, changed, «#xx»
/// decoded when `format` says (tags left alone with `preserveHtml`) and
/// encoded back.
TTextResult ChangeBlockLines(std::string_view block, const TBlockFormat& format, bool preserveHtml,
                             TBlockState& state, std::string& out, const TLineChange& change);

class TConverter {
 public:
  /// Converts with the built-in table of `direction`.
  explicit TConverter(TDirection direction, bool preserveHtml = false);
  /// Converts with the letters and pairs of `scheme` for `direction`.
  TConverter(TDirection direction, const TConvScheme& scheme, bool preserveHtml = false);
  TConverter(TConverter&&) noexcept;
  TConverter& operator=(TConverter&&) noexcept;
  ~TConverter();

  bool UsesScheme() const { return usesScheme_; }
  bool PreserveHtml() const { return preserveHtml_; }
  /// The single-character table this conversion maps through.
  const TCharTable& Table() const { return *table_; }

  /// Converts one line in place; an empty line stays empty.
  void ConvertLine(std::u16string& line);

  /// Converts one line where it lies, for a conversion that is TableOnly():
  /// such a conversion keeps the line's length.
  void ConvertTableLine(std::span<char16_t> line) const;

  /// ConvertTableLine on each of the lines of `text`, which `lineEnd`
  /// separates: where the table leaves `lineEnd` as it is and no tag is
  /// kept, in one pass over them all.
  void ConvertTableLines(std::span<char16_t> text, char16_t lineEnd) const;

  /// Converts every line of a document in place.
  void ConvertLines(std::span<std::u16string> lines);

  /// Converts a whole text given as bytes and appends the result to `out`,
  /// keeping the input's encoding (decided by DecideEncoding unless given),
  /// line ends and byte-order mark, a missing final line end and malformed
  /// UTF-8 included: exactly the bytes of loading the text,
  /// converting the document and writing it back as it was read. Needs memory
  /// for one line besides `out`. On failure `out` holds a part of the result
  /// and is not to be used.
  TTextResult ConvertText(std::string_view bytes, const TTextOptions& options, std::string& out);

  /// As ConvertText, with the result taking the place of `text`; where the
  /// result keeps the text's length (the built-in tables on Windows-1253 text)
  /// it is converted where it lies. On failure `text` is left as it was.
  TTextResult ConvertTextInPlace(std::string& text, const TTextOptions& options);

  /// As ConvertText, handing the result to `sink` as it is made: a
  /// conversion by the table alone (no pairs, no «#xx» decoding) in pieces of
  /// about a megabyte, any other in one piece once it is whole. Nothing
  /// reaches `sink` when the conversion fails (InvalidUtf8, Unencodable).
  TTextResult ConvertText(std::string_view bytes, const TTextOptions& options,
                          const TTextSink& sink);

  /// Converts `block`, the next lines of a text read as `format` says, and
  /// appends the result to `out`: the blocks' results, one after another,
  /// are the bytes of ConvertText on the whole text. A block ends right after
  /// a line end, except the text's last; the first takes a UTF-8 mark off.
  /// UTF-16 is not converted in blocks. An Unencodable line is counted from
  /// the text's start; InvalidUtf8 leaves locating it to the caller.
  TTextResult ConvertBlock(std::string_view block, const TBlockFormat& format, TBlockState& state,
                           std::string& out);

  /// Whether the conversion is the table alone (with the final-sigma pass
  /// towards Greek): built-in tables, or a scheme without pairs.
  bool TableOnly() const;

 private:
  TTextResult ConvertTextAs(std::string_view bytes, TEncoding encoding, bool decodeCodes,
                            bool keepMalformed, std::string& out, const TTextSink* sink = nullptr);
  TTextResult ConvertBody(std::string_view bytes, const TBlockFormat& format, TBlockState& state,
                          std::string& out, const TTextSink* sink);
  // The byte passes for lines in `encoding`, or null where they do not apply.
  const TPairBytes* PairBytes(TEncoding encoding);
  // UTF-16 goes through a whole document.
  TTextResult ConvertUtf16Text(std::string_view bytes, TEncoding encoding, bool decodeCodes,
                               std::string& out);

  TDirection direction_;
  bool usesScheme_;
  bool preserveHtml_;
  std::shared_ptr<const TCharTable> table_;  // the built-in ones are shared by every converter
  TMultiPairs pairs_;                        // empty without a scheme
  std::unique_ptr<TPassScratch> scratch_;
  std::unique_ptr<TUtf8Map> utf8Map_;  // built on first use by a table-only UTF-8 conversion
  bool utf8MapTried_ = false;
  // Windows-1253 and UTF-8, each built on first use.
  std::array<std::unique_ptr<TPairBytes>, 2> pairBytes_;
  std::array<bool, 2> pairBytesTried_{};
};

}  // namespace zelt
