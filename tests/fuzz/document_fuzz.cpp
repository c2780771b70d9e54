// Loading then saving: encoding and line-end detection give back the file's
// bytes exactly (plus the line end saving adds after an unended last line),
// and the whole-text conversion agrees with converting the document.
#include <cstdint>
#include <string>

#include "engine/converter.h"
#include "engine/document.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelt;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TDocument doc = DecodeDocument(bytes);

  std::string out;
  ZELT_FUZZ_CHECK(!EncodeDocumentExactly(doc, out));
  ZELT_FUZZ_CHECK(out == bytes);
  ZELT_FUZZ_CHECK(!EncodeDocument(doc, out));
  const std::string_view lineEnd = LineEndBytes(doc.Format.LineEnd, doc.Format.Encoding);
  ZELT_FUZZ_CHECK(doc.LastLineEnded ? out == bytes
                                    : out == std::string(bytes) + std::string(lineEnd));

  // Converting the bytes directly equals converting the document's lines.
  const auto direction =
      size > 0 && data[0] % 2 != 0 ? TDirection::ToGreek : TDirection::ToGreeklish;
  const bool html = size > 1 && (data[1] & 1) != 0;
  TConverter converter(direction, html);
  std::string direct;
  const TTextResult r = converter.ConvertText(bytes, {}, direct);
  ZELT_FUZZ_CHECK(r.Status == TTextStatus::Ok);
  ZELT_FUZZ_CHECK(r.Encoding == doc.Format.Encoding);
  converter.ConvertLines(doc.Lines);
  const auto bad = EncodeDocumentExactly(doc, out);
  if (!bad) ZELT_FUZZ_CHECK(out == direct);
  return 0;
}
