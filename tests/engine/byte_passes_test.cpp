/*
 * Compares the conversion that works on encoded bytes, TPairBytes, with the general one that works
 * on UTF-16 lines. The line tests build a converter and a plan that shares its letter table for
 * each pair list, convert the same line both ways and compare the bytes. A list can be refused as
 * a whole and a single line can be declined, so they also check what is taken, or the comparison
 * could pass on nothing. Whole texts are held to decoding the document, converting its lines and
 * encoding them again.
 */
#include "engine/byte_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "convert_in_blocks.h"
#include "engine/converter.h"
#include "engine/cp1253.h"
#include "engine/text_stream.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

using namespace std::string_literals;

// A pair list, the pieces lines are made of, and whether the byte passes
// take the list for Windows-1253 and for UTF-8 text.
struct TPairCase {
  const char* Name;
  TDirection Direction;
  std::vector<TMultiPair> Pairs;
  // Drawn with equal chance, so a piece listed three times, like a in one case below, comes up
  // three times as often.
  std::vector<std::u16string> Pieces;
  bool InWindows1253;
  bool InUtf8;
};

std::vector<TPairCase> PairCases() {
  // Single letters rather than whole sources, so sources form by chance and can overlap: in γγκ
  // both γγ and γκ occur, and the pair listed first gets its letters.
  const std::vector<std::u16string> greek = {u"θ", u"η", u"ο", u"υ", u"ύ", u"γ", u"κ", u"Θ",
                                             u"Η", u"σ", u"ς", u"α", u" ", u",", u"<", u">"};
  const std::vector<std::u16string> latin = {u"t", u"h", u"c", u"p", u"s", u"k", u"o", u"u",
                                             u"m", u"n", u"g", u"a", u"i", u"v", u"w", u"T",
                                             u"H", u"M", u"P", u" ", u".", u"<", u">"};
  const std::vector<std::u16string> abc = {u"a", u"b", u"c", u"<", u">", u" "};
  return {
      {"the benchmark's pairs to Greeklish",
       TDirection::ToGreeklish,
       {{u"θ", u"th"},
        {u"ου", u"ou"},
        {u"ού", u"ou"},
        {u"γγ", u"ng"},
        {u"γκ", u"gk"},
        {u"ηυ", u"iv"},
        {u"Θ", u"Th"},
        {u"ΘΗ", u"THI"}},
       greek,
       true,
       true},
      {"the benchmark's pairs to Greek",
       TDirection::ToGreek,
       {{u"th", u"θ"},
        {u"ps", u"ψ"},
        {u"ks", u"ξ"},
        {u"ou", u"ου"},
        {u"mp", u"μπ"},
        {u"nt", u"ντ"},
        {u"ng", u"γγ"},
        {u"gk", u"γκ"},
        {u"ai", u"αι"},
        {u"iv", u"ηυ"},
        {u"MP", u"ΜΠ"},
        {u"TH", u"Θ"},
        {u"w", u"ω"}},
       latin,
       true,
       true},
      {"overlapping and three-letter sources",
       TDirection::ToGreek,
       {{u"aab", u"X"},
        {u"ab", u"YZ"},
        {u"b", u"ZZZ"},
        {u"ba", u"W"},
        {u"aaa", u"V"},
        {u"ca", u"Q"}},
       abc,
       true,
       true},
      {"more occurrences than a pair searches for",
       TDirection::ToGreeklish,
       {{u"a", u"xy"}, {u"bc", u"z"}},
       {u"a", u"a", u"a", u"b", u"c", u"<", u">"},
       true,
       true},
      {"undefined codes, € and a letter only UTF-8 has",
       TDirection::ToGreek,
       {{u"\uF7AA", u"q"}, {u"€a", u"E"}, {u"ё", u"e"}, {u"a\uF7FF", u"xy"}},
       {u"\uF7AA", u"\uF7FF", u"€", u"ё", u"a", u"b", u"s", u" "},
       true,
       true},
      {"final sigma where pairs and other characters meet",
       TDirection::ToGreek,
       {{u".w", u"ξ"}, {u"x", u"σ"}, {u"q", u",σ"}, {u"zz", u"σ.σ"}, {u"y", u"."}},
       {u"s", u"x", u"q", u"z", u"y", u" ", u",", u".", u"w", u"σ", u"ё", u"€", u"a", u"😀"},
       true,
       true},
      {"long lines with few occurrences",
       TDirection::ToGreeklish,
       {{u"θ", u"th"}, {u"ου", u"ou"}},
       [] {  // lines of thousands of characters that the quick scan takes
         std::vector<std::u16string> pieces(9, u"καλημέρα σας ");
         pieces.push_back(u"θάλασσα ουρανός ");
         return pieces;
       }(),
       true,
       true},
      {"a target a later source holds",
       TDirection::ToGreek,
       {{u"ab", u"c"}, {u"c", u"d"}},
       abc,
       false,
       false},
      {"a target Windows-1253 lacks", TDirection::ToGreeklish, {{u"a", u"ё"}}, abc, false, true},
  };
}

// The case's pairs after three free ones.
TMultiPairs PairsOf(const TPairCase& c) {
  // std::copy does not check the end of the list, so a case can hold at most kMaxPairs - 3 pairs.
  TMultiPairs pairs;
  std::copy(c.Pairs.begin(), c.Pairs.end(), pairs.begin() + 3);
  return pairs;
}

TConverter ConverterOf(const TPairCase& c, bool html) {
  // Only the list of the wanted direction is filled. The underscores in LatinLetters stand at Q
  // and W, which therefore stay Latin unless a pair takes them, as w does in the benchmark's list.
  TConvScheme scheme;
  scheme.GreekLetters = kDefaultGreekLetters;
  scheme.LatinLetters = u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ";
  (c.Direction == TDirection::ToGreek ? scheme.MultiToGreek : scheme.MultiToGreeklish) = PairsOf(c);
  return TConverter(c.Direction, scheme, html);
}

// Windows-1253 takes one byte for a character it has, so callers read a result of another length
// than the text as a sign that a character is lacking.
std::string Encoded(std::u16string_view text, TEncoding encoding) {
  std::string bytes;
  if (encoding == TEncoding::Utf8) return EncodeUtf8(text);
  EncodeCp1253(text, bytes);
  return bytes;
}

// Lines of the case's pieces, now and then long ones, in `encoding`.
std::u16string RandomLine(const TPairCase& c, TEncoding encoding, std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> pick(0, c.Pieces.size() - 1);
  // Mostly up to 30 units; one line in 16 gets 250 more and one in 64 gets 5000 more, enough for a
  // pair to run past its limit of searches.
  const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 30)(rng) +
                        (rng() % 16 == 0 ? std::size_t{250} : 0) +
                        (rng() % 64 == 0 ? std::size_t{5000} : 0);
  std::u16string line;
  // A piece the encoding lacks is drawn again, so at least one piece of a case must be encodable
  // or the loop would not end. The last piece may carry the line past n.
  while (line.size() < n) {
    const std::u16string& piece = c.Pieces[pick(rng)];
    if (encoding == TEncoding::Utf8 || Encoded(piece, encoding).size() == piece.size())
      line += piece;
  }
  return line;
}

TEST(PairBytes, LinesAgreeWithTheGeneralPasses) {
  std::mt19937 rng(1253);
  for (const TPairCase& c : PairCases()) {
    for (const TEncoding encoding : {TEncoding::Windows1253, TEncoding::Utf8}) {
      for (const bool html : {false, true}) {
        TConverter converter = ConverterOf(c, html);
        auto plan = TPairBytes::Of(PairsOf(c), converter.Table(), encoding, html,
                                   c.Direction == TDirection::ToGreek);
        ASSERT_EQ(plan.has_value(), encoding == TEncoding::Utf8 ? c.InUtf8 : c.InWindows1253)
            << c.Name;
        if (!plan) continue;
        int taken = 0;
        for (int i = 0; i < 3000; ++i) {
          std::u16string line = RandomLine(c, encoding, rng);
          const std::string bytes = Encoded(line, encoding);
          // ConvertLine writes through a bare pointer, so the room is set aside beforehand: the
          // plan's growth for each input byte and a fixed slack.
          std::string out(plan->Growth() * bytes.size() + TPairBytes::kSlack, '\0');
          const auto n = plan->ConvertLine(bytes, out.data());
          if (!n) continue;
          ++taken;
          // This converts the line in place, so it must come after the bytes were taken from it.
          converter.ConvertLine(line);
          ASSERT_EQ(out.substr(0, *n), Encoded(line, encoding))
              << c.Name << (html ? " html" : "") << " line " << i;
        }
        // Where a source is beyond ASCII, UTF-8 lines beyond it go the
        // Windows-1253 way, and those with a character it lacks the general.
        const auto beyondAscii = [](std::u16string_view text) {
          return std::any_of(text.begin(), text.end(), [](char16_t u) { return u >= 0x80; });
        };
        const bool lacking =
            encoding == TEncoding::Utf8 &&
            std::any_of(c.Pairs.begin(), c.Pairs.end(),
                        [&](const TMultiPair& p) { return beyondAscii(p.Source); }) &&
            std::any_of(c.Pieces.begin(), c.Pieces.end(), [](const std::u16string& piece) {
              return Encoded(piece, TEncoding::Windows1253).size() != piece.size();
            });
        // More than 1000 of the 3000 lines must be taken, so the comparison above cannot pass
        // because the plan declined nearly everything. The list with ё in both its sources and its
        // pieces is exempt for UTF-8.
        if (!lacking) {
          EXPECT_GT(taken, 1000) << c.Name;
        }
      }
    }
  }
}

template <class TText>
TText Repeated(const TText& piece, std::size_t n) {
  TText text;
  for (std::size_t i = 0; i < n; ++i) text += piece;
  return text;
}

// Takes literals, which Repeated cannot: it would deduce an array type and fail to return it.
std::u16string Times(std::u16string_view piece, std::size_t n) {
  return Repeated(std::u16string(piece), n);
}

// Lines where pairs find more occurrences than they search for: past its
// limit a pair's occurrences are plain text, which later pairs may match.
struct TLongCase {
  const char* Name;
  TDirection Direction;
  std::vector<TMultiPair> Pairs;
  std::u16string Line;
  bool Html;
  bool Taken;  // by the byte passes
};

// The limit is 101 searches for a pair. In the overlap past the limit, the leading 101 ab use it
// up, so in each abc that follows bc is still whole and becomes Y. In the next case abc stands
// first and loses its ab, so its bc is gone. With protected occurrences, the 60 in the tag leave a
// 41 searches, so 41 of the 100 ab behind it turn into xyb; they leave ab 41 again, so 41 of the
// remaining 59 become z and 18 stay.
std::vector<TLongCase> LongCases() {
  const auto a150 = Times(u"a", 150);
  return {
      {"one pair",
       TDirection::ToGreeklish,
       {{u"a", u"xy"}, {u"bc", u"z"}},
       a150 + u"bc",
       false,
       true},
      {"pairs interleaved, each past its limit",
       TDirection::ToGreek,
       {{u"th", u"θ"}, {u"ps", u"ψ"}, {u"ou", u"ου"}},
       Times(u"thalassa psomi ouranos ", 300),
       false,
       true},
      {"a line longer than the one-rebuild way takes",
       TDirection::ToGreek,
       {{u"th", u"θ"}, {u"ps", u"ψ"}},
       Times(u"thps ", 1500),
       false,
       true},
      {"a later pair overlapping an earlier one past its limit",
       TDirection::ToGreeklish,
       {{u"ab", u"X"}, {u"bc", u"Y"}},
       Times(u"ab", 101) + Times(u"abc", 5),
       false,
       true},
      {"a later pair overlapping an earlier one below its limit",
       TDirection::ToGreeklish,
       {{u"ab", u"X"}, {u"bc", u"Y"}},
       u"abc" + Times(u"ab", 200),
       false,
       false},
      {"a longer source from the same place once the shorter is done",
       TDirection::ToGreeklish,
       {{u"ab", u"X"}, {u"abc", u"Y"}, {u"ca", u"Z"}},
       Times(u"abc ", 150),
       false,
       true},
      {"three-letter sources overlapping past the limit",
       TDirection::ToGreek,
       {{u"aab", u"X"}, {u"ab", u"YZ"}, {u"b", u"ZZZ"}, {u"ba", u"W"}},
       Times(u"b ", 101) + Times(u"ba ", 101) + Times(u"ab ", 101) + Times(u"aaba", 30),
       false,
       true},
      {"protected occurrences count towards the limit",
       TDirection::ToGreeklish,
       {{u"a", u"xy"}, {u"ab", u"z"}},
       u"<" + Times(u"ab", 60) + u">" + Times(u"ab", 100),
       true,
       true},
      {"overlapping occurrences in a tag each count",
       TDirection::ToGreeklish,
       {{u"aa", u"x"}, {u"a", u"y"}},
       u"<" + Times(u"a", 70) + u"> " + Times(u"a ", 120) + u"<a",
       true,
       true},
      {"final sigma where a pair stops replacing",
       TDirection::ToGreek,
       {{u"x", u"σ"}, {u"q", u"ks"}},
       Times(u"x q,", 130) + u"x",
       false,
       true},
  };
}

TEST(PairBytes, LinesPastTheLimitOfSearches) {
  for (const TLongCase& c : LongCases()) {
    TPairCase pairCase{c.Name, c.Direction, c.Pairs, {}, true, true};
    for (const TEncoding encoding : {TEncoding::Windows1253, TEncoding::Utf8}) {
      TConverter converter = ConverterOf(pairCase, c.Html);
      const auto plan = TPairBytes::Of(PairsOf(pairCase), converter.Table(), encoding, c.Html,
                                       c.Direction == TDirection::ToGreek);
      ASSERT_TRUE(plan.has_value()) << c.Name;
      const std::string bytes = Encoded(c.Line, encoding);
      std::string out(plan->Growth() * bytes.size() + TPairBytes::kSlack, '\0');
      const auto n = plan->ConvertLine(bytes, out.data());
      // An exact match, so a line that starts or stops being taken is noticed even where the bytes
      // agree.
      ASSERT_EQ(n.has_value(), c.Taken) << c.Name;
      std::u16string line = c.Line;
      converter.ConvertLine(line);
      if (n) {
        EXPECT_EQ(out.substr(0, *n), Encoded(line, encoding)) << c.Name;
      }
      // In a text, between other lines and past the room a text starts with.
      const std::string text = "ab\r\n" + Repeated(bytes + " ", 300) + "\r\nabc";
      TTextOptions options;
      options.Encoding = encoding;
      std::string converted, expected;
      ASSERT_EQ(converter.ConvertText(text, options, converted).Status, TTextStatus::Ok);
      // The expected bytes come from the long way round: decode, convert the lines, encode. A true
      // result of EncodeDocumentExactly means a character could not be encoded.
      std::optional<TDocument> doc = DecodeDocumentAs(text, encoding);
      ASSERT_TRUE(doc.has_value());
      converter.ConvertLines(doc->Lines);
      ASSERT_FALSE(EncodeDocumentExactly(*doc, expected));
      EXPECT_EQ(converted, expected) << c.Name;
    }
  }
}

// Whole texts, some with a malformed UTF-8 sequence or an unended last
// line, go as their documents do, in one piece and in blocks.
TEST(PairBytes, TextsAgreeWithConvertingTheDocument) {
  std::mt19937 rng(48);
  for (const TPairCase& c : PairCases()) {
    for (const TEncoding encoding : {TEncoding::Windows1253, TEncoding::Utf8}) {
      for (const bool html : {false, true}) {
        TConverter converter = ConverterOf(c, html);
        for (int i = 0; i < 200; ++i) {
          std::string bytes;
          for (int n = std::uniform_int_distribution<int>(1, 12)(rng); n > 0; --n) {
            bytes += Encoded(RandomLine(c, encoding, rng), encoding);
            // 0xCE opens a two-byte sequence, and here a line end or the end of the text follows
            // it, so the text is malformed.
            if (encoding == TEncoding::Utf8 && rng() % 64 == 0) bytes += "\xCE";
            bytes += n > 1 || i % 2 == 0 ? "\r\n" : "";
          }
          TTextOptions options;
          options.Encoding = encoding;
          std::string whole, blocks, expected;
          const TTextResult a = converter.ConvertText(bytes, options, whole);
          // Blocks of 37 bytes cut through lines, and at times through a CR LF pair or a two-byte
          // letter, so the stream has to carry the rest over.
          const TTextResult b = ConvertTextInBlocks(converter, bytes, options, 37, blocks);
          std::optional<TDocument> doc = DecodeDocumentAs(bytes, encoding);
          // This stands when decoding fails. Otherwise encoding decides: a ё written by a pair
          // gives Unencodable in Windows-1253.
          TTextStatus status = TTextStatus::InvalidUtf8;
          if (doc) {
            converter.ConvertLines(doc->Lines);
            status =
                EncodeDocumentExactly(*doc, expected) ? TTextStatus::Unencodable : TTextStatus::Ok;
          }
          ASSERT_EQ(a.Status, status) << c.Name;
          ASSERT_EQ(b.Status, status) << c.Name;
          // After a failure the expected text is not whole, so only the status is compared.
          if (status != TTextStatus::Ok) continue;
          ASSERT_EQ(whole, expected) << c.Name << (html ? " html" : "") << " text " << i;
          ASSERT_EQ(blocks, expected) << c.Name << (html ? " html" : "") << " text " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zelt
