/*
 * Checks the byte-level text conversion against a slower reference that decodes the bytes into a
 * document, converts its lines and encodes it again. Both routes get the same bytes, mode, context
 * and options, and must agree on status, encoding, failing line and output. The in-place form is
 * held to the same result, and on failure must leave its buffer as it was. One test draws random
 * texts from awkward pieces, one uses long texts that differ in their first non-UTF-8 byte, and
 * one pins line ends and appending.
 */
#include "files/text_conversion.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/char_tables.h"

namespace zelt {
namespace {

using namespace std::string_literals;

// The same text the long way: load it as a document, convert the lines,
// decode codes, write it back as read.
TTextConversionResult ThroughADocument(std::string_view bytes, int mode,
                                       const TConversionContext& ctx,
                                       const TTextConversionOptions& options, std::string& out) {
  TTextConversionResult r;
  // A forced encoding may refuse the bytes, which shows as an empty optional; detection yields a
  // plain document, wrapped here so both branches have one type.
  std::optional<TDocument> doc = options.encoding ? DecodeDocumentAs(bytes, *options.encoding)
                                                  : std::optional(DecodeDocument(bytes));
  if (!doc) {
    r.status = TTextConversionStatus::InvalidUtf8;
    return r;
  }
  r.encoding = doc->encoding;
  ConvertText(doc->lines, mode, ctx);
  // Codes are decoded after the conversion, so a character that a code produces is not itself
  // converted.
  if (options.decodeCodes)
    for (auto& line : doc->lines) line = DecodeHexCodes(line, doc->encoding, ctx.preserveHtml);
  if (const auto bad = EncodeDocumentExactly(*doc, out)) {
    r.status = TTextConversionStatus::Unencodable;
    r.line = *bad;
  }
  return r;
}

TEST(ConvertTextBytes, AgreesWithConvertingTheDocumentOnRandomText) {
  TConvScheme scheme;
  scheme.GreekLetters = kDefaultGreekLetters;
  scheme.LatinLetters = u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ";
  scheme.LatinLetters[1] = u'ё';  // "B" becomes a letter Windows-1253 lacks
  scheme.MultiToGreeklish[0] = {u"θ", u"th"};
  // The target contains its own source, so each replacement leaves another "<" to be found.
  scheme.MultiToGreeklish[1] = {u"<", u"<θ"};
  scheme.MultiToGreek[0] = {u"th", u"θ"};
  scheme.MultiToGreek[1] = {u"s", u"σ#"};
  TCharTables tables;
  tables.SchemeToGreeklish = BuildSchemeToGreeklish(scheme.GreekLetters);
  tables.SchemeToGreek = BuildSchemeToGreek(scheme.LatinLetters);

  // Greek letters in both encodings, line ends, tags, sigma, codes, a BOM.
  const std::string pieces[] = {"a",    "B",    "s",    "th",       " ",        ",",
                                "<",    ">",    "#E9",  "#4",       "\r",       "\n",
                                "\r\n", "\xE8", "\xF3", "\xCE\xB8", "\xCF\x83", "\xEF\xBB\xBF",
                                "\x81", "\0"s};
  // The fixed seed makes the case number in a failure message lead back to the same text under the
  // same standard library.
  std::mt19937 rng(1253);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int i = 0; i < 20000; ++i) {
    std::string bytes;
    for (int n = std::uniform_int_distribution<int>(0, 16)(rng); n > 0; --n)
      bytes += pieces[pick(rng)];
    // Mode, flag, code decoding and encoding come from i by separate divisions, so any 60 cases in
    // a row cover every combination once. Case 37 has mode 2, the flag on (37 / 5 = 7), decoding
    // on (37 / 10 = 3) and Windows-1253 (37 % 3 = 1).
    const int mode = i % 5;
    const TConversionContext ctx{tables, &scheme, (i / 5) % 2 == 1};
    TTextConversionOptions options;
    options.decodeCodes = (i / 10) % 2 == 1;
    if (i % 3 == 1) options.encoding = TEncoding::Windows1253;
    if (i % 3 == 2) options.encoding = TEncoding::Utf8;

    std::string fast, slow, inPlace = bytes;
    const TTextConversionResult a = ConvertTextBytes(bytes, mode, ctx, options, fast);
    const TTextConversionResult b = ThroughADocument(bytes, mode, ctx, options, slow);
    const TTextConversionResult c = ConvertTextInPlace(inPlace, mode, ctx, options);
    ASSERT_EQ(a.status, b.status) << i;
    ASSERT_EQ(c.status, b.status) << i;
    ASSERT_EQ(inPlace, c.status == TTextConversionStatus::Ok ? slow : bytes) << i;
    // The reference returns before it sets an encoding here, so there is nothing more to compare.
    if (a.status == TTextConversionStatus::InvalidUtf8) continue;
    ASSERT_EQ(a.encoding, b.encoding) << i;
    if (a.status == TTextConversionStatus::Unencodable) {
      ASSERT_EQ(a.line, b.line) << i;
      continue;
    }
    ASSERT_EQ(fast, slow) << "case " << i << " mode " << mode;
  }
}

TEST(ConvertTextInPlace, LongTextsWithTheirFirstNonUtf8ByteEarlyOrLate) {
  const TCharTables tables;
  const std::string utf8Greek = "\xCE\xB1\xCF\x83 ";  // "ασ "
  std::string late;
  while (late.size() < 200'000) late += utf8Greek;
  std::string early = "\xE1" + late;  // Windows-1253 α first
  late += "\xE1";
  // The third text drops the late byte again, leaving 200,000 bytes of valid UTF-8 as the plain
  // case.
  for (const std::string& bytes : {early, late, late.substr(0, late.size() - 1)}) {
    for (const int mode : {cmDefaultToGreeklish, cmDefaultToGreek}) {
      std::string inPlace = bytes, slow;
      const TTextConversionResult r = ConvertTextInPlace(inPlace, mode, {tables}, {});
      const TTextConversionResult expected = ThroughADocument(bytes, mode, {tables}, {}, slow);
      EXPECT_EQ(r.encoding, expected.encoding);
      // A plain truth check keeps a failure from printing two texts of this length.
      EXPECT_TRUE(inPlace == slow);
    }
  }
}

TEST(ConvertTextBytes, KeepsLineEndsAndAppendsToOutput) {
  const TCharTables tables;
  std::string out = "head:";
  const auto r = ConvertTextBytes("kalh\r\nsas\nas", cmDefaultToGreek, {tables}, {}, out);
  EXPECT_EQ(r.status, TTextConversionStatus::Ok);
  EXPECT_EQ(r.encoding, TEncoding::Utf8);
  EXPECT_EQ(out, "head:καλη\r\nσασ\nας");  // CR LF text: the lone LF is no word end
}

}  // namespace
}  // namespace zelt
