#pragma once
// Converting a whole text from bytes to bytes, line by line, without holding
// it as a document: what the command-line converter does with a file. The
// result is exactly that of loading the text, converting the document and
// writing it back as it was read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/convert.h"
#include "files/document.h"

namespace zelt {

struct TTextConversionOptions {
  std::optional<TEncoding> encoding;  ///< the input's encoding; nothing: decided as loading does
  bool decodeCodes = false;           ///< «#xx» decoding after the conversion, as saving does
};

enum class TTextConversionStatus {
  Ok,
  InvalidUtf8,  ///< the text was to be read as UTF-8 and is not well-formed
  Unencodable,  ///< a converted line holds a character Windows-1253 cannot store
};

struct TTextConversionResult {
  TTextConversionStatus status = TTextConversionStatus::Ok;
  std::size_t line = 0;                  ///< for Unencodable: the first such line, 0-based
  TEncoding encoding = TEncoding::Utf8;  ///< the encoding the text was read and written in
};

/// Converts `bytes` by the passes of `mode` and appends the result to `out`,
/// keeping the input's encoding, line ends and byte-order mark, a missing final
/// line end included. Needs memory for one line besides `out`. On failure
/// `out` holds a part of the result and is not to be used.
TTextConversionResult ConvertTextBytes(std::string_view bytes, int mode,
                                       const TConversionContext& ctx,
                                       const TTextConversionOptions& options, std::string& out);

/// As ConvertTextBytes, with the result taking the place of `text`; where the
/// result keeps the text's length (modes 1 and 2 on Windows-1253 text) it is
/// converted in place. On failure `text` is left as it was.
TTextConversionResult ConvertTextInPlace(std::string& text, int mode, const TConversionContext& ctx,
                                         const TTextConversionOptions& options);

}  // namespace zelt
