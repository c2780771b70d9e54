#include "restore/skeleton.h"

#include <algorithm>
#include <array>

#include "restore/greek_letters.h"

namespace zelt::restore {
namespace {

// The base letters in the order of their indices (TGreekLetterInfo::Letter),
// and the key symbol of each.
constexpr std::u16string_view kLetters = u"αβγδεζηθικλμνξοπρστυφχψω";
constexpr std::string_view kLetterSymbols = "avgdeziqiklmnjoprstifhco";
static_assert(kLetters.size() == kGreekLetterCount && kLetterSymbols.size() == kGreekLetterCount);

// The index of base letter `c`.
constexpr std::int8_t Letter(char16_t c) {
  return static_cast<std::int8_t>(kLetters.find(c));
}

struct TPair {
  std::int8_t First, Second;
  char Symbol;
};

// Segments kGreekLetterCount… in order: vowel digraphs, consonant digraphs,
// doubled consonants.
constexpr std::array<TPair, 12> kDigraphs = {{
    {Letter(u'α'), Letter(u'ι'), 'e'},
    {Letter(u'ε'), Letter(u'ι'), 'i'},
    {Letter(u'ο'), Letter(u'ι'), 'i'},
    {Letter(u'υ'), Letter(u'ι'), 'i'},
    {Letter(u'ο'), Letter(u'υ'), 'u'},
    {Letter(u'α'), Letter(u'υ'), 'A'},
    {Letter(u'ε'), Letter(u'υ'), 'E'},
    {Letter(u'η'), Letter(u'υ'), 'I'},
    {Letter(u'μ'), Letter(u'π'), 'b'},
    {Letter(u'ν'), Letter(u'τ'), 'd'},
    {Letter(u'γ'), Letter(u'κ'), 'g'},
    {Letter(u'γ'), Letter(u'γ'), 'g'},
}};
constexpr std::u16string_view kDoubled = u"βδζθκλμνξπρστφχψ";

constexpr int kFirstDigraph = kGreekLetterCount;
constexpr int kFirstDoubled = kFirstDigraph + static_cast<int>(kDigraphs.size());
static_assert(kFirstDoubled + static_cast<int>(kDoubled.size()) == kGreekSegmentCount);

// Segment of two letters, or -1: [first][second].
std::array<std::array<std::int16_t, kGreekLetterCount>, kGreekLetterCount> MakePairTable() {
  std::array<std::array<std::int16_t, kGreekLetterCount>, kGreekLetterCount> t;
  for (auto& row : t) row.fill(-1);
  for (std::size_t i = 0; i < kDigraphs.size(); ++i)
    t[kDigraphs[i].First][kDigraphs[i].Second] = static_cast<std::int16_t>(kFirstDigraph + i);
  for (std::size_t i = 0; i < kDoubled.size(); ++i) {
    const std::int8_t letter = Letter(kDoubled[i]);
    if (t[letter][letter] < 0) t[letter][letter] = static_cast<std::int16_t>(kFirstDoubled + i);
  }
  return t;
}

// The key symbol of each segment.
constexpr auto kSegmentSymbols = [] {
  std::array<char, kGreekSegmentCount> symbols{};
  for (int i = 0; i < kGreekLetterCount; ++i) symbols[i] = kLetterSymbols[i];
  for (std::size_t i = 0; i < kDigraphs.size(); ++i)
    symbols[kFirstDigraph + i] = kDigraphs[i].Symbol;
  for (std::size_t i = 0; i < kDoubled.size(); ++i)
    symbols[kFirstDoubled + i] = kLetterSymbols[Letter(kDoubled[i])];
  return symbols;
}();

constexpr auto kIsVowel = [] {
  std::array<bool, kGreekLetterCount> vowel{};
  for (char16_t c : std::u16string_view(u"αεηιουω")) vowel[Letter(c)] = true;
  return vowel;
}();

constexpr int LatinIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '0' && c <= '9') return 26 + (c - '0');
  return -1;
}

// Left uninitialised where the expander keeps them: it sets what it reads.
struct TOption {
  std::uint8_t Length;
  char Symbol;
};

bool IsConsonant(char c) {
  return c >= 'a' && c <= 'z' && std::string_view("aeiouyhw").find(c) == std::string_view::npos;
}

// The key symbols one Latin character may spell, the likelier first.
struct TSpelling {
  char Latin;
  std::string_view Symbols;
};
constexpr TSpelling kSingles[] = {
    {'a', "a"}, {'b', "bv"}, {'c', "cks"}, {'d', "d"},  {'e', "e"},  {'f', "f"},
    {'g', "g"}, {'h', "ih"}, {'i', "i"},   {'j', "j"},  {'k', "k"},  {'l', "l"},
    {'m', "m"}, {'n', "n"},  {'o', "o"},   {'p', "p"},  {'q', "kq"}, {'r', "r"},
    {'s', "s"}, {'t', "t"},  {'u', "uiq"}, {'v', "vo"}, {'w', "o"},  {'x', "hj"},
    {'y', "i"}, {'z', "z"},  {'8', "q"},   {'3', "j"},  {'4', "c"},
};

// Two Latin characters that may spell one sound: the first, the seconds it
// pairs with, the key symbol; in the order they are offered. Length 1: the
// first alone spells a sound before such a second ("anxos" άγχος: n is γ).
struct TPairSpelling {
  char First;
  std::string_view Seconds;
  char Symbol;
  std::uint8_t Length = 2;
};
constexpr TPairSpelling kPairs[] = {
    {'a', "i", 'e'},    {'a', "uvfyi", 'A'}, {'e', "i", 'i'},          {'e', "uvfyi", 'E'},
    {'h', "uvfy", 'I'}, {'o', "i", 'i'},     {'o', "uyi", 'u'},        {'u', "i", 'i'},
    {'y', "i", 'i'},    {'c', "h", 'h'},     {'c', "s", 'j'},          {'d', "h", 'd'},
    {'g', "kh", 'g'},   {'k', "s", 'j'},     {'k', "h", 'h'},          {'m', "pb", 'b'},
    {'n', "td", 'd'},   {'n', "gk", 'g'},    {'n', "xhkgcj3", 'g', 1}, {'p', "s", 'c'},
    {'p', "h", 'f'},    {'r', "h", 'r'},     {'t', "h", 'q'},
};

// The ways of spelling that a table cell holds, in the order offered.
struct TOptions {
  std::uint8_t Count = 0;
  TOption Ways[3];

  constexpr void Add(TOption way) { Ways[Count++] = way; }
};

// kSingles and kPairs as tables by LatinIndex: the ways one character
// spells a segment, and those that the next character adds.
constexpr auto kSingleOptions = [] {
  std::array<TOptions, 36> options{};
  for (const TSpelling& s : kSingles)
    for (char symbol : s.Symbols) options[LatinIndex(s.Latin)].Add({1, symbol});
  return options;
}();
constexpr auto kPairOptions = [] {
  std::array<std::array<TOptions, 36>, 36> options{};
  for (const TPairSpelling& p : kPairs)
    for (char second : p.Seconds)
      options[LatinIndex(p.First)][LatinIndex(second)].Add({p.Length, p.Symbol});
  return options;
}();

int Append(const TOptions& options, TOption* out, int n) {
  std::copy_n(options.Ways, options.Count, out + n);
  return n + options.Count;
}

// The ways a Latin segment may start at `i`: its length and the key symbol.
int Options(std::string_view w, std::size_t i, TOption* out) {
  const int first = LatinIndex(w[i]);
  if (first < 0) return 0;
  const int n = Append(kSingleOptions[first], out, 0);
  const char nx = i + 1 < w.size() ? w[i + 1] : '\0';
  if (nx == w[i] && IsConsonant(nx)) {
    // A doubled consonant is one segment, spelling what the single one does.
    for (int k = 0; k < n; ++k) out[k].Length = 2;
    return n;
  }
  const int second = LatinIndex(nx);
  return second < 0 ? n : Append(kPairOptions[first][second], out, n);
}

class TExpander {
 public:
  TExpander(std::string_view word, std::size_t maxKeys, TKeySink& sink,
            const TKeyPrefixes& prefixes)
      : word_(word), maxKeys_(maxKeys), sink_(sink), prefixes_(prefixes) {}

  std::size_t Run() {
    if (word_.empty() || word_.size() > 2 * kMaxKeyLength) return 0;
    current_.Size = 0;
    // The ways through each position, worked out once rather than at every visit.
    for (std::size_t pos = 0; pos < word_.size(); ++pos) {
      counts_[pos] = static_cast<std::uint8_t>(Options(word_, pos, options_[pos]));
      for (int k = 0; k < counts_[pos]; ++k) {
        const int first = LatinIndex(word_[pos]);
        latin_[pos][k] = static_cast<std::uint16_t>(
            options_[pos][k].Length == 1 ? first : 36 + first * 36 + LatinIndex(word_[pos + 1]));
      }
    }
    Walk(0, 0, kKeyHashStart);
    return count_;
  }

 private:
  bool Walk(std::size_t pos, std::size_t depth, std::uint64_t hash) {
    if (pos == word_.size()) {
      // Keys that only begin others are not looked up.
      if (!prefixes_.MayBegin(KeyHashStep(hash, kKeyEnd))) return true;
      ++count_;
      current_.Size = static_cast<std::uint8_t>(depth);
      return sink_.Key(current_, hash) && count_ < maxKeys_;
    }
    if (depth == kMaxKeyLength) return true;
    const TOption* options = options_[pos];
    const int n = counts_[pos];
    for (int k = 0; k < n; ++k) {
      current_.Key[depth] = options[k].Symbol;
      current_.Latin[depth] = latin_[pos][k];
      const std::uint64_t h = KeyHashStep(hash, options[k].Symbol);
      if (!prefixes_.MayBegin(h)) continue;
      const bool more = Walk(pos + options[k].Length, depth + 1, h);
      if (!more) return false;
    }
    return true;
  }

  std::string_view word_;
  std::size_t maxKeys_;
  TKeySink& sink_;
  const TKeyPrefixes& prefixes_;
  std::size_t count_ = 0;
  TSkeleton current_;
  TOption options_[2 * kMaxKeyLength][8];
  std::uint16_t latin_[2 * kMaxKeyLength][8];
  std::uint8_t counts_[2 * kMaxKeyLength];
};

}  // namespace

std::u16string GreekSegmentName(int segment) {
  if (segment < 0 || segment >= kGreekSegmentCount) return {};
  if (segment < kFirstDigraph) return std::u16string(1, kLetters[segment]);
  if (segment < kFirstDoubled) {
    const TPair& p = kDigraphs[segment - kFirstDigraph];
    return {kLetters[p.First], kLetters[p.Second]};
  }
  const char16_t c = kDoubled[segment - kFirstDoubled];
  return {c, c};
}

int LatinSegmentId(std::string_view text) {
  if (text.size() == 1) return LatinIndex(text[0]);
  if (text.size() != 2) return -1;
  const int a = LatinIndex(text[0]), b = LatinIndex(text[1]);
  if (a < 0 || b < 0) return -1;
  return 36 + a * 36 + b;
}

std::string LatinSegmentName(int segment) {
  constexpr std::string_view kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
  if (segment < 0 || segment >= kLatinSegmentCount) return {};
  if (segment < 36) return std::string(1, kChars[segment]);
  return {kChars[(segment - 36) / 36], kChars[(segment - 36) % 36]};
}

bool GreekSkeleton(std::string_view form, TSkeleton& out) {
  static const auto pairs = MakePairTable();
  out.Size = 0;
  const std::size_t n = form.size();
  for (std::size_t j = 0; j < n;) {
    const TGreekLetterInfo& a = GreekLetterInfo(static_cast<std::uint8_t>(form[j]));
    if (a.Letter < 0) return false;
    int segment = a.Letter;
    std::size_t length = 1;
    if (j + 1 < n) {
      const TGreekLetterInfo& b = GreekLetterInfo(static_cast<std::uint8_t>(form[j + 1]));
      if (b.Letter >= 0) {
        const int pair = pairs[a.Letter][b.Letter];
        // A tonos on the first vowel or a dialytika on the second splits a digraph.
        const bool split = kIsVowel[a.Letter] && (a.Accent || b.Diaeresis);
        if (pair >= 0 && !split) {
          segment = pair;
          length = 2;
        }
      }
    }
    if (out.Size == kMaxKeyLength) return false;
    out.Greek[out.Size] = static_cast<std::uint8_t>(segment);
    out.Key[out.Size++] = kSegmentSymbols[segment];
    j += length;
  }
  return out.Size > 0;
}

std::size_t ExpandGreeklish(std::string_view word, std::size_t maxKeys, TKeySink& sink,
                            const TKeyPrefixes& prefixes) {
  return TExpander(word, maxKeys, sink, prefixes).Run();
}

std::uint64_t KeyHash(std::string_view key) {
  std::uint64_t h = kKeyHashStart;
  for (char c : key) h = KeyHashStep(h, c);
  return h;
}

}  // namespace zelt::restore
