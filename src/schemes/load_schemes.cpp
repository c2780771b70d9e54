#include "schemes/load_schemes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/cp1253.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKindLength = 3;  // "[*]", "[1]" … "[4]"
constexpr std::size_t kMaxValue = 255;  // characters 4 to 258 of a line
constexpr int kMarksToComplete = 5;     // the title and four numbered lines
constexpr std::size_t kReadChunk = 1 << 16;
constexpr char kEndOfInput = '\x1A';

// How many characters `s` holds: a surrogate pair counts once.
std::size_t CharCount(std::u16string_view s) {
  std::size_t n = s.size();
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (IsHighSurrogate(s[i]) && IsLowSurrogate(s[i + 1])) {
      --n;
      ++i;
    }
  }
  return n;
}

// The first `n` characters of `s`; a surrogate pair is one character.
std::u16string_view Prefix(std::u16string_view s, std::size_t n) {
  std::size_t i = 0;
  for (; i < s.size() && n > 0; --n)
    i += (i + 1 < s.size() && IsHighSurrogate(s[i]) && IsLowSurrogate(s[i + 1])) ? 2 : 1;
  return s.substr(0, i);
}

template <class CharT>
bool EqualsIgnoringAsciiCase(std::basic_string_view<CharT> a, std::string_view b) {
  const auto lower = [](auto c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](CharT x, char y) {
           return lower(static_cast<char32_t>(x)) == lower(static_cast<char32_t>(y));
         });
}

// How many bytes at the end of `s` start a UTF-8 sequence without finishing it.
std::size_t IncompleteUtf8Tail(std::string_view s) {
  for (std::size_t k = 1; k <= 3 && k <= s.size(); ++k) {
    const auto c = static_cast<unsigned char>(s[s.size() - k]);
    if (IsUtf8Continuation(c)) continue;  // look further back
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > k ? k : 0;
  }
  return 0;
}

// The input as text: UTF-8 when it is well-formed and not plain ASCII, Windows-1253 otherwise.
// `cutShort` says a read error ended the input, which may have split its last UTF-8 character.
std::u16string DecodeInput(std::string_view bytes, bool cutShort) {
  const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    std::string_view utf8 = bytes;
    if (cutShort) utf8.remove_suffix(IncompleteUtf8Tail(utf8));
    if (utf8.starts_with(kUtf8Bom)) utf8.remove_prefix(kUtf8Bom.size());
    if (std::optional<std::u16string> text = DecodeUtf8(utf8)) return std::move(*text);
  }
  return DecodeCp1253(bytes);
}

// One reading of a scheme file, line by line.
class TSchemeReader {
 public:
  explicit TSchemeReader(TSchemes& schemes) : schemes_(schemes) { list_.Opened = true; }

  void Line(std::u16string_view line) {
    if (line.size() < kKindLength || line[0] != u'[' || line[2] != u']') return;
    const char16_t kind = line[1];
    const std::u16string_view value = Prefix(line.substr(kKindLength), kMaxValue);
    if (kind == u'*') {
      title_ = value;
      marks_ = 1;
      return;
    }
    if (kind < u'1' || kind > u'4') return;
    const int n = kind - u'0';
    slots_[n - 1] = value;
    const bool accepted = (n == 1)   ? CharCount(value) == kGreekLetters
                          : (n == 2) ? CharCount(value) == kLatinLetters
                                     : true;
    if (accepted && marks_ < kMarksToComplete) ++marks_;
    if (marks_ == kMarksToComplete) Complete();
  }

  TSchemeList Result() && { return std::move(list_); }

 private:
  void Complete() {
    marks_ = 0;
    ++list_.SchemeCount;
    // Schemes past the table are counted only; their lists stay in the slots.
    if (list_.SchemeCount > kMaxSchemes) return;
    TConvScheme& s = schemes_[list_.SchemeCount - 1];
    s.Title = Prefix(title_, kMaxTitle);
    s.GreekLetters = Prefix(slots_[0], kGreekLetters);
    s.LatinLetters = Prefix(slots_[1], kLatinLetters);
    // The lists are used up by the scheme that takes them; the letters carry over.
    ParseMultiList(slots_[2], s.MultiToGreeklish);
    slots_[2].clear();
    ParseMultiList(slots_[3], s.MultiToGreek);
    slots_[3].clear();
    list_.Titles.push_back(s.Title);
  }

  TSchemes& schemes_;
  TSchemeList list_;
  int marks_ = 0;
  std::array<std::u16string, 4> slots_;
  std::u16string title_;
};

TSchemeList ParseInput(std::string_view bytes, bool cutShort, TSchemes& schemes) {
  const std::u16string text = DecodeInput(bytes, cutShort);
  TSchemeReader reader(schemes);
  ForEachTextFileLine(std::u16string_view(text),
                      [&reader](std::u16string_view line) { reader.Line(line); });
  return std::move(reader).Result();
}

}  // namespace

void ParseMultiList(std::u16string_view list, TMultiPairs& pairs) {
  pairs.fill({});
  std::size_t count = 0;
  std::size_t i = 0;
  // Splitting at every run of spaces gives the words of the list with its
  // runs folded to one space: no pass over the list runs more than once.
  while (i < list.size() && count < pairs.size()) {
    if (list[i] == u' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(list.find(u' ', i), list.size());
    const std::u16string_view word = list.substr(i, end - i);
    const std::size_t hyphen = word.find(u'-');
    if (hyphen != std::u16string_view::npos && hyphen > 0) {
      pairs[count].Source = Prefix(word.substr(0, hyphen), kMaxPairText);
      pairs[count].Target = Prefix(word.substr(hyphen + 1), kMaxPairText);
      ++count;
    }
    i = end;
  }
}

TSchemeList ParseSchemes(std::string_view bytes, TSchemes& schemes) {
  return ParseInput(bytes.substr(0, bytes.find(kEndOfInput)), false, schemes);
}

TSchemeList ReadSchemes(const TByteReader& read, TSchemes& schemes) {
  std::string bytes;
  std::vector<char> buffer(kReadChunk);
  bool failed = false;
  while (true) {
    const std::optional<std::size_t> n = read(buffer);
    if (!n) {
      failed = true;
      break;
    }
    if (*n == 0) break;
    const std::string_view chunk(buffer.data(), std::min(*n, buffer.size()));
    const std::size_t end = chunk.find(kEndOfInput);
    bytes.append(chunk.substr(0, end));
    if (end != std::string_view::npos) break;
  }
  return ParseInput(bytes, failed, schemes);
}

TSchemeList LoadSchemesFromFile(const fs::path& file, TSchemes& schemes) {
  std::error_code ec;
  TSchemeList failed;
  if (fs::is_directory(file, ec)) {
    failed.Error = EISDIR;
    return failed;
  }
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    failed.Error = errno;  // the stream opens with the system's open()
    return failed;
  }
  return ReadSchemes(
      [&in](std::span<char> buffer) -> std::optional<std::size_t> {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto n = static_cast<std::size_t>(in.gcount());
        if (n == 0 && in.bad()) return std::nullopt;
        return n;
      },
      schemes);
}

std::optional<fs::path> FindSchemeFile(const fs::path& dir) {
  std::error_code ec;
  fs::path exact = dir / kSchemeFileName;
  if (fs::is_regular_file(exact, ec)) return exact;
  std::optional<fs::path> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path name = it->path().filename();
    if (!EqualsIgnoringAsciiCase(std::basic_string_view<fs::path::value_type>(name.native()),
                                 kSchemeFileName))
      continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    if (!found || name.native() < found->filename().native()) found = it->path();
  }
  return found;
}

TSchemeList LoadSchemes(const fs::path& dir, TSchemes& schemes) {
  const std::optional<fs::path> file = FindSchemeFile(dir);
  if (!file) return {};
  return LoadSchemesFromFile(*file, schemes);
}

}  // namespace zelt
