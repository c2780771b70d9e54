/*
 * Checks that converting a text directly from its bytes gives what the long way gives: decode a
 * document, convert its lines, decode codes, encode again. ThroughADocument is that reference, and
 * the string, sink and in-place forms of the conversion are held against it or against each other
 * on random, long, malformed and UTF-16 texts. Other tests fix literal outputs, statuses and error
 * positions. The random generator has a fixed seed, so a failing case number can be run again.
 */
#include "engine/converter.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/char_tables.h"
#include "engine/hex_codes.h"
#include "mode_converter.h"

namespace zelt {
namespace {

using namespace std::string_literals;
using namespace test;

// The same text the long way: load it as a document, convert the lines,
// decode codes, write it back as read.
TTextResult ThroughADocument(std::string_view bytes, TConverter& converter,
                             const TTextOptions& options, std::string& out) {
  TTextResult r;
  // Only a forced encoding can fail to decode here; the detecting call returns a plain document,
  // wrapped so that both arms have one type.
  std::optional<TDocument> doc = options.Encoding ? DecodeDocumentAs(bytes, *options.Encoding)
                                                  : std::optional(DecodeDocument(bytes));
  if (!doc) {
    // Any failed forced decoding is called invalid UTF-8, which suits the callers in these tests:
    // they force UTF-8, Windows-1253 or nothing. Malformed is not filled in, so tests that need it
    // ask DecodeDocument.
    r.Status = TTextStatus::InvalidUtf8;
    return r;
  }
  r.Encoding = doc->Format.Encoding;
  // Conversion comes before the codes are decoded, so the characters that codes produce are not
  // converted in turn. Swapping the steps would change the reference.
  converter.ConvertLines(doc->Lines);
  if (options.DecodeCodes)
    for (auto& line : doc->Lines)
      line = DecodeHexCodes(line, doc->Format.Encoding, converter.PreserveHtml());
  // A value here means failure and holds the line that could not be written; an empty result means
  // the whole document was encoded.
  if (const auto bad = EncodeDocumentExactly(*doc, out)) {
    r.Status = TTextStatus::Unencodable;
    r.Line = *bad;
  }
  return r;
}

TEST(ConvertText, AgreesWithConvertingTheDocumentOnRandomText) {
  // Letters only is a table-only conversion with a scheme's letters.
  const auto [scheme, letters] = AgreementSchemes();

  // Greek letters in both encodings, line ends, tags, sigma, codes, a BOM.
  const std::string pieces[] = {"a",
                                "B",
                                "s",
                                "th",
                                " ",
                                ",",
                                "<",
                                ">",
                                "#E9",
                                "#4",
                                "\r",
                                "\n",
                                "\r\n",
                                "\xE8",
                                "\xF3",
                                "\xCE\xB8",
                                "\xCF\x83",
                                "\xC3\x83",  // Ã: ends as σ does in UTF-8
                                "\xEF\xBB\xBF",
                                "\x81",
                                "\0"s,
                                "\xE2\x82\xAC",
                                "\xF0\x9F\x98\x80",
                                "\xEF\x9E\x81",
                                "\xCE\x91",
                                "\xCF\x8E",
                                "\xCE"};
  std::mt19937 rng(1253);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int i = 0; i < 20000; ++i) {
    std::string bytes;
    // Pieces may join into something new: "\xCE" then "\x81" is a whole UTF-8 sequence, "#4" then
    // "a" is the code "#4a", and "\r" then "\n" is one line end. No pieces at all gives the empty
    // text.
    for (int n = std::uniform_int_distribution<int>(0, 16)(rng); n > 0; --n)
      bytes += pieces[pick(rng)];
    // The mode changes with every case, the html flag every 4, the codes every 8 and the letters
    // every 16, a cycle of 32. The encoding goes by i % 3, which shares no factor with 32, so all
    // 96 combinations come up, each about 208 times in 20000 cases.
    const TMode mode = kModes[i % 4];
    TConverter converter =
        ConverterFor(mode, (i / 16) % 2 == 1 ? letters : scheme, (i / 4) % 2 == 1);
    TTextOptions options;
    options.DecodeCodes = (i / 8) % 2 == 1;
    if (i % 3 == 1) options.Encoding = TEncoding::Windows1253;
    if (i % 3 == 2) options.Encoding = TEncoding::Utf8;

    std::string fast, slow, inPlace = bytes;
    const TTextResult a = converter.ConvertText(bytes, options, fast);
    // One converter serves all three calls, so a conversion that left state behind for the next
    // would show up as a difference.
    const TTextResult b = ThroughADocument(bytes, converter, options, slow);
    const TTextResult c = converter.ConvertTextInPlace(inPlace, options);
    ASSERT_EQ(a.Status, b.Status) << i;
    ASSERT_EQ(c.Status, b.Status) << i;
    // In place, a conversion that fails must leave the input bytes as they were.
    ASSERT_EQ(inPlace, c.Status == TTextStatus::Ok ? slow : bytes) << i;
    // The reference returns before it sets Encoding in this case, so there is nothing more to
    // compare.
    if (a.Status == TTextStatus::InvalidUtf8) continue;
    ASSERT_EQ(a.Encoding, b.Encoding) << i;
    if (a.Status == TTextStatus::Unencodable) {
      ASSERT_EQ(a.Line, b.Line) << i;
      // The output of a failed conversion is left out of the comparison; only the line number has
      // to agree.
      continue;
    }
    ASSERT_EQ(fast, slow) << "case " << i << " mode " << mode;
  }
}

TEST(ConvertText, ToASinkInPiecesAsToAString) {
  // Long enough to go out in pieces: lines of Greek and Greeklish with tags
  // and sigmas, in UTF-8 and in Windows-1253.
  std::string utf8, cp1253;
  // The loop watches the Windows-1253 text, the shorter one since its Greek letters take one byte
  // instead of two, so both texts pass nine million bytes.
  for (int i = 0; cp1253.size() < 9'000'000; ++i) {
    utf8 += i % 3 == 0 ? "<b>\xCF\x83\xCE\xB1\xCF\x83</b> as, sas\r\n"
                       : "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7 kalhs <i\r\n";
    cp1253 += i % 3 == 0 ? "<b>\xF3\xE1\xF3</b> as, sas\r\n" : "\xEA\xE1\xEB\xE7 kalhs <i\r\n";
  }
  const std::string* texts[] = {&utf8, &cp1253};
  for (const std::string* bytes : texts) {
    for (const TMode mode : {cmDefaultToGreeklish, cmDefaultToGreek}) {
      for (const bool html : {false, true}) {
        TConverter converter = ConverterFor(mode, {}, html);
        std::string whole, pieces;
        std::size_t count = 0;
        const TTextResult a = converter.ConvertText(*bytes, {}, whole);
        const TTextResult b = converter.ConvertText(*bytes, {}, [&](std::string_view piece) {
          pieces += piece;
          ++count;
          return true;
        });
        EXPECT_EQ(a.Status, TTextStatus::Ok);
        EXPECT_EQ(b.Status, TTextStatus::Ok);
        EXPECT_EQ(a.Encoding, b.Encoding);
        // With a single piece, the comparison below would prove nothing about how pieces join.
        EXPECT_GT(count, 1u);
        // Compared as a bool because EXPECT_EQ would print both multi-megabyte strings on a
        // mismatch.
        EXPECT_TRUE(whole == pieces) << "mode " << mode << " html " << html;
      }
    }
  }
  // A sink that refuses stops the conversion; forced UTF-8 that is not
  // reaches no sink.
  TConverter converter(TDirection::ToGreek);
  std::size_t count = 0;
  const auto refuse = [&](std::string_view) { return ++count, false; };
  // The sink's false is an order to stop: it has been called once and must not be called again.
  EXPECT_EQ(converter.ConvertText(utf8, {}, refuse).Status, TTextStatus::Stopped);
  EXPECT_EQ(count, 1u);
  TTextOptions forced;
  forced.Encoding = TEncoding::Utf8;
  // The count is not reset, so its still being 1 afterwards shows that the bytes were found
  // invalid before any piece went out.
  EXPECT_EQ(converter.ConvertText(cp1253, forced, refuse).Status, TTextStatus::InvalidUtf8);
  EXPECT_EQ(count, 1u);
}

TEST(ConvertTextInPlace, LongTextsWithTheirFirstNonUtf8ByteEarlyOrLate) {
  const std::string utf8Greek = "\xCE\xB1\xCF\x83 ";  // "ασ "
  std::string late;
  while (late.size() < 200'000) late += utf8Greek;
  // Copied before the stray byte is added to the end of late, so each text holds exactly one such
  // byte: at offset 0 here, at offset 200000 there.
  std::string early = "\xE1" + late;  // Windows-1253 α first
  late += "\xE1";
  // The third text drops the last byte again and is well-formed UTF-8 to its end.
  for (const std::string& bytes : {early, late, late.substr(0, late.size() - 1)}) {
    for (const TMode mode : {cmDefaultToGreeklish, cmDefaultToGreek}) {
      std::string inPlace = bytes, slow;
      TConverter converter = ConverterFor(mode, {}, false);
      const TTextResult r = converter.ConvertTextInPlace(inPlace, {});
      const TTextResult expected = ThroughADocument(bytes, converter, {}, slow);
      EXPECT_EQ(r.Encoding, expected.Encoding);
      EXPECT_TRUE(inPlace == slow);
    }
  }
}

// Texts the rule reads as UTF-8 with stand-ins, or as UTF-16, convert as
// their documents do, and the malformed sequences are reported.
TEST(ConvertText, MalformedUtf8AndUtf16AgreeWithTheDocument) {
  // The 240 bytes of well-formed Greek outweigh the single stray byte in the first two texts,
  // which are then read as UTF-8 with that byte kept.
  std::string greek;
  for (int i = 0; i < 120; ++i) greek += "\xCE\xB8";  // θ
  // The s suffix keeps the embedded zero bytes; a plain pointer to the literal would end at the
  // first one. The text is a byte order mark, "ka", CR LF and "s#E9", so a code is present for the
  // runs that decode them.
  const std::string utf16Le =
      "\xFF\xFE"
      "k\0a\0\r\0\n\0s\0#\0E\0"
      "9\0"s;
  const std::string utf16Be = "\xFE\xFF\0k\0\xE1\0\n"s;
  const std::string texts[] = {greek + "\nsas\xE1\n", "\x80" + greek, utf16Le, utf16Be};
  for (const std::string& bytes : texts)
    for (const TMode mode : {cmDefaultToGreeklish, cmDefaultToGreek})
      for (const bool codes : {false, true}) {
        TConverter converter = ConverterFor(mode, {}, false);
        TTextOptions options;
        options.DecodeCodes = codes;
        std::string fast, slow, inPlace = bytes;
        const TTextResult a = converter.ConvertText(bytes, options, fast);
        const TTextResult b = ThroughADocument(bytes, converter, options, slow);
        const TTextResult c = converter.ConvertTextInPlace(inPlace, options);
        EXPECT_EQ(a.Status, TTextStatus::Ok);
        EXPECT_EQ(c.Status, TTextStatus::Ok);
        EXPECT_EQ(a.Encoding, b.Encoding);
        EXPECT_EQ(fast, slow);
        EXPECT_EQ(inPlace, slow);
        EXPECT_EQ(a.Malformed, DecodeDocument(bytes).Malformed);
        EXPECT_EQ(c.Malformed, a.Malformed);
      }
  std::string out;
  TConverter toGreek(TDirection::ToGreek);
  EXPECT_EQ(toGreek.ConvertText(greek + "\nsas\xE1\n", {}, out).Malformed,
            (TMalformedUtf8{1, 244, 1}));
  // The last sigma stays σ and not ς, because the kept stray byte after it does not count as the
  // end of the word.
  EXPECT_TRUE(out.ends_with("\nσασ\xE1\n")) << out.substr(out.size() - 8);
  out.clear();
  EXPECT_EQ(toGreek.ConvertText(utf16Be, {}, out).Encoding, TEncoding::Utf16Be);
  EXPECT_EQ(out, "\xFE\xFF\x03\xBA\0\xE1\0\n"s);  // κ; á is no Latin letter of the table
}

TEST(ConvertText, ForcedEncodingsRefuseWhatTheyCannotRead) {
  TConverter converter(TDirection::ToGreek);
  std::string out, text = "ok\nab\xE1\xE2\n";
  TTextOptions utf8;
  utf8.Encoding = TEncoding::Utf8;
  TTextResult r = converter.ConvertText(text, utf8, out);
  EXPECT_EQ(r.Status, TTextStatus::InvalidUtf8);
  EXPECT_EQ(r.Malformed, (TMalformedUtf8{2, 5, 1}));
  r = converter.ConvertTextInPlace(text, utf8);
  EXPECT_EQ(r.Status, TTextStatus::InvalidUtf8);
  EXPECT_EQ(r.Malformed, (TMalformedUtf8{2, 5, 1}));
  EXPECT_EQ(text, "ok\nab\xE1\xE2\n");
  TTextOptions utf16;
  utf16.Encoding = TEncoding::Utf16Le;
  // Three bytes cannot be divided into 16-bit units.
  EXPECT_EQ(converter.ConvertText("abc", utf16, out).Status, TTextStatus::InvalidUtf16);
}

TEST(ConvertText, KeepsLineEndsAndAppendsToOutput) {
  std::string out = "head:";
  const auto r = TConverter(TDirection::ToGreek).ConvertText("kalh\r\nsas\nas", {}, out);
  EXPECT_EQ(r.Status, TTextStatus::Ok);
  // Input of pure ASCII is reported as UTF-8, and the Greek output is written in it.
  EXPECT_EQ(r.Encoding, TEncoding::Utf8);
  EXPECT_EQ(out, "head:καλη\r\nσασ\nας");  // CR LF text: the lone LF is no word end
}

}  // namespace
}  // namespace zelt
