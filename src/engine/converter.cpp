#include "engine/converter.h"

#include <algorithm>

#include "engine/byte_passes.h"
#include "engine/hex_codes.h"
#include "engine/pass_scratch.h"
#include "engine/utf8_map.h"

namespace zelt {
namespace {

// The built-in tables never change, so every converter shares one copy.
std::shared_ptr<const TCharTable> BuiltInTable(TDirection direction) {
  // The first call builds both tables, whichever direction it asks for; later calls hand out
  // another reference to the same ones.
  static const auto toGreeklish = std::make_shared<const TCharTable>(BuildDefaultToGreeklish());
  static const auto toGreek = std::make_shared<const TCharTable>(BuildDefaultToGreek());
  return direction == TDirection::ToGreeklish ? toGreeklish : toGreek;
}

}  // namespace

TConverter::TConverter(TDirection direction, bool preserveHtml)
    : direction_(direction),
      usesScheme_(false),
      preserveHtml_(preserveHtml),
      table_(BuiltInTable(direction)),
      scratch_(std::make_unique<TPassScratch>()) {}

TConverter::TConverter(TDirection direction, const TConvScheme& scheme, bool preserveHtml)
    : direction_(direction),
      usesScheme_(true),
      preserveHtml_(preserveHtml),
      table_(std::make_shared<const TCharTable>(direction == TDirection::ToGreeklish
                                                    ? BuildSchemeToGreeklish(scheme.GreekLetters)
                                                    : BuildSchemeToGreek(scheme.LatinLetters))),
      pairs_(direction == TDirection::ToGreeklish ? scheme.MultiToGreeklish : scheme.MultiToGreek),
      scratch_(std::make_unique<TPassScratch>()) {}

// Defined here because the unique_ptr members need complete types to be destroyed. A moved-from
// converter has a null table_, so assign to it before converting again.
TConverter::TConverter(TConverter&&) noexcept = default;
TConverter& TConverter::operator=(TConverter&&) noexcept = default;
TConverter::~TConverter() = default;

bool TConverter::TableOnly() const {
  // A pair with an empty Source counts as no pair, and an empty list gives true.
  return std::all_of(pairs_.begin(), pairs_.end(),
                     [](const TMultiPair& p) { return p.Source.empty(); });
}

void TConverter::ConvertLine(std::u16string& line) {
  if (line.empty()) return;
  if (usesScheme_) MultiLetterPass(line, pairs_, preserveHtml_, scratch_.get());
  ConvertTableLine(line);
}

void TConverter::ConvertTableLine(std::span<char16_t> line) const {
  SingleCharPass(line, *table_, preserveHtml_);
  if (direction_ == TDirection::ToGreek) FinalSigmaPass(line);
}

void TConverter::ConvertTableLines(std::span<char16_t> text, char16_t lineEnd) const {
  // A tag ends with its line, so tags go a line at a time.
  if (!preserveHtml_ && table_->Map(lineEnd) == lineEnd) {
    SingleCharPass(text, *table_, false);
    if (direction_ == TDirection::ToGreek) FinalSigmaPassLines(text, lineEnd);
    return;
  }
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = start;
    while (end < text.size() && text[end] != lineEnd) ++end;
    ConvertTableLine(text.subspan(start, end - start));
    start = end + 1;
  }
}

void TConverter::ConvertLines(std::span<std::u16string> lines) {
  for (std::u16string& line : lines) ConvertLine(line);
}

TTextResult TConverter::ConvertUtf16Text(std::string_view bytes, TEncoding encoding,
                                         bool decodeCodes, std::string& out) {
  TTextResult result;
  result.Encoding = encoding;
  std::optional<TDocument> doc = DecodeDocumentAs(bytes, encoding);
  if (!doc) {
    result.Status = TTextStatus::InvalidUtf16;
    return result;
  }
  ConvertLines(doc->Lines);
  // Decoding after the conversion keeps the characters that codes stand for out of the table.
  if (decodeCodes)
    for (std::u16string& line : doc->Lines) line = DecodeHexCodes(line, encoding, preserveHtml_);
  std::string encoded;
  // Encoding clears its target, so a separate buffer protects what `out` already holds.
  EncodeDocumentExactly(*doc, encoded);  // UTF-16 holds every character
  out += encoded;
  return result;
}

}  // namespace zelt
