/*
 * Tests how scheme text becomes entries in a TSchemes table, from splitting one pair list up to
 * finding, opening and reading a file on disk. ParseMultiList is tried alone, ParseSchemes on byte
 * strings mostly built by Scheme, and the loaders on fixtures under kData or on files made in a
 * TempDir. ReadSchemes gets its bytes from a FailingReader, which can break off at a chosen byte.
 * A reading reports in two places: the returned TSchemeList says whether the source opened, how
 * many schemes it gave and their titles, while the caller's table receives the contents. Filled
 * gives that table known old contents, so the tests can tell an entry left alone from one
 * overwritten.
 */
#include "schemes/load_schemes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "engine/cp1253.h"
#include "engine/utf8.h"

namespace zelt {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it stays outside
// the unnamed namespace below, which that lookup does not search.
void PrintTo(const TMultiPair& p, std::ostream* os) {
  *os << EncodeUtf8(p.Source) << "-" << EncodeUtf8(p.Target);
}

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(ZELT_TEST_DATA) / "data";
// 24 capitals followed by the same 24 letters in small, the length a [1] line must have. kAscii48
// is the same text in bytes, for building input.
constexpr std::u16string_view kL48 = u"ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv";
// Lines up with A-Z and then a-z of kAscii52. The underscores stand at Q and W, so each half still
// has 26 characters.
constexpr std::u16string_view kL52 = u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ";
constexpr std::string_view kAscii48 = "ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv";
constexpr std::string_view kAscii52 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Entries after the given ones keep their default value, so comparing with the result also checks
// that a parser left nothing behind them. std::copy does not check the room: pass no more pairs
// than the table holds.
TMultiPairs Pairs(std::initializer_list<TMultiPair> pairs) {
  TMultiPairs result;
  std::copy(pairs.begin(), pairs.end(), result.begin());
  return result;
}

std::string Utf8(std::u16string_view s) {
  return EncodeUtf8(s);
}

std::string Cp1253(std::u16string_view s) {
  // A character that Windows-1253 lacks fails the test here, rather than letting a shortened input
  // reach the parser.
  std::string out;
  EXPECT_EQ(EncodeCp1253(s, out), std::nullopt);
  return out;
}

// A complete scheme in bytes, every line followed by `eol`.
std::string Scheme(std::string_view eol, std::string_view letters52 = kAscii52,
                   std::string_view title = "T") {
  // With a one-byte line end the last line, "[4]b-a", takes 7 bytes. LineEnds cuts by that number
  // and LineKindsAreComparedExactly searches for that text, so change them together.
  std::string s;
  for (const std::string& line :
       {"[*]" + std::string(title), "[1]" + std::string(kAscii48), "[2]" + std::string(letters52),
        std::string("[3]a-b"), std::string("[4]b-a")}) {
    s.append(line).append(eol);
  }
  return s;
}

// A scheme table whose every entry is filled, to see what a reading leaves.
TSchemes Filled() {
  TSchemes schemes;
  for (int i = 0; i < kMaxSchemes; ++i) {
    // Slot 0 gets "old a", slot 1 "old b" and so on, so an entry moved to another slot is noticed
    // as well as an overwritten one.
    schemes[i].Title = u"old " + std::u16string(1, static_cast<char16_t>(u'a' + i));
    schemes[i].GreekLetters = kL48;
    schemes[i].MultiToGreek[0] = {u"x", u"y"};
  }
  return schemes;
}

TEST(ParseMultiList, Words) {
  struct Case {
    const char* name;
    std::u16string list;
    TMultiPairs pairs;
  };
  // In the first case "-x" has no source and "y" no hyphen, so both are dropped, while "z-" is
  // kept with an empty target. A word splits at its first hyphen: "a--" gives source "a" and
  // target "-". Each side is then cut to three characters, "abcd-efgh" becoming "abc" and "efg".
  const Case cases[] = {
      {"runs of spaces, no hyphen, leading hyphen, empty target", u"  θ-th   ψ-ps -x y z-",
       Pairs({{u"θ", u"th"}, {u"ψ", u"ps"}, {u"z", u""}})},
      {"empty list", u"", Pairs({})},
      {"spaces only", u"     ", Pairs({})},
      {"cut to three", u"abcd-efgh", Pairs({{u"abc", u"efg"}})},
      {"target after the first hyphen", u"a-b-c a--", Pairs({{u"a", u"b-c"}, {u"a", u"-"}})},
      {"hyphen only", u"- --", Pairs({})},
      {"tab is no separator", u"a-b\tc-d", Pairs({{u"a", u"b\tc"}})},
      {"a character beyond U+FFFF counts once", u"ab😀c-😀😀😀😀", Pairs({{u"ab😀", u"😀😀😀"}})},
  };
  for (const Case& c : cases) {
    // The old pairs must be gone afterwards even for an empty list: parsing replaces the whole
    // table and does not just write over its beginning.
    TMultiPairs pairs = Pairs({{u"old", u"old"}, {u"old", u"old"}});
    ParseMultiList(c.list, pairs);
    EXPECT_EQ(pairs, c.pairs) << c.name;
  }
}

TEST(ParseMultiList, OnlyTheFirst32ValidWordsCount) {
  // The two words at the front and the "x" after each pair are invalid and must not use up places.
  // The valid sources run from "A" to "a" (65 + 32 = 97), and that last one, the 33rd, must be
  // dropped. None of the characters between is a space or a hyphen, which would change the
  // splitting.
  std::u16string list = u"skipped -skipped ";
  TMultiPairs expected;
  for (int i = 0; i < 33; ++i) {
    const std::u16string n(1, static_cast<char16_t>(u'A' + i));
    list += n + u"-" + n + u" x ";
    if (i < kMaxPairs) expected[i] = {n, n};
  }
  TMultiPairs pairs;
  ParseMultiList(list, pairs);
  EXPECT_EQ(pairs, expected);
}

TEST(ParseSchemes, LineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    int count;
  };
  const std::string scheme = Scheme("\n");
  // An empty line between two lines does no harm, so the mixed line ends still give one scheme.
  // Where 0x1A comes before "[4]", the scheme lacks its last line and does not count. Where 0x1A
  // directly follows "[4]b-a", it ends that line as a line feed would, and the scheme counts.
  const Case cases[] = {
      {"CR", Scheme("\r"), 1},
      {"CR LF", Scheme("\r\n"), 1},
      {"LF", Scheme("\n"), 1},
      {"CR LF LF gives an empty line", Scheme("\r\n\n"), 1},
      {"LF CR gives an empty line", Scheme("\n\r"), 1},
      {"no line end after the last line", scheme.substr(0, scheme.size() - 1), 1},
      {"two schemes", Scheme("\r\n") + Scheme("\n"), 2},
      {"0x1A ends the input", scheme.substr(0, scheme.size() - 7) + "\x1A\n[4]\n", 0},
      {"after 0x1A nothing is read", scheme + "\x1A\n" + scheme, 1},
      {"0x1A as the last line's end", scheme.substr(0, scheme.size() - 1) + "\x1A", 1},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    TSchemes schemes;
    const TSchemeList list = ParseSchemes(c.bytes, schemes);
    EXPECT_TRUE(list.Opened) << c.name;
    EXPECT_EQ(list.SchemeCount, c.count) << c.name;
  }
}

TEST(ParseSchemes, Encodings) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string title;  // empty: no scheme
    std::u16string latin;
  };
  // One ill-formed byte anywhere changes how the whole input is read. After "#\xFF" each byte of
  // the UTF-8 letters becomes a character of its own, so the [2] line is longer than 52 and the
  // scheme is refused. In the last case 0xD2 would begin a two-byte UTF-8 sequence but a line feed
  // follows, so Windows-1253 is used and the code without a character becomes U+F7D2.
  const Case cases[] = {
      {"Windows-1253 letters, 52 bytes", Scheme("\r\n", Cp1253(kL52), Cp1253(u"Τίτλος")), u"Τίτλος",
       std::u16string(kL52)},
      {"UTF-8 letters, 104 bytes", Scheme("\n", Utf8(kL52), Utf8(u"Τίτλος")), u"Τίτλος",
       std::u16string(kL52)},
      {"UTF-8 byte-order mark skipped", "\xEF\xBB\xBF" + Scheme("\n", kAscii52, "T"), u"T",
       u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
      {"ill-formed UTF-8 read as Windows-1253", "#\xFF\n" + Scheme("\n", Utf8(kL52)), u"", u""},
      {"undefined Windows-1253 code kept", Scheme("\n", kAscii52, "\xD2"), u"\xF7D2",
       u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
  };
  for (const Case& c : cases) {
    TSchemes schemes;
    const TSchemeList list = ParseSchemes(c.bytes, schemes);
    ASSERT_EQ(list.SchemeCount, c.title.empty() ? 0 : 1) << c.name;
    if (c.title.empty()) continue;
    EXPECT_EQ(list.Titles, std::vector<std::u16string>{c.title}) << c.name;
    EXPECT_EQ(schemes[0].LatinLetters, c.latin) << c.name;
  }
}

TEST(ParseSchemes, LineKindsAreComparedExactly) {
  // A [4] line completes a scheme, so spoiling its marker by a single character leaves the count
  // at 0.
  for (const std::string_view other : {" [4]b-a", "[ 4]b-a", "[5]b-a", "[4", "(4)b-a", "4]"}) {
    std::string bytes = Scheme("\n");
    bytes.replace(bytes.find("[4]b-a"), 6, other);
    TSchemes schemes;
    EXPECT_EQ(ParseSchemes(bytes, schemes).SchemeCount, 0) << other;
  }
}

TEST(ParseSchemes, ValuesAreCharacters4To258) {
  // Puts the pair behind a run of spaces to place it against the end of the 255 characters that
  // are kept. 251 spaces and the 4 characters of "θ-th" make 255 and fit; with 252 the final "h"
  // falls off; with 2^20 nothing of the pair is left. The bare "[4]" shows that an empty list
  // still completes a scheme.
  const auto list3 = [](std::size_t spaces, std::u16string_view tail) {
    TSchemes schemes;
    const std::string bytes = "[*]T\n[1]" + std::string(kAscii48) + "\n[2]" +
                              std::string(kAscii52) + "\n[3]" + std::string(spaces, ' ') +
                              Utf8(tail) + "\n[4]\n";
    EXPECT_EQ(ParseSchemes(bytes, schemes).SchemeCount, 1);
    return schemes[0].MultiToGreeklish[0];
  };
  EXPECT_EQ(list3(251, u"θ-th"), (TMultiPair{u"θ", u"th"}));
  EXPECT_EQ(list3(252, u"θ-th"), (TMultiPair{u"θ", u"t"}));
  EXPECT_EQ(list3(1 << 20, u"θ-th"), TMultiPair{});

  TSchemes schemes;
  const std::string longTitle(1 << 20, 'x');
  EXPECT_EQ(ParseSchemes(Scheme("\n", kAscii52, longTitle), schemes).Titles,
            std::vector<std::u16string>{std::u16string(kMaxTitle, u'x')});
  // 52 letters and 300 more are cut to 255, which is still not 52. The cut at 255 therefore does
  // not turn an overlong letter line into a valid one.
  EXPECT_EQ(ParseSchemes(Scheme("\n", std::string(kAscii52) + std::string(300, 'x')), schemes)
                .SchemeCount,
            0);
}

TEST(ParseSchemes, LengthsAndCutsCountCharactersNotUtf16Units) {
  const std::string smile = Utf8(u"😀");  // two UTF-16 units, one character
  // With the smile added, 47 letters make 48 characters but 49 UTF-16 units. Taking one letter
  // away makes 47 characters and 48 units, which a count of units would wrongly accept. a51 does
  // the same for the 52 letters.
  const std::string a47(kAscii48.substr(0, 47));
  const std::string a51(kAscii52.substr(0, 51));
  struct Case {
    const char* name;
    std::string title;
    std::string letters48;
    std::string letters52;
    std::string list3;
    int count;
    std::u16string wantTitle;
    TMultiPair wantPair;
  };
  // The last two cases differ by one space: 250 + 2 smiles + 3 for "-th" is 255 and stays whole,
  // while 251 makes 256 and the target loses its "h".
  const Case cases[] = {
      {"48 characters, 49 units", "T", a47 + smile, std::string(kAscii52), "", 1, u"T", {}},
      {"47 characters, 48 units",
       "T",
       a47.substr(1) + smile,
       std::string(kAscii52),
       "",
       0,
       u"",
       {}},
      {"49 characters", "T", a47 + smile + "x", std::string(kAscii52), "", 0, u"", {}},
      {"52 characters, 53 units", "T", std::string(kAscii48), a51 + smile, "", 1, u"T", {}},
      {"51 characters, 52 units",
       "T",
       std::string(kAscii48),
       a51.substr(1) + smile,
       "",
       0,
       u"",
       {}},
      {"title of 40 characters kept whole",
       std::string(39, 'a') + smile,
       std::string(kAscii48),
       std::string(kAscii52),
       "",
       1,
       std::u16string(39, u'a') + u"😀",
       {}},
      {"title cut at 40 characters",
       smile + std::string(40, 'a'),
       std::string(kAscii48),
       std::string(kAscii52),
       "",
       1,
       u"😀" + std::u16string(39, u'a'),
       {}},
      {"pair texts of 3 characters",
       "T",
       std::string(kAscii48),
       std::string(kAscii52),
       "a" + smile + smile + smile + "-" + smile + "bcd",
       1,
       u"T",
       {u"a😀😀", u"😀bc"}},
      {"255 characters of the list: whole",
       "T",
       std::string(kAscii48),
       std::string(kAscii52),
       std::string(250, ' ') + smile + smile + "-th",
       1,
       u"T",
       {u"😀😀", u"th"}},
      {"255 characters of the list: cut",
       "T",
       std::string(kAscii48),
       std::string(kAscii52),
       std::string(251, ' ') + smile + smile + "-th",
       1,
       u"T",
       {u"😀😀", u"t"}},
  };
  for (const Case& c : cases) {
    const std::string bytes = "[*]" + c.title + "\n[1]" + c.letters48 + "\n[2]" + c.letters52 +
                              "\n[3]" + c.list3 + "\n[4]\n";
    TSchemes schemes;
    const TSchemeList list = ParseSchemes(bytes, schemes);
    // An assertion that ends the test, since the checks below read entry 0, which holds nothing of
    // this input when no scheme was accepted.
    ASSERT_EQ(list.SchemeCount, c.count) << c.name;
    if (c.count == 0) continue;
    EXPECT_EQ(list.Titles, std::vector<std::u16string>{c.wantTitle}) << c.name;
    EXPECT_EQ(Utf8(schemes[0].GreekLetters), c.letters48) << c.name;
    EXPECT_EQ(Utf8(schemes[0].LatinLetters), c.letters52) << c.name;
    EXPECT_EQ(schemes[0].MultiToGreeklish[0], c.wantPair) << c.name;
  }
}

// The count and the number of titles are separate because they can differ: eighteen.ini counts 18
// schemes but has titles just for the kMaxSchemes that were stored.
struct FileCase {
  const char* fixture;
  int count;
  std::vector<std::u16string> titles;
};

TEST(LoadSchemesFromFile, CountsAndTitles) {
  std::vector<std::u16string> sixteen;
  // The digits are ASCII, so decoding them as Windows-1253 merely widens them to UTF-16.
  for (int i = 1; i <= kMaxSchemes; ++i) sixteen.push_back(u"S" + DecodeCp1253(std::to_string(i)));
  const FileCase cases[] = {
      {"cp1253_crlf.ini", 1, {u"Ελληνικά 1253"}},
      {"utf8_lf.ini", 1, {u"Ελληνικά UTF-8"}},
      {"letter_lengths.ini", 1, {u"48 and 52"}},
      {"rejected_still_fills_slot.ini", 1, {u"Short letters"}},
      {"long_title.ini", 1, {u"Μια πολύ μεγάλη ονομασία σχήματος που δε"}},
      {"before_title.ini", 1, {u""}},
      {"repeated_lines.ini", 2, {u"First", u"Repeated"}},
      {"title_restarts.ini", 1, {u"Kept"}},
      {"carry_over.ini", 3, {u"First", u"Second", u"Second"}},
      {"list_example.ini", 1, {u"List"}},
      {"eighteen.ini", 18, sixteen},
  };
  for (const FileCase& c : cases) {
    TSchemes schemes;
    const TSchemeList list = LoadSchemesFromFile(kData / c.fixture, schemes);
    EXPECT_TRUE(list.Opened) << c.fixture;
    EXPECT_EQ(list.SchemeCount, c.count) << c.fixture;
    EXPECT_EQ(list.Titles, c.titles) << c.fixture;
    // Runs over the titles and not over SchemeCount, which for eighteen.ini goes past the end of
    // the table.
    for (std::size_t i = 0; i < c.titles.size(); ++i)
      EXPECT_EQ(schemes[i].Title, c.titles[i]) << c.fixture;
  }
}

TEST(LoadSchemesFromFile, Windows1253AndUtf8GiveTheSameScheme) {
  TSchemes cp1253;
  TSchemes utf8;
  ASSERT_EQ(LoadSchemesFromFile(kData / "cp1253_crlf.ini", cp1253).SchemeCount, 1);
  ASSERT_EQ(LoadSchemesFromFile(kData / "utf8_lf.ini", utf8).SchemeCount, 1);
  EXPECT_EQ(cp1253[0].GreekLetters, kL48);
  EXPECT_EQ(cp1253[0].LatinLetters, kL52);
  EXPECT_EQ(cp1253[0].MultiToGreeklish, Pairs({{u"θ", u"th"}, {u"Θ", u"Th"}}));
  EXPECT_EQ(cp1253[0].MultiToGreek, Pairs({{u"th", u"θ"}}));
  // The two fixtures differ in their titles on purpose, so the title is made equal before the
  // entries are compared as a whole.
  utf8[0].Title = cp1253[0].Title;
  EXPECT_EQ(utf8[0], cp1253[0]);
}

TEST(LoadSchemesFromFile, SlotsAndMarks) {
  const auto load = [](const char* fixture) {
    TSchemes schemes;
    LoadSchemesFromFile(kData / fixture, schemes);
    return schemes;
  };
  const TSchemes list = load("list_example.ini");
  EXPECT_EQ(list[0].MultiToGreeklish, Pairs({{u"θ", u"th"}, {u"ψ", u"ps"}, {u"z", u""}}));
  EXPECT_EQ(list[0].MultiToGreek, Pairs({{u"abc", u"efg"}, {u"a", u"b-c"}}));

  // A rejected letter line gets no mark but still replaces its slot.
  EXPECT_EQ(load("rejected_still_fills_slot.ini")[0].GreekLetters, kL48.substr(0, 47));

  const TSchemes before = load("before_title.ini");
  EXPECT_EQ(before[0].MultiToGreeklish, Pairs({{u"a", u"b"}}));
  EXPECT_EQ(before[0].MultiToGreek, Pairs({{u"c", u"d"}}));

  // The letters carry over; the lists were used up by the first scheme.
  const TSchemes repeated = load("repeated_lines.ini");
  // Letters stay in force for later schemes until replaced, but a pair list belongs to one scheme.
  // A scheme that does not bring its own list gets an empty one, not that of the scheme before.
  EXPECT_EQ(repeated[1].GreekLetters, kL48);
  EXPECT_EQ(repeated[1].LatinLetters, kL52);
  EXPECT_EQ(repeated[1].MultiToGreeklish, Pairs({{u"i", u"j"}}));
  EXPECT_EQ(repeated[1].MultiToGreek, Pairs({}));

  const TSchemes restarted = load("title_restarts.ini");
  EXPECT_EQ(restarted[0].GreekLetters, u"abgdezhuiklmnjoprstyfxcvabgdezhuiklmnjoprstyfxcv");
  EXPECT_EQ(restarted[0].MultiToGreeklish, Pairs({{u"e", u"f"}}));
  EXPECT_EQ(restarted[0].MultiToGreek, Pairs({{u"c", u"d"}}));

  const TSchemes carried = load("carry_over.ini");
  EXPECT_EQ(carried[1].GreekLetters, kL48);
  EXPECT_EQ(carried[1].LatinLetters, kL52);
  EXPECT_EQ(carried[1].MultiToGreeklish, Pairs({}));
  EXPECT_EQ(carried[1].MultiToGreek, Pairs({{u"i", u"j"}}));
  EXPECT_EQ(carried[2].MultiToGreeklish, Pairs({{u"s", u"t"}}));
  EXPECT_EQ(carried[2].MultiToGreek, Pairs({{u"o", u"p"}}));

  const TSchemes eighteen = load("eighteen.ini");
  // The sixteenth scheme is still in the last slot: the two after it are counted but not stored
  // over it.
  EXPECT_EQ(eighteen[15].MultiToGreeklish, Pairs({{u"a", u"16"}}));
}

TEST(LoadSchemesFromFile, ReloadKeepsEntriesBeyondTheNewCount) {
  TSchemes schemes;
  ASSERT_EQ(LoadSchemesFromFile(kData / "eighteen.ini", schemes).SchemeCount, 18);
  const TSchemes before = schemes;
  const TSchemeList list = LoadSchemesFromFile(kData / "one.ini", schemes);
  EXPECT_EQ(list.SchemeCount, 1);
  EXPECT_EQ(list.Titles, std::vector<std::u16string>{u"Only"});
  EXPECT_EQ(schemes[0].MultiToGreeklish, Pairs({{u"x", u"y"}}));
  // Entries past the new count still hold the earlier file's schemes, so a caller must go by the
  // returned count or titles and not by what the table contains.
  for (int i = 1; i < kMaxSchemes; ++i) EXPECT_EQ(schemes[i], before[i]) << i;
}

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("zelt-schemes-test-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    // Runs for tests that made no ZELT.INI too. The error code takes that failure, and a
    // destructor must not throw. Giving the rights back undoes what UnreadableFileIsNotOpened took
    // away.
    std::error_code ec;
    fs::permissions(path_ / "ZELT.INI", fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path Write(std::string_view name, std::string_view bytes) const {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test opens it by the returned path.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return path_ / name;
  }

 private:
  fs::path path_;
};

TEST(FindSchemeFile, Names) {
  EXPECT_EQ(FindSchemeFile(kData / "lowercase"), kData / "lowercase" / "zelt.ini");
  {
    // These blocks need a file system that tells case apart, as names differing only in case must
    // be separate entries. "ZELT.INI" wins over the other spellings, and it is also the first in
    // sorted order, since capitals come before small letters.
    TempDir dir;
    dir.Write("zelt.ini", "");
    dir.Write("ZELT.INI", "");
    EXPECT_EQ(FindSchemeFile(dir.path()), dir.path() / "ZELT.INI");
  }
  {
    TempDir dir;
    dir.Write("zelt.ini", "");
    dir.Write("Zelt.Ini", "");
    dir.Write("zelt.ini.bak", "");
    EXPECT_EQ(FindSchemeFile(dir.path()), dir.path() / "Zelt.Ini");  // "Z" sorts before "z"
  }
  {
    // Directories with a matching name are passed over, even "ZELT.INI", which would otherwise
    // win. The regular file "Zelt.ini" is found once it exists.
    TempDir dir;
    fs::create_directory(dir.path() / "ZELT.INI");
    fs::create_directory(dir.path() / "zelt.INI");
    EXPECT_EQ(FindSchemeFile(dir.path()), std::nullopt);
    dir.Write("Zelt.ini", "");
    EXPECT_EQ(FindSchemeFile(dir.path()), dir.path() / "Zelt.ini");
  }
  EXPECT_EQ(FindSchemeFile(kData / "no such directory"), std::nullopt);
}

TEST(LoadSchemes, ReadsTheSchemeFileOfTheDirectory) {
  TSchemes schemes;
  const TSchemeList list = LoadSchemes(kData / "lowercase", schemes);
  EXPECT_TRUE(list.Opened);
  EXPECT_EQ(list.Titles, std::vector<std::u16string>{u"Found by any case"});
}

TEST(LoadSchemes, WithoutAReadableFileNothingChanges) {
  TempDir dir;
  // Takes the table by reference, which matters in the calls below: the load is another argument
  // of the same call, and a copy could be made before the load had run. The comparison in the body
  // sees the table after loading.
  const auto expectNotOpened = [](const TSchemeList& list, const TSchemes& schemes,
                                  const char* what) {
    EXPECT_FALSE(list.Opened) << what;
    EXPECT_EQ(list.SchemeCount, 0) << what;
    EXPECT_TRUE(list.Titles.empty()) << what;
    EXPECT_EQ(schemes, Filled()) << what;
  };
  TSchemes schemes = Filled();
  expectNotOpened(LoadSchemes(dir.path(), schemes), schemes, "no file");
  expectNotOpened(LoadSchemesFromFile(dir.path() / "missing", schemes), schemes, "missing");
  fs::create_directory(dir.path() / "ZELT.INI");
  expectNotOpened(LoadSchemes(dir.path(), schemes), schemes, "a directory");
  expectNotOpened(LoadSchemesFromFile(dir.path() / "ZELT.INI", schemes), schemes,
                  "a directory by name");
  const fs::path file = dir.Write("plain", Scheme("\n"));
  // The parent of this path is a regular file, so looking it up fails differently from a missing
  // name. It must still end as not opened and not as an exception.
  expectNotOpened(LoadSchemesFromFile(file / "ZELT.INI", schemes), schemes, "under a file");
}

TEST(LoadSchemes, UnreadableFileIsNotOpened) {
  TempDir dir;
  dir.Write("ZELT.INI", Scheme("\n"));
  fs::permissions(dir.path() / "ZELT.INI", fs::perms::none);
  // Some accounts, such as root, can open a file without any permissions, and then there is
  // nothing to test.
  if (std::ifstream(dir.path() / "ZELT.INI").is_open()) GTEST_SKIP() << "permissions not enforced";
  TSchemes schemes = Filled();
  EXPECT_FALSE(LoadSchemes(dir.path(), schemes).Opened);
  EXPECT_EQ(schemes, Filled());
}

TEST(LoadSchemes, EmptyFileIsOpenedAndGivesNoScheme) {
  TempDir dir;
  dir.Write("ZELT.INI", "");
  TSchemes schemes = Filled();
  const TSchemeList list = LoadSchemes(dir.path(), schemes);
  // An empty file differs from a missing one just in this flag: both give no scheme and leave the
  // table as it was.
  EXPECT_TRUE(list.Opened);
  EXPECT_EQ(list.SchemeCount, 0);
  EXPECT_EQ(schemes, Filled());
}

// Serves `bytes` in chunks of `chunk`, then fails once `failAt` bytes are served.
class FailingReader {
 public:
  FailingReader(std::string bytes, std::size_t chunk, std::size_t failAt)
      : bytes_(std::move(bytes)), chunk_(chunk), failAt_(failAt) {}
  std::optional<std::size_t> operator()(std::span<char> buffer) {
    ++calls_;
    // Failure is an empty optional, while 0 bytes would mean the end of the input. The check also
    // keeps failAt_ - served_ below from wrapping around, as both are unsigned.
    if (served_ >= failAt_) return std::nullopt;
    const std::size_t n =
        std::min({chunk_, buffer.size(), failAt_ - served_, bytes_.size() - served_});
    std::memcpy(buffer.data(), bytes_.data() + served_, n);
    served_ += n;
    return n;
  }
  int calls() const { return calls_; }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t failAt_;
  std::size_t served_ = 0;
  int calls_ = 0;
};

TEST(ReadSchemes, ReadErrorEndsTheInputAsTheEndWould) {
  const std::string first = Scheme("\n", Utf8(kL52), Utf8(u"Πρώτο"));
  const std::string bytes = first + Scheme("\n", Utf8(kL52), Utf8(u"Δεύτερο"));
  // Cut inside the second title's "ύ": what came before is still UTF-8.
  const std::size_t cut = first.size() + Utf8(u"[*]Δε").size() + 1;
  // Chunks of 1 byte split every two-byte letter between two reads, so decoding must not depend on
  // where a read ends.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, bytes.size()}) {
    FailingReader reader(bytes, chunk, cut);
    TSchemes schemes = Filled();
    // std::ref lets the test's own reader do the work however the argument is passed on. A copy
    // would leave calls() of the original at 0 where that is checked.
    const TSchemeList list = ReadSchemes(std::ref(reader), schemes);
    EXPECT_TRUE(list.Opened);
    EXPECT_EQ(list.Titles, std::vector<std::u16string>{u"Πρώτο"}) << chunk;
    EXPECT_EQ(schemes[0].LatinLetters, kL52);
    EXPECT_EQ(schemes[1], Filled()[1]);
  }
  FailingReader immediately(bytes, 7, 0);
  TSchemes schemes = Filled();
  const TSchemeList list = ReadSchemes(std::ref(immediately), schemes);
  // Opened stays true although the very first read fails: a read error counts as the end of the
  // input, not as a source that could not be opened.
  EXPECT_TRUE(list.Opened);
  EXPECT_EQ(list.SchemeCount, 0);
  EXPECT_EQ(schemes, Filled());
}

TEST(LoadSchemesFromFile, RealReadErrorEndsTheInput) {
  // Reading a process's own memory at offset 0 opens but fails with an I/O error.
  const fs::path file = "/proc/self/mem";
  if (!fs::exists(file)) GTEST_SKIP() << "no " << file;
  TSchemes schemes = Filled();
  const TSchemeList list = LoadSchemesFromFile(file, schemes);
  EXPECT_TRUE(list.Opened);
  EXPECT_EQ(list.SchemeCount, 0);
  EXPECT_EQ(schemes, Filled());
}

TEST(ReadSchemes, Stops0x1AWithoutReadingFurther) {
  // Each scheme here takes 127 bytes, so with the two in between the input is 256 bytes. The
  // reader hands them over in one call if the buffer has room for them, and the second scheme is
  // then present in memory but must be ignored.
  const std::string bytes = Scheme("\n") + "\x1A\n" + Scheme("\n");
  FailingReader reader(bytes, bytes.size(), bytes.size());  // would fail on a second call
  TSchemes schemes;
  EXPECT_EQ(ReadSchemes(std::ref(reader), schemes).SchemeCount, 1);
  EXPECT_EQ(reader.calls(), 1);
}

}  // namespace
}  // namespace zelt
