#include "engine/document.h"
#include "engine/hex_codes.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/utf8.h"

namespace zelt {
namespace {

using Lines = std::vector<std::u16string>;
using namespace std::literals;

std::string Show(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      s += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      s += "\\x";
      s += kHex[b >> 4];
      s += kHex[b & 0xF];
    }
  }
  return s;
}

TEST(DecodeDocument, DecidesEncodingAndLineEndAndSplitsOnlyAtTheLineEnd) {
  struct Case {
    std::string bytes;
    Lines lines;
    TEncoding encoding;
    TLineEnd lineEnd;
    bool bom;
    bool lastLineEnded;
  };
  constexpr auto U = TEncoding::Utf8;
  constexpr auto W = TEncoding::Windows1253;
  constexpr auto CrLf = TLineEnd::CrLf;
  constexpr auto Lf = TLineEnd::Lf;
  const Case cases[] = {
      // Counting lines: no empty line after the last line end.
      {"", {}, U, CrLf, false, true},
      {"a\r\nb\r\n", {u"a", u"b"}, U, CrLf, false, true},
      {"a\r\nb", {u"a", u"b"}, U, CrLf, false, false},
      {"a\r\n\r\n", {u"a", u""}, U, CrLf, false, true},
      {"\r\n", {u""}, U, CrLf, false, true},
      {"\r\n\r\n\r\n", {u"", u"", u""}, U, CrLf, false, true},
      {"a", {u"a"}, U, CrLf, false, false},
      // The first line end decides. A CR LF document: lone CR and lone LF
      // are characters of their line.
      {"a\rb\r\n", {u"a\rb"}, U, CrLf, false, true},
      {"a\r\r\n", {u"a\r"}, U, CrLf, false, true},
      {"a\r\n\n", {u"a", u"\n"}, U, CrLf, false, false},
      {"a\r\nb\nc\r\n", {u"a", u"b\nc"}, U, CrLf, false, true},
      // An LF document: a CR is a character, also before a later LF.
      {"a\nb\r\nc", {u"a", u"b\r", u"c"}, U, Lf, false, false},
      {"\n\r\n\r", {u"", u"\r", u"\r"}, U, Lf, false, false},
      {"a\nb\n", {u"a", u"b"}, U, Lf, false, true},
      {"a\nb", {u"a", u"b"}, U, Lf, false, false},
      {"\n\n", {u"", u""}, U, Lf, false, true},
      {"a\rb\nc\r", {u"a\rb", u"c\r"}, U, Lf, false, false},
      {"\n\r", {u"", u"\r"}, U, Lf, false, false},
      // Neither: one CR LF document line.
      {"a\rb\r", {u"a\rb\r"}, U, CrLf, false, false},
      // NUL and other control bytes stay in their line.
      {"a\0b\r\n\x1A\x01"s, {u"a\0b"s, u"\x1A\x01"}, U, CrLf, false, false},
      // Encoding: well-formed UTF-8, pure ASCII included, else Windows-1253.
      {"Καλή\n", {u"Καλή"}, U, Lf, false, true},
      {"\xF0\x9F\x98\x80", {u"\U0001F600"}, U, CrLf, false, false},
      {"\xCA\xE1\xEB\xDE\r\n", {u"Καλή"}, W, CrLf, false, true},
      {"\xC0\x80", {u"ΐ€"}, W, CrLf, false, false},            // overlong NUL
      {"\xED\xA0\x80", {u"ν\u00A0€"}, W, CrLf, false, false},  // a surrogate
      {"\xCE", {u"Ξ"}, W, CrLf, false, false},                 // cut short
      {"\x81\xFF", {u"\uF781\uF7FF"}, W, CrLf, false, false},  // undefined codes
      // A byte-order mark is remembered, not a character of the first line.
      {"\xEF\xBB\xBF"
       "a\r\n",
       {u"a"},
       U,
       CrLf,
       true,
       true},
      {"\xEF\xBB\xBF", {}, U, CrLf, true, true},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", {u"\uFEFF"}, U, CrLf, true, false},
      {"a\xEF\xBB\xBF", {u"a\uFEFF"}, U, CrLf, false, false},
      {"\xEF\xBB\xBF\xE1", {u"ο»Ώα"}, W, CrLf, false, false},  // no BOM in Windows-1253
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.bytes));
    const TDocument doc = DecodeDocument(c.bytes);
    EXPECT_EQ(doc.Lines, c.lines);
    EXPECT_EQ(doc.Format.Encoding, c.encoding);
    EXPECT_EQ(doc.Format.LineEnd, c.lineEnd);
    EXPECT_EQ(doc.Format.Bom, c.bom);
    EXPECT_EQ(doc.LastLineEnded, c.lastLineEnded);
  }
}

TEST(DecodeDocument, NewDocumentIsAnEmptyUtf8CrLfDocument) {
  const TDocument fresh;
  const TDocument empty = DecodeDocument("");
  EXPECT_EQ(fresh.Format.Encoding, empty.Format.Encoding);
  EXPECT_EQ(fresh.Format.LineEnd, empty.Format.LineEnd);
  EXPECT_TRUE(fresh.Lines.empty());
}

TEST(EncodeDocument, EndsEveryLineInTheDocumentsLineEnd) {
  struct Case {
    const char* name;
    TDocument doc;
    std::string bytes;
  };
  const auto Doc = [](Lines lines, TEncoding e, TLineEnd le, bool bom = false) {
    TDocument d;
    d.Lines = std::move(lines);
    d.Format.Encoding = e;
    d.Format.LineEnd = le;
    d.Format.Bom = bom;
    return d;
  };
  constexpr auto U = TEncoding::Utf8;
  constexpr auto W = TEncoding::Windows1253;
  const Case cases[] = {
      {"empty", Doc({}, U, TLineEnd::CrLf), ""},
      {"empty with BOM", Doc({}, U, TLineEnd::CrLf, true), "\xEF\xBB\xBF"},
      {"CR LF", Doc({u"a", u"b"}, U, TLineEnd::CrLf), "a\r\nb\r\n"},
      {"empty last line kept", Doc({u"a", u""}, U, TLineEnd::CrLf), "a\r\n\r\n"},
      {"LF", Doc({u"a", u"b"}, U, TLineEnd::Lf), "a\nb\n"},
      {"lone CR and LF as they are", Doc({u"a\rb\n"}, W, TLineEnd::CrLf), "a\rb\n\r\n"},
      {"UTF-8 with BOM", Doc({u"αβ", u"\U0001F600"}, U, TLineEnd::Lf, true),
       "\xEF\xBB\xBF\xCE\xB1\xCE\xB2\n\xF0\x9F\x98\x80\n"},
      {"no BOM in Windows-1253", Doc({u"Καλή"}, W, TLineEnd::CrLf, true), "\xCA\xE1\xEB\xDE\r\n"},
      {"undefined codes", Doc({u"\uF781\0"s}, W, TLineEnd::CrLf), "\x81\0\r\n"s},
      {"no code decoding", Doc({u"#41"}, W, TLineEnd::CrLf), "#41\r\n"},
      {"polytonic kept in UTF-8", Doc({u"ἀ"}, U, TLineEnd::Lf), "\xE1\xBC\x80\n"},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(EncodeDocument(c.doc, out), std::nullopt) << c.name;
    EXPECT_EQ(Show(out), Show(c.bytes)) << c.name;
  }
}

TEST(EncodeDocument, NamesTheFirstLineWindows1253CannotStore) {
  TDocument doc;
  doc.Format.Encoding = TEncoding::Windows1253;
  doc.Lines = {u"α", u"β", u"\u1F00 and ё", u"ё"};
  std::string out;
  EXPECT_EQ(EncodeDocument(doc, out), 2u);
  EXPECT_EQ(out, "\xE1\r\n\xE2\r\n");
  doc.Format.Encoding = TEncoding::Utf8;
  EXPECT_EQ(EncodeDocument(doc, out), std::nullopt);
}

bool HasUtf16Mark(std::string_view bytes) {
  return bytes.size() % 2 == 0 && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"));
}

// Load then save gives the same bytes, plus the document's line end when the
// text did not end in one. (Texts this short hold too few multi-byte
// sequences for a malformed one to count as few.)
void ExpectRoundTrip(const std::string& bytes) {
  const TDocument doc = DecodeDocument(bytes);
  std::string out;
  ASSERT_EQ(EncodeDocumentExactly(doc, out), std::nullopt) << Show(bytes);
  ASSERT_EQ(Show(out), Show(bytes));
  if (HasUtf16Mark(bytes)) {
    ASSERT_EQ(doc.Format.Encoding, bytes[0] == '\xFF' ? TEncoding::Utf16Le : TEncoding::Utf16Be);
  } else {
    std::string_view body = bytes;
    if (IsValidUtf8(body) && body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    const std::size_t lf = body.find('\n');
    const std::string lineEnd =
        lf != body.npos && (lf == 0 || body[lf - 1] != '\r') ? "\n" : "\r\n";
    const bool ended = body.empty() || body.ends_with(lineEnd);
    ASSERT_EQ(doc.Format.Encoding, IsValidUtf8(bytes) ? TEncoding::Utf8 : TEncoding::Windows1253)
        << Show(bytes);
    ASSERT_EQ(EncodeDocument(doc, out), std::nullopt) << Show(bytes);
    ASSERT_EQ(Show(out), Show(ended ? bytes : bytes + lineEnd));
  }
  // Kept as read in Windows-1253 forced on any bytes.
  const std::optional<TDocument> asCp1253 = DecodeDocumentAs(bytes, TEncoding::Windows1253);
  ASSERT_TRUE(asCp1253.has_value());
  ASSERT_EQ(EncodeDocumentExactly(*asCp1253, out), std::nullopt);
  ASSERT_EQ(Show(out), Show(bytes));
  ASSERT_EQ(DecodeDocumentAs(bytes, TEncoding::Utf8).has_value(), IsValidUtf8(bytes));
}

TEST(DocumentRoundTrip, RandomBytesComeBackUnchanged) {
  std::mt19937 rng(20240605);
  // Bytes that make line ends, UTF-8 sequences and BOMs likely; and bytes at
  // the edges of well-formed UTF-8 (overlong forms, surrogates, beyond U+10FFFF).
  constexpr std::string_view kAlphabet = "a#\r\n\0\xCE\xB1\xEF\xBB\xBF\xE1\xFF\x80"sv;
  constexpr std::string_view kUtf8Edges =
      "a\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5"sv;
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> pickEdge(0, kUtf8Edges.size() - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<std::size_t> length(0, 24);
  for (int i = 0; i < 20000; ++i) {
    std::string bytes;
    const std::size_t n = length(rng);
    for (std::size_t k = 0; k < n; ++k) {
      switch (i % 4) {
        case 0:
          bytes += static_cast<char>(anyByte(rng));
          break;
        case 1:
          bytes += kUtf8Edges[pickEdge(rng)];
          break;
        default:
          bytes += kAlphabet[pick(rng)];
      }
    }
    ExpectRoundTrip(bytes);
    if (HasFatalFailure()) return;
  }
}

TEST(DocumentRoundTrip, EveryShortSequenceAtTheEdgesOfUtf8) {
  // Whether a text counts as UTF-8 must agree with the strict validator.
  constexpr std::string_view kEdges =
      "a\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xE1\xED\xEF\xF0\xF4\xF5\xFF"sv;
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) ExpectRoundTrip({static_cast<char>(a), static_cast<char>(b)});
  for (const char a : kEdges)
    for (const char b : kEdges)
      for (const char c : kEdges) {
        ExpectRoundTrip({a, b, c});
        for (const char d : kEdges) ExpectRoundTrip({a, b, c, d});
      }
}

// n copies of «ά», two bytes each.
std::string GreekUtf8(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\xCE\xAC";
  return s;
}

// A text, the encoding it is read in and the malformed sequences kept.
struct TDecisionCase {
  const char* name;
  std::string bytes;
  TEncoding encoding;
  TMalformedUtf8 malformed;
};
constexpr auto U = TEncoding::Utf8;
constexpr auto W = TEncoding::Windows1253;

TEST(DecideEncoding, AFewMalformedSequencesAmongManyKeepAUtf8Text) {
  const TDecisionCase cases[] = {
      {"1 in 100", GreekUtf8(100) + "\xE1", U, {1, 200, 0}},
      {"1 in 99", GreekUtf8(99) + "\xE1", W, {}},
      {"2 in 200, on the third line", "a\nb\n" + GreekUtf8(200) + "\xFF\n\x80", U, {2, 404, 2}},
      {"3 in 200", GreekUtf8(200) + "\xFF\xFF\xFF", W, {}},
      {"a cut-short sequence counts once", GreekUtf8(100) + "\xF0\x9F\x98", U, {1, 200, 0}},
      {"malformed first, line ends CR LF", "\x80\r\n" + GreekUtf8(100) + "\r\n", U, {1, 0, 0}},
      {"only malformed bytes", "\xE1\xE2", W, {}},
      {"ASCII and one stray byte", std::string(5000, 'a') + "\xE9", W, {}},
      {"pure ASCII", "abc", U, {}},
      {"empty", "", U, {}},
      {"UTF-16 LE mark",
       "\xFF\xFE"
       "a\0"s,
       TEncoding::Utf16Le,
       {}},
      {"UTF-16 BE mark", "\xFE\xFF\0a"s, TEncoding::Utf16Be, {}},
      {"a mark on an odd length is no mark",
       "\xFF\xFE"
       "a",
       W,
       {}},
  };
  for (const TDecisionCase& c : cases) {
    const TEncodingDecision d = DecideEncoding(c.bytes);
    EXPECT_EQ(d.Encoding, c.encoding) << c.name;
    EXPECT_EQ(d.Malformed, c.malformed) << c.name;
    const TDocument doc = DecodeDocument(c.bytes);
    EXPECT_EQ(doc.Format.Encoding, c.encoding) << c.name;
    EXPECT_EQ(doc.Malformed, c.malformed) << c.name;
    std::string out;
    EXPECT_EQ(EncodeDocumentExactly(doc, out), std::nullopt) << c.name;
    EXPECT_EQ(out, c.bytes) << c.name;
  }
}

// `n` bytes of Windows-1253 Greek words, every letter a malformed UTF-8 byte.
std::string GreekCp1253(std::size_t n) {
  const std::string word = "\xEA\xE1\xEB\xE7\xEC\xDD\xF1\xE1 ";  // «καλημέρα »
  std::string s;
  while (s.size() < n) s += word;
  s.resize(n);
  return s;
}

// The reading that decides stops early only where the rest of the text could
// not change the decision; around the bound, texts far longer than one step of it.
TEST(DecideEncoding, StoppingEarlyKeepsTheDecisionOfTheWholeText) {
  const std::string bad1000(1000, '\xFF');
  const TDecisionCase cases[] = {
      {"long Windows-1253 text", GreekCp1253(3'000'000), W, {}},
      {"1 % malformed near the end",
       GreekUtf8(99'000) + bad1000 + GreekUtf8(1000),
       U,
       {1000, 198'000, 0}},
      {"one more near the end", GreekUtf8(99'000) + bad1000 + "\xFF" + GreekUtf8(1000), W, {}},
      // The first step alone holds 1000 malformed against 32,268 sequences.
      {"1 % malformed first", bad1000 + GreekUtf8(100'000), U, {1000, 0, 0}},
      {"one more first", bad1000 + "\xFF" + GreekUtf8(100'000), W, {}},
  };
  for (const TDecisionCase& c : cases) {
    const TEncodingDecision d = DecideEncoding(c.bytes);
    EXPECT_EQ(d.Encoding, c.encoding) << c.name;
    EXPECT_EQ(d.Malformed, c.malformed) << c.name;
    const TUtf8Scan whole = ScanUtf8(c.bytes);
    EXPECT_EQ(Decide8BitEncoding(whole), c.encoding) << c.name;
    // Cut into two pieces as zelt-cli windows a file; the sum is the whole.
    const std::size_t cut = c.bytes.size() / 2;
    TUtf8Verdict first =
        ScanUtf8ToDecide(std::string_view(c.bytes).substr(0, cut), {}, c.bytes.size() - cut);
    TUtf8Scan sum;
    AddUtf8Scan(sum, first.Scan, 0);
    if (!first.Settled) {
      const TUtf8Verdict second = ScanUtf8ToDecide(std::string_view(c.bytes).substr(cut), sum, 0);
      AddUtf8Scan(sum, second.Scan, cut);
      if (!second.Settled) {
        EXPECT_EQ(sum.MultiByte, whole.MultiByte) << c.name;
        EXPECT_EQ(sum.Malformed, whole.Malformed) << c.name;
        EXPECT_EQ(sum.First, whole.First) << c.name;
      }
    }
    EXPECT_EQ(Decide8BitEncoding(sum), c.encoding) << c.name;
  }
  // Windows-1253 text is settled within the first step, and no sooner than
  // its malformed bytes outnumber what the rest could still outweigh.
  const std::string text = GreekCp1253(3'000'000);
  const TUtf8Verdict verdict = ScanUtf8ToDecide(text, {}, 0);
  EXPECT_TRUE(verdict.Settled);
  EXPECT_LT(verdict.Scan.Malformed, ScanUtf8(text).Malformed);
  EXPECT_FALSE(ScanUtf8ToDecide(text, {}, 2000 * text.size()).Settled);
}

TEST(DecodeDocument, MalformedBytesBecomeStandInsAndGoBackAsTheirBytes) {
  const std::string bytes = GreekUtf8(250) + "\r\nκ\xE1\xE2λ\r\n";
  const TDocument doc = DecodeDocument(bytes);
  ASSERT_EQ(doc.Format.Encoding, TEncoding::Utf8);
  ASSERT_EQ(doc.Lines.size(), 2u);
  EXPECT_EQ(doc.Lines[1], (std::u16string{u'κ', Utf8StandIn(0xE1), Utf8StandIn(0xE2), u'λ'}));
  EXPECT_EQ(doc.Malformed, (TMalformedUtf8{2, 504, 1}));
  // Forced UTF-8 stays strict; Windows-1253 cannot hold a stand-in.
  EXPECT_FALSE(DecodeDocumentAs(bytes, TEncoding::Utf8).has_value());
  TDocument asCp1253 = doc;
  asCp1253.Format.Encoding = TEncoding::Windows1253;
  std::string out;
  EXPECT_EQ(EncodeDocument(asCp1253, out), 1u);
}

TEST(DecodeDocument, Utf16WithAMarkIsReadInTwoByteUnits) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
    TEncoding encoding;
    TLineEnd lineEnd;
    bool lastLineEnded;
  };
  constexpr auto Le = TEncoding::Utf16Le;
  constexpr auto Be = TEncoding::Utf16Be;
  const Case cases[] = {
      {"LE CR LF", "\xFF\xFE\xB1\x03\r\0\n\0b\0"s, {u"α", u"b"}, Le, TLineEnd::CrLf, false},
      {"BE LF", "\xFE\xFF\x03\xB1\0\n\0b\0\n"s, {u"α", u"b"}, Be, TLineEnd::Lf, true},
      {"a byte pair 0D 0A is no line end",
       "\xFF\xFE\x0D\x0A"s,
       {u"\u0A0D"},
       Le,
       TLineEnd::CrLf,
       false},
      {"lone CR in an LF text",
       "\xFF\xFE\r\0a\0\n\0\r\0"s,
       {u"\ra", u"\r"},
       Le,
       TLineEnd::Lf,
       false},
      {"astral and lone surrogates",
       "\xFF\xFE\x3D\xD8\x00\xDE\x00\xDC\x3D\xD8"s,
       {u"\U0001F600\xDC00\xD83D"},
       Le,
       TLineEnd::CrLf,
       false},
      {"only the mark", "\xFE\xFF", {}, Be, TLineEnd::CrLf, true},
  };
  for (const Case& c : cases) {
    const TDocument doc = DecodeDocument(c.bytes);
    EXPECT_EQ(doc.Format.Encoding, c.encoding) << c.name;
    EXPECT_TRUE(doc.Format.Bom) << c.name;
    EXPECT_EQ(doc.Lines, c.lines) << c.name;
    EXPECT_EQ(doc.Format.LineEnd, c.lineEnd) << c.name;
    EXPECT_EQ(doc.LastLineEnded, c.lastLineEnded) << c.name;
    std::string out;
    EXPECT_EQ(EncodeDocumentExactly(doc, out), std::nullopt) << c.name;
    EXPECT_EQ(Show(out), Show(c.bytes)) << c.name;
  }
  // Forced UTF-16: without a mark none is written; an odd length is refused.
  const std::optional<TDocument> bare = DecodeDocumentAs("\0a\0\n"s, Be);
  ASSERT_TRUE(bare.has_value());
  EXPECT_FALSE(bare->Format.Bom);
  EXPECT_EQ(bare->Lines, Lines{u"a"});
  EXPECT_FALSE(DecodeDocumentAs("\0a\0"s, Be).has_value());
  EXPECT_FALSE(DecodeDocumentAs("\xFF\xFE\0"s, Le).has_value());
  // Saving a document as UTF-16 writes the mark and two-byte line ends.
  TDocument doc;
  doc.Lines = {u"Καλή", u"ё"};
  doc.Format = {TEncoding::Utf16Le, TLineEnd::CrLf, true};
  std::string out;
  EXPECT_EQ(EncodeDocument(doc, out), std::nullopt);
  EXPECT_EQ(Show(out), Show("\xFF\xFE\x9A\x03\xB1\x03\xBB\x03\xAE\x03\r\0\n\0\x51\x04\r\0\n\0"s));
}

TEST(DecodeHexCodes, WritesCodesAsTheirCharacters) {
  struct Case {
    std::u16string in;
    std::u16string windows1253;  // in a Windows-1253 document
    std::u16string utf8;         // in a UTF-8 document
  };
  const Case cases[] = {
      {u"Caf#E9", u"Cafι", u"Cafι"},
      {u"#41#42", u"AB", u"AB"},
      {u"#e9#Ff", u"ι\uF7FF", u"ι#Ff"},  // either case; 0xFF is undefined
      {u"#2341", u"#41", u"#41"},        // a decoded "#" is not decoded again
      {u"#23", u"#", u"#"},
      {u"#4a", u"J", u"J"},
      {u"#zz", u"#zz", u"#zz"},
      {u"#4g", u"#4g", u"#4g"},
      {u"#", u"#", u"#"},
      {u"ab#", u"ab#", u"ab#"},
      {u"#4", u"#4", u"#4"},
      {u"##41", u"#A", u"#A"},
      {u"#2#41", u"#2A", u"#2A"},
      {u"#E9#", u"ι#", u"ι#"},
      {u"#00x", u"\0x"s, u"\0x"s},
      {u"#81", u"\uF781", u"#81"},  // undefined in Windows-1253
      {u"#D2#41", u"\uF7D2A", u"#D2A"},
      {u"#0D#0A", u"\r\n", u"\r\n"},
      {u"\U0001F600#41", u"\U0001F600A", u"\U0001F600A"},
      {u"#\uFF14\uFF11", u"#\uFF14\uFF11", u"#\uFF14\uFF11"},  // full-width digits are no digits
      {u"no codes", u"no codes", u"no codes"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeHexCodes(c.in, TEncoding::Windows1253, false), c.windows1253)
        << EncodeUtf8(c.in);
    EXPECT_EQ(DecodeHexCodes(c.in, TEncoding::Utf8, false), c.utf8) << EncodeUtf8(c.in);
    EXPECT_EQ(DecodeHexCodes(c.in, TEncoding::Utf16Be, false), c.utf8) << EncodeUtf8(c.in);
  }
}

TEST(DecodeHexCodes, PreservingHtmlKeepsCodesInTagsAndCharacterReferences) {
  struct Case {
    std::u16string in;
    std::u16string plain;  // without "Preserve HTML codes"
    std::u16string html;   // with it
  };
  const Case cases[] = {
      {u"<a href=\"#ab\">#41</a>", u"<a href=\"«\">A</a>", u"<a href=\"#ab\">A</a>"},
      {u"&#931;", u"&\u201C1;", u"&#931;"},
      {u"&#x3A3;#41", u"&#x3A3;A", u"&#x3A3;A"},
      {u"&amp;#41", u"&amp;A", u"&amp;A"},  // after ";", not after "&"
      {u"<b #41", u"<b A", u"<b #41"},      // an unclosed tag runs to the end of the line
      {u"a>#41<", u"a>A<", u"a>A<"},        // ">" alone opens no tag
      {u"#41<#42>#43", u"A<B>C", u"A<#42>C"},
      {u"#26#41", u"&A", u"&A"},  // only an "&" of the line itself protects
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeHexCodes(c.in, TEncoding::Windows1253, false), c.plain) << EncodeUtf8(c.in);
    EXPECT_EQ(DecodeHexCodes(c.in, TEncoding::Windows1253, true), c.html) << EncodeUtf8(c.in);
    EXPECT_EQ(DecodeHexCodes(c.in, TEncoding::Utf8, true), c.html) << EncodeUtf8(c.in);
  }
}

}  // namespace
}  // namespace zelt
