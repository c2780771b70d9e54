#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "engine/byte_passes.h"
#include "engine/char_tables.h"
#include "engine/converter.h"
#include "engine/utf8_map.h"

namespace zelt {
namespace {

using namespace std::string_literals;

// Every reader of UTF-8 (validating, decoding, scanning, the table map, the
// byte passes and whole texts) against one table, each case after ASCII and
// Greek of every length a fast path can stop at.
TEST(Utf8, Validity) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  // Many rows sit on either side of a limit: C1 BF is overlong and C2 80 is the first valid pair,
  // E0 9F BF is overlong and E0 A0 80 is valid, F4 8F BF BF is the last code point and F4 90 80 80
  // lies past it. A new row must stay valid or malformed whatever ASCII follows it.
  const Case cases[] = {
      {"empty", "", true},
      {"ascii", "kalimera\r\n", true},
      {"greek", "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7", true},
      {"astral", "\xF0\x9F\x98\x80", true},
      {"max", "\xF4\x8F\xBF\xBF", true},
      {"nul inside", std::string("a\0b", 3), true},
      {"smallest two", "\xC2\x80", true},
      {"largest two", "\xDF\xBF", true},
      {"smallest three", "\xE0\xA0\x80", true},
      {"euro sign", "\xE2\x82\xAC", true},
      {"last before the surrogates", "\xED\x9F\xBF", true},
      {"first after the surrogates", "\xEE\x80\x80", true},
      {"largest three", "\xEF\xBF\xBF", true},
      {"smallest four", "\xF0\x90\x80\x80", true},
      {"overlong two", "\xC0\xAF", false},
      {"overlong two, largest", "\xC1\xBF", false},
      {"overlong three", "\xE0\x80\xAF", false},
      {"overlong three, largest", "\xE0\x9F\xBF", false},
      {"overlong four", "\xF0\x80\x80\xAF", false},
      {"overlong four, largest", "\xF0\x8F\xBF\xBF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"low surrogate", "\xED\xBF\xBF", false},
      {"above max", "\xF4\x90\x80\x80", false},
      {"lead above F4", "\xF5\x80\x80\x80", false},
      {"byte FF", "\xFF", false},
      {"truncated", "ab\xCE", false},
      {"three cut short", "\xE2\x82", false},
      {"four cut short", "\xF0\x9F\x98", false},
      {"lead, then ASCII",
       "\xCE"
       "a",
       false},
      {"lead, then a lead", "\xCE\xCE\xB1", false},
      {"continuation too many", "\xCE\xB1\xB1", false},
      {"lone continuation", "\x80", false},
      {"windows-1253 greek", "\xEA\xE1\xEB\xDE", false},
  };
  const TCharTable table = BuildDefaultToGreek();
  TUtf8Map map = *TUtf8Map::Of(table);
  TMultiPairs asciiPairs{}, greekPairs{};
  asciiPairs[0] = {u"th", u"θ"};
  greekPairs[0] = {u"θ", u"th"};
  const TCharTable toGreeklish = BuildDefaultToGreeklish();
  // One converter has a pair that starts from ASCII letters and the other a pair that starts from
  // a Greek one. Of may give no converter for a set of pairs, hence the assertion before either is
  // used.
  const auto asciiBytes = TPairBytes::Of(asciiPairs, table, TEncoding::Utf8, false, true);
  const auto greekBytes = TPairBytes::Of(greekPairs, toGreeklish, TEncoding::Utf8, false, true);
  ASSERT_TRUE(asciiBytes && greekBytes);
  TConvScheme scheme;
  // Only the pairs towards Greek are set, as all three converters below go that way.
  scheme.MultiToGreek = asciiPairs;
  TConverter converters[] = {TConverter(TDirection::ToGreek), TConverter(TDirection::ToGreek, true),
                             TConverter(TDirection::ToGreek, scheme)};
  TTextOptions utf8;
  // Forced, because otherwise ConvertText settles the encoding itself and a malformed text need
  // not be refused.
  utf8.Encoding = TEncoding::Utf8;
  for (const Case& c : cases) {
    // The prefixes are well-formed, so none can absorb a lone continuation byte at the start of a
    // case. Their lengths gather around sixteen bytes: 15, 16 and 17 of ASCII, and seven Greek
    // letters with a space, which make 15 and let a longer sequence straddle the boundary.
    for (const std::string& before :
         {""s, "a"s, "abcdefghijklmno"s, "abcdefghijklmnop"s, "abcdefghijklmnopq"s, "\xCE\xB1"s,
          "\xCE\xB1\xCE\xB2 \xCE\xB3"s,
          "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\xCE\xB6\xCE\xB7 "s}) {
      // The suffixes are ASCII and cannot complete a sequence: "\xCE" stays cut short before "q".
      for (const std::string& after : {""s, "q"s, "abcdefghijklmnopq"s}) {
        const std::string bytes = before + c.bytes + after;
        const std::string name = std::string(c.name) + " after " + std::to_string(before.size()) +
                                 ", before " + std::to_string(after.size());
        EXPECT_EQ(IsValidUtf8(bytes), c.valid) << name;
        const std::optional<std::u16string> decoded = DecodeUtf8(bytes);
        EXPECT_EQ(decoded.has_value(), c.valid) << name;
        EXPECT_EQ(ScanUtf8(bytes).Malformed == 0, c.valid) << name;
        std::u16string lossless;
        AppendDecodedUtf8Lossless(bytes, lossless);
        if (c.valid) {
          EXPECT_EQ(decoded, lossless) << name;
        } else {
          EXPECT_TRUE(std::any_of(lossless.begin(), lossless.end(), IsUtf8StandIn)) << name;
        }
        for (const bool html : {false, true}) {
          std::string out;
          EXPECT_EQ(map.Append(bytes, html, out), c.valid) << name << (html ? ", html" : "");
        }
        // ConvertLine writes through a bare pointer and is not told the size of the buffer, so the
        // caller must provide Growth() bytes for each input byte plus kSlack. A smaller buffer
        // would be overrun.
        std::string line(asciiBytes->Growth() * bytes.size() + TPairBytes::kSlack, '\0');
        EXPECT_EQ(asciiBytes->ConvertLine(bytes, line.data()).has_value(), c.valid) << name;
        // Sized again, because the growth factor belongs to each converter and the two may differ.
        line.resize(greekBytes->Growth() * bytes.size() + TPairBytes::kSlack);
        // A line such pairs cannot take is given back undecided, but never a malformed one.
        if (!c.valid) {
          EXPECT_FALSE(greekBytes->ConvertLine(bytes, line.data())) << name;
        }
        for (TConverter& converter : converters) {
          std::string out;
          // Only refusal as invalid UTF-8 is compared, so a well-formed case passes here whichever
          // other status it ends with.
          EXPECT_EQ(converter.ConvertText(bytes, utf8, out).Status == TTextStatus::InvalidUtf8,
                    !c.valid)
              << name;
        }
      }
    }
  }
}

TEST(Utf8, RoundTrip) {
  // The text has characters of every encoded length: "e" takes one byte, "α" two, "ἀ" three, and
  // the emoji four, from a surrogate pair in UTF-16.
  const std::u16string text = u"Καλημέρα, ἀγάπη 😀 \u00A0end";
  const std::string bytes = EncodeUtf8(text);
  EXPECT_EQ(DecodeUtf8(bytes), text);
  EXPECT_EQ(EncodeUtf8(u"\u03B1"), "\xCE\xB1");
}

// Writing takes Latin and Greek without a branch a character: random mixes
// of one-, two-, three- and four-byte characters and stand-ins, of every
// length, read back as written.
TEST(Utf8, RandomMixesReadBackAsWritten) {
  const std::u16string pieces[] = {u"a",
                                   u" ",
                                   u"\u007F",
                                   u"\u0080",
                                   u"ά",
                                   u"\u07FF",
                                   u"€",
                                   u"\uFFFD",
                                   u"😀",
                                   u"\uD7FF",
                                   u"\uE000",
                                   std::u16string(1, Utf8StandIn(0x80)),
                                   std::u16string(1, Utf8StandIn(0xFF))};
  std::mt19937 rng(20270102);
  for (int round = 0; round < 2000; ++round) {
    std::u16string text;
    const std::size_t count = round % 40;
    for (std::size_t i = 0; i < count; ++i)
      text += pieces[rng() % (rng() % 4 == 0 ? std::size(pieces) : 5)];
    std::u16string back;
    AppendDecodedUtf8Lossless(EncodeUtf8(text), back);
    EXPECT_EQ(back, text) << round;
  }
}

TEST(Utf8, LoneSurrogateIsWrittenAsReplacementCharacter) {
  EXPECT_EQ(EncodeUtf8(std::u16string(1, char16_t(0xD800)) + u"a"),
            "\xEF\xBF\xBD"
            "a");
  // Below and above the stand-ins' range.
  EXPECT_EQ(EncodeUtf8(std::u16string{char16_t(0xDC7F), char16_t(0xDD00)}),
            "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, StandInsAreWrittenAsTheirBytes) {
  EXPECT_EQ(EncodeUtf8(std::u16string{u'a', Utf8StandIn(0x80), Utf8StandIn(0xFF), u'β'}),
            "a\x80\xFF\xCE\xB2");
}

// Each malformed sequence is the longest start of a well-formed sequence at
// its place, or one byte; each of its bytes becomes its stand-in.
TEST(Utf8, LosslessDecodingAndScan) {
  // Must stay constexpr: S + 0x80 is an int, and only a constant that fits may go into a braced
  // list of char16_t without counting as narrowing.
  constexpr char16_t S = 0xDC00;  // stand-in base: S + byte
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string decoded;
    std::size_t multiByte;
    std::size_t malformed;
    std::size_t first;
  };
  // Malformed counts sequences, not bytes. F0 9F 98 at the end is the start of a valid sequence,
  // so its three bytes count once, at offset 2 after "α". In ED A0 80 the A0 may not follow ED, so
  // each byte stands alone and the count is 3.
  const Case cases[] = {
      {"well-formed", "a\xCE\xB1\xF0\x9F\x98\x80", u"aα\U0001F600", 2, 0, 0},
      {"lone continuation",
       "a\x80"
       "b",
       {u'a', S + 0x80, u'b'},
       0,
       1,
       1},
      {"cut-short three-byte",
       "\xE2\x82"
       "a",
       {S + 0xE2, S + 0x82, u'a'},
       0,
       1,
       0},
      {"cut short at the end",
       "\xCE\xB1\xF0\x9F\x98",
       {u'α', S + 0xF0, S + 0x9F, S + 0x98},
       1,
       1,
       2},
      {"overlong: each byte alone", "\xC0\xAF", {S + 0xC0, S + 0xAF}, 0, 2, 0},
      {"surrogate: each byte alone after the lead",
       "\xED\xA0\x80",
       {S + 0xED, S + 0xA0, S + 0x80},
       0,
       3,
       0},
      {"above U+10FFFF", "\xF4\x90", {S + 0xF4, S + 0x90}, 0, 2, 0},
      {"windows-1253", "\xEA\xE1\xEB", {S + 0xEA, S + 0xE1, S + 0xEB}, 0, 3, 0},
      {"ASCII after eight",
       "abcdefgh\xFF",
       {u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', S + 0xFF},
       0,
       1,
       8},
  };
  for (const Case& c : cases) {
    // The "x" already in the string shows that decoding appends and does not clear.
    std::u16string out = u"x";
    AppendDecodedUtf8Lossless(c.bytes, out);
    EXPECT_EQ(out, u"x" + c.decoded) << c.name;
    EXPECT_EQ(EncodeUtf8(c.decoded), c.bytes) << c.name;
    const TUtf8Scan scan = ScanUtf8(c.bytes);
    EXPECT_EQ(scan.MultiByte, c.multiByte) << c.name;
    EXPECT_EQ(scan.Malformed, c.malformed) << c.name;
    if (c.malformed > 0) {
      // With nothing malformed First has no meaning to check, and the 0 in such a row is only a
      // filler.
      EXPECT_EQ(scan.First, c.first) << c.name;
    }
  }
}

// Runs of ASCII are skipped in blocks: every place a sequence can fall in a
// block is counted the same.
TEST(ScanUtf8, CountsSequencesAtEveryPlaceAfterAsciiRuns) {
  for (std::size_t n = 0; n < 40; ++n) {
    // The two whole sequences are "\xCE\xAC" and "\xE2\x82\xAC"; the two malformed ones are FF and
    // the final CE with nothing after it. FF follows n letters and one two-byte sequence, so it is
    // at n + 2, for example 18 when n is 16.
    const std::string text = std::string(n, 'a') + "\xCE\xAC\xFF" + std::string(n, 'b') +
                             "\xE2\x82\xAC" + std::string(n % 17, 'c') + "\xCE";
    const TUtf8Scan scan = ScanUtf8(text);
    EXPECT_EQ(scan.MultiByte, 2u) << n;
    EXPECT_EQ(scan.Malformed, 2u) << n;
    EXPECT_EQ(scan.First, n + 2) << n;
  }
}

// Greek text is scanned sixteen bytes at a time; random mixes of pieces that
// each start and end a sequence show every way a block can hold them.
TEST(ScanUtf8, RandomMixesCountAsTheirPieces) {
  struct Piece {
    std::string bytes;
    std::size_t multiByte;
    std::size_t malformed;
  };
  // The order matters: the first eight rows must stay the well-formed ones, as the draw below
  // takes its clean pieces from them by index. No row may end in an unfinished sequence, or the
  // next piece could complete it and the expected sums would be wrong.
  const Piece pieces[] = {
      {"a", 0, 0},
      {" ", 0, 0},
      {"\xCE\xAC", 1, 0},
      {"\xCF\x83", 1, 0},
      {"\xC2\x80", 1, 0},
      {"\xDF\xBF", 1, 0},
      {"\xE2\x82\xAC", 1, 0},
      {"\xF0\x9F\x98\x80", 1, 0},
      {"\xFF", 0, 1},
      {"\xC0", 0, 1},
      {"\xC1\xBF", 0, 2},
      {"\xAC", 0, 1},
      {"\xCE\x61", 0, 1},  // a lead, then "a"
      {"\xE2\x82\x61", 0, 1},
      {"\xED\xA0\x80", 0, 3},
  };
  std::mt19937 rng(20261214);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    TUtf8Scan expected;
    const std::size_t count = rng() % 120;
    // Mostly valid Greek and ASCII, so long runs reach the block scan.
    const bool clean = rng() % 2 == 0;
    for (std::size_t i = 0; i < count; ++i) {
      // In a clean round about one draw in fifty is still taken from the whole table, so long
      // valid runs are now and then broken by a malformed piece.
      const Piece& piece = pieces[rng() % (clean && rng() % 50 != 0 ? 8 : std::size(pieces))];
      // Taken before the piece is appended, when the size of the text is the offset of its first
      // byte. That is the right place because each malformed piece is already malformed at its
      // first byte.
      if (piece.malformed > 0 && expected.Malformed == 0) expected.First = text.size();
      expected.MultiByte += piece.multiByte;
      expected.Malformed += piece.malformed;
      text += piece.bytes;
    }
    const TUtf8Scan scan = ScanUtf8(text);
    ASSERT_EQ(scan.MultiByte, expected.MultiByte) << round;
    ASSERT_EQ(scan.Malformed, expected.Malformed) << round;
    if (expected.Malformed > 0) {
      ASSERT_EQ(scan.First, expected.First) << round;
    }
  }
}

}  // namespace
}  // namespace zelt
