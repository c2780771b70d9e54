#pragma once
// A text converted as it arrives: bytes in pieces cut anywhere, converted a
// block of whole lines at a time, so that memory holds one block and the
// line being read rather than the whole text.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/converter.h"

namespace zelt {

/// Converts the next block of a text as TConverter::ConvertBlock does.
using TBlockConversion = std::function<TTextResult(
    std::string_view block, const TBlockFormat& format, TBlockState& state, std::string& out)>;

class TStreamConverter {
 public:
  /// Converts with `converter` (which must outlive this) a text read as
  /// `format` says. `locate`: count lines and bytes so that a malformed
  /// UTF-8 sequence can be located in the whole text (Result().Malformed).
  TStreamConverter(TConverter& converter, const TBlockFormat& format, bool locate = false);

  /// The same with any conversion of blocks. With `longLine` (bytes), a line
  /// longer than that is handed on in parts cut after a space (after a
  /// sentence's end where there is one), so that memory holds no more of it:
  /// for conversions whose blocks may end within a line (ChangeBlockLines).
  TStreamConverter(TBlockConversion convert, const TBlockFormat& format, bool locate = false,
                   std::size_t longLine = 0);

  /// Takes the next `bytes` of the text and appends to `out` the result of
  /// every line they complete; a line not yet ended waits for the next
  /// piece. False once the conversion failed (Result says why).
  bool Feed(std::string_view bytes, std::string& out);

  /// Converts the last, unended line; false when the conversion failed.
  bool Finish(std::string& out);

  /// The outcome so far: Ok, InvalidUtf8 (located when `locate`) or Unencodable.
  const TTextResult& Result() const { return result_; }

  /// Bytes waiting for their line end.
  std::size_t Pending() const { return pending_.size(); }

 private:
  bool Convert(std::string_view block, std::string& out);
  // Hands on the start of an over-long waiting line.
  bool CutLongLine(std::string& out);

  TBlockConversion convert_;
  std::size_t longLine_;
  TBlockFormat format_;
  TBlockState state_;
  std::string_view sep_;
  bool locate_;
  std::size_t done_ = 0;  // bytes converted, when locating
  std::string pending_;   // the start of a line whose end has not come yet
  TTextResult result_;
};

}  // namespace zelt
