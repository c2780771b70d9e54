// Loading then saving: encoding and line-end detection give back the file's
// bytes exactly (plus the line end saving adds after an unended last line),
// and the whole-text conversion agrees with converting the document.
#include <cstdint>
#include <string>

#include "engine/char_tables.h"
#include "files/document.h"
#include "files/text_conversion.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelt;
  static const TCharTables tables;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TDocument doc = DecodeDocument(bytes);

  std::string out;
  ZELT_FUZZ_CHECK(!EncodeDocumentExactly(doc, out));
  ZELT_FUZZ_CHECK(out == bytes);
  ZELT_FUZZ_CHECK(!EncodeDocument(doc, out));
  const std::string_view lineEnd = doc.lineEnd == TLineEnd::CrLf ? "\r\n" : "\n";
  ZELT_FUZZ_CHECK(doc.lastLineEnded ? out == bytes
                                    : out == std::string(bytes) + std::string(lineEnd));

  // Converting the bytes directly equals converting the document's lines.
  const int mode = size > 0 ? data[0] % 3 : 1;  // 0 converts nothing, 1 and 2 the defaults
  const bool html = size > 1 && (data[1] & 1) != 0;
  const TConversionContext ctx{tables, nullptr, html};
  std::string direct;
  const TTextConversionResult r = ConvertTextBytes(bytes, mode, ctx, {}, direct);
  ZELT_FUZZ_CHECK(r.status == TTextConversionStatus::Ok);
  ZELT_FUZZ_CHECK(r.encoding == doc.encoding);
  ConvertText(doc.lines, mode, ctx);
  const auto bad = EncodeDocumentExactly(doc, out);
  if (!bad) ZELT_FUZZ_CHECK(out == direct);
  return 0;
}
