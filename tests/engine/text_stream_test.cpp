#include "engine/text_stream.h"

#include <gtest/gtest.h>

#include <random>

#include "convert_in_blocks.h"
#include "engine/char_tables.h"
#include "mode_converter.h"

namespace zelt {
namespace {

using namespace std::string_literals;
using namespace test;

// Random texts made of the pieces that meet at a block's edge: line ends of
// both kinds (lone CR and LF in a CR LF text), sigmas before a line end, tags
// left open, «#xx» codes, marks, multi-byte and malformed UTF-8, fed in blocks
// of 1 to 7 bytes (and one larger), agree with converting the whole text.
TEST(ConvertTextInBlocks, AgreesWithTheWholeTextAtEveryBlockSize) {
  const auto [scheme, letters] = test::AgreementSchemes();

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
                                "\r\n",
                                "\xE8",
                                "\xF3",
                                "\xCE\xB8",
                                "\xCF\x83",
                                "\x81",
                                "\xCE",
                                "\xEF\xBB\xBF",
                                "\xE2\x82\xAC",
                                "\xF0\x9F\x98\x80",
                                "\0"s};
  std::mt19937 rng(2026);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int i = 0; i < 12000; ++i) {
    std::string bytes = i % 7 == 0 ? "\xEF\xBB\xBF" : "";
    for (int n = std::uniform_int_distribution<int>(0, 24)(rng); n > 0; --n)
      bytes += pieces[pick(rng)];
    // Mostly well-formed UTF-8 with a rare stray byte, so that some are kept as stand-ins.
    if (i % 5 == 0)
      for (int n = 0; n < 120; ++n) bytes += "\xCF\x83 ";
    const TMode mode = kModes[i % 4];
    TConverter converter =
        ConverterFor(mode, (i / 16) % 2 == 1 ? letters : scheme, (i / 4) % 2 == 1);
    TTextOptions options;
    options.DecodeCodes = (i / 8) % 2 == 1;
    if (i % 3 == 1) options.Encoding = TEncoding::Windows1253;
    if (i % 3 == 2) options.Encoding = TEncoding::Utf8;

    std::string whole;
    const TTextResult expected = converter.ConvertText(bytes, options, whole);
    for (const std::size_t block : {1, 2, 3, 4, 5, 6, 7, 64}) {
      std::string streamed;
      const TTextResult got = ConvertTextInBlocks(converter, bytes, options, block, streamed);
      ASSERT_EQ(got.Status, expected.Status) << i << " block " << block;
      ASSERT_EQ(got.Encoding, expected.Encoding) << i;
      ASSERT_EQ(got.Malformed, expected.Malformed) << i << " block " << block;
      if (expected.Status == TTextStatus::Unencodable) {
        ASSERT_EQ(got.Line, expected.Line) << i;
      } else if (expected.Status == TTextStatus::Ok) {
        ASSERT_EQ(streamed, whole) << "case " << i << " mode " << mode << " block " << block;
      }
    }
  }
}

// Fed a piece at a time, each line comes out as soon as its line end has
// come, and a malformed byte is located in the whole text.
TEST(StreamConverter, ConvertsEachLineAsItsEndArrivesAndLocatesMalformedBytes) {
  TConverter converter(TDirection::ToGreek);
  TStreamConverter stream(converter, {TEncoding::Utf8, TLineEnd::CrLf, false, false}, true);
  std::string out;
  ASSERT_TRUE(stream.Feed("kalos\r", out));
  EXPECT_EQ(out, "");  // the CR may start the line end
  ASSERT_TRUE(stream.Feed("\nas\nb", out));
  EXPECT_EQ(out, "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xBF\xCF\x82\r\n");
  EXPECT_EQ(stream.Pending(), 4u);  // "as\nb": a lone LF is no line end here
  out.clear();
  ASSERT_TRUE(stream.Feed("\r\nok\r\nx\xFF", out));  // the last line waits for its end
  EXPECT_FALSE(stream.Finish(out));
  EXPECT_EQ(stream.Result().Status, TTextStatus::InvalidUtf8);
  EXPECT_EQ(stream.Result().Malformed.Line, 3u);
  EXPECT_EQ(stream.Result().Malformed.Offset, 18u);
}

}  // namespace
}  // namespace zelt
