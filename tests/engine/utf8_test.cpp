#include "engine/utf8.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(Utf8, Validity) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"ascii", "kalimera\r\n", true},
      {"greek", "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7", true},
      {"astral", "\xF0\x9F\x98\x80", true},
      {"max", "\xF4\x8F\xBF\xBF", true},
      {"nul inside", std::string("a\0b", 3), true},
      {"overlong two", "\xC0\xAF", false},
      {"overlong three", "\xE0\x80\xAF", false},
      {"overlong four", "\xF0\x80\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above max", "\xF4\x90\x80\x80", false},
      {"truncated", "ab\xCE", false},
      {"lone continuation", "\x80", false},
      {"windows-1253 greek", "\xEA\xE1\xEB\xDE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
    EXPECT_EQ(DecodeUtf8(c.bytes).has_value(), c.valid) << c.name;
  }
}

TEST(Utf8, RoundTrip) {
  const std::u16string text = u"Καλημέρα, ἀγάπη 😀 \u00A0end";
  const std::string bytes = EncodeUtf8(text);
  EXPECT_EQ(DecodeUtf8(bytes), text);
  EXPECT_EQ(EncodeUtf8(u"\u03B1"), "\xCE\xB1");
}

TEST(Utf8, LoneSurrogateIsWrittenAsReplacementCharacter) {
  EXPECT_EQ(EncodeUtf8(std::u16string(1, char16_t(0xD800)) + u"a"),
            "\xEF\xBF\xBD"
            "a");
}

}  // namespace
}  // namespace zelt
