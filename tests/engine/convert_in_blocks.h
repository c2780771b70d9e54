#pragma once
// A text converted through TStreamConverter as a pipe would feed it, for the
// tests that hold it to converting the whole text at once.

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/converter.h"
#include "engine/document.h"
#include "engine/text_stream.h"

namespace zelt {

/// ConvertText through TStreamConverter, the text handed over `blockSize`
/// bytes at a time (the pieces' results go to `out`): the same bytes,
/// whatever the size. UTF-16 takes the whole way.
inline TTextResult ConvertTextInBlocks(TConverter& converter, std::string_view bytes,
                                       const TTextOptions& options, std::size_t blockSize,
                                       std::string& out) {
  const TEncodingDecision decided =
      options.Encoding ? TEncodingDecision{*options.Encoding, {}} : DecideEncoding(bytes);
  if (decided.Encoding == TEncoding::Utf16Le || decided.Encoding == TEncoding::Utf16Be)
    return converter.ConvertText(bytes, options, out);
  const TBlockFormat format{decided.Encoding, DetectLineEnd(bytes), decided.Malformed.Count > 0,
                            options.DecodeCodes};
  TStreamConverter stream(converter, format, true);
  bool ok = true;
  const std::size_t step = std::max<std::size_t>(blockSize, 1);
  for (std::size_t at = 0; ok && at < bytes.size(); at += step)
    ok = stream.Feed(bytes.substr(at, step), out);
  if (ok) stream.Finish(out);
  TTextResult result = stream.Result();
  result.Malformed =
      result.Status == TTextStatus::InvalidUtf8 ? FindMalformedUtf8(bytes) : decided.Malformed;
  return result;
}

}  // namespace zelt
