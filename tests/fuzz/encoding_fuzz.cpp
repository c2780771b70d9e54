// Loading with encoding detection: the rule's decision is consistent with
// what the text holds, every way of reading it gives its bytes back exactly
// on saving, and the whole-text conversion agrees with converting the
// document, malformed UTF-8 and UTF-16 included.
#include <cstdint>
#include <string>

#include "engine/converter.h"
#include "engine/document.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"
#include "fuzz_check.h"

namespace {

using namespace zelt;

// The text a fuzz input stands for: the first byte picks a shape that the
// rule's hard cases need (a UTF-16 mark, or enough Greek UTF-8 to make a few
// malformed bytes count as few); the rest is the text.
std::string Shape(const std::uint8_t* data, std::size_t size) {
  const std::string rest(reinterpret_cast<const char*>(data) + (size > 0), size - (size > 0));
  switch (size > 0 ? data[0] % 4 : 0) {
    case 1:
      return "\xFF\xFE" + rest;
    case 2:
      return "\xFE\xFF" + rest;
    case 3: {
      std::string text;
      for (int i = 0; i < 100 * (1 + data[0] / 4 % 3); ++i) text += "\xCE\xAC";  // ά
      return text + rest;
    }
    default:
      return rest;
  }
}

bool IsUtf16(TEncoding e) {
  return e == TEncoding::Utf16Le || e == TEncoding::Utf16Be;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = Shape(data, size);
  const TDocument doc = DecodeDocument(text);
  std::string out;
  ZELT_FUZZ_CHECK(!EncodeDocumentExactly(doc, out));
  ZELT_FUZZ_CHECK(out == text);

  // The decision follows the rule.
  const TUtf8Scan scan = ScanUtf8(text);
  const bool marked =
      text.size() % 2 == 0 && (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"));
  std::size_t standIns = 0;
  for (const auto& line : doc.Lines)
    for (std::size_t i = 0; i < line.size(); ++i)  // the low half of a pair is no stand-in
      standIns += IsUtf8StandIn(line[i]) && (i == 0 || !IsHighSurrogate(line[i - 1]));
  switch (doc.Format.Encoding) {
    case TEncoding::Utf8:
      ZELT_FUZZ_CHECK(!marked);
      ZELT_FUZZ_CHECK(doc.Malformed.Count == scan.Malformed);
      ZELT_FUZZ_CHECK(scan.Malformed == 0 || 100 * scan.Malformed <= scan.MultiByte);
      ZELT_FUZZ_CHECK((standIns > 0) == (scan.Malformed > 0));
      if (scan.Malformed > 0)
        ZELT_FUZZ_CHECK(static_cast<unsigned char>(text[doc.Malformed.Offset]) >= 0x80);
      break;
    case TEncoding::Windows1253:
      ZELT_FUZZ_CHECK(!marked && scan.Malformed > 0 && 100 * scan.Malformed > scan.MultiByte);
      break;
    default:
      ZELT_FUZZ_CHECK(marked && doc.Format.Bom);
  }

  // Every encoding forced on the text gives it back, or refuses it.
  for (const TEncoding e :
       {TEncoding::Windows1253, TEncoding::Utf8, TEncoding::Utf16Le, TEncoding::Utf16Be}) {
    const std::optional<TDocument> as = DecodeDocumentAs(text, e);
    if (e == TEncoding::Windows1253) ZELT_FUZZ_CHECK(as.has_value());
    if (e == TEncoding::Utf8) ZELT_FUZZ_CHECK(as.has_value() == (scan.Malformed == 0));
    if (!as) continue;
    ZELT_FUZZ_CHECK(!EncodeDocumentExactly(*as, out));
    ZELT_FUZZ_CHECK(out == text);
  }

  // The whole-text conversion equals converting the document.
  const auto direction =
      text.size() > 2 && text[2] % 2 != 0 ? TDirection::ToGreek : TDirection::ToGreeklish;
  TConverter converter(direction, text.size() > 3 && (text[3] & 1) != 0);
  std::string direct;
  const TTextResult r = converter.ConvertText(text, {}, direct);
  ZELT_FUZZ_CHECK(r.Status == TTextStatus::Ok);
  ZELT_FUZZ_CHECK(r.Encoding == doc.Format.Encoding);
  ZELT_FUZZ_CHECK(r.Malformed == doc.Malformed);
  std::string inPlace = text;
  const TTextResult p = converter.ConvertTextInPlace(inPlace, {});
  ZELT_FUZZ_CHECK(p.Status == TTextStatus::Ok && inPlace == direct);
  TDocument converted = doc;
  converter.ConvertLines(converted.Lines);
  if (!EncodeDocumentExactly(converted, out)) ZELT_FUZZ_CHECK(out == direct);
  if (IsUtf16(doc.Format.Encoding)) ZELT_FUZZ_CHECK(out == direct);
  return 0;
}
