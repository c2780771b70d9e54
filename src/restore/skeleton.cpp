#include "restore/skeleton.h"

#include <array>

#include "restore/greek_letters.h"

namespace zelt::restore {
namespace {

// Letter indices: α0 β1 γ2 δ3 ε4 ζ5 η6 θ7 ι8 κ9 λ10 μ11 ν12 ξ13 ο14 π15 ρ16 σ17
// τ18 υ19 φ20 χ21 ψ22 ω23.
constexpr std::u16string_view kLetters = u"αβγδεζηθικλμνξοπρστυφχψω";
constexpr std::string_view kLetterSymbols = "avgdeziqiklmnjoprstifhco";

struct TPair {
  std::int8_t First, Second;
  char Symbol;
};

// Segments 24… in order: vowel digraphs, consonant digraphs, doubled consonants.
constexpr std::array<TPair, 12> kDigraphs = {{
    {0, 8, 'e'},    // αι
    {4, 8, 'i'},    // ει
    {14, 8, 'i'},   // οι
    {19, 8, 'i'},   // υι
    {14, 19, 'u'},  // ου
    {0, 19, 'A'},   // αυ
    {4, 19, 'E'},   // ευ
    {6, 19, 'I'},   // ηυ
    {11, 15, 'b'},  // μπ
    {12, 18, 'd'},  // ντ
    {2, 9, 'g'},    // γκ
    {2, 2, 'g'},    // γγ
}};
constexpr std::array<std::int8_t, 16> kDoubled = {1,  3,  5,  7,  9,  10, 11, 12,
                                                  13, 15, 16, 17, 18, 20, 21, 22};

constexpr int kFirstDoubled = 24 + static_cast<int>(kDigraphs.size());
static_assert(kFirstDoubled + static_cast<int>(kDoubled.size()) == kGreekSegmentCount);

// Segment of two letters, or -1: [first][second].
std::array<std::array<std::int16_t, kGreekLetterCount>, kGreekLetterCount> MakePairTable() {
  std::array<std::array<std::int16_t, kGreekLetterCount>, kGreekLetterCount> t;
  for (auto& row : t) row.fill(-1);
  for (std::size_t i = 0; i < kDigraphs.size(); ++i)
    t[kDigraphs[i].First][kDigraphs[i].Second] = static_cast<std::int16_t>(24 + i);
  for (std::size_t i = 0; i < kDoubled.size(); ++i)
    if (t[kDoubled[i]][kDoubled[i]] < 0)
      t[kDoubled[i]][kDoubled[i]] = static_cast<std::int16_t>(kFirstDoubled + i);
  return t;
}

char SegmentSymbol(int segment) {
  if (segment < 24) return kLetterSymbols[segment];
  if (segment < kFirstDoubled) return kDigraphs[segment - 24].Symbol;
  return kLetterSymbols[kDoubled[segment - kFirstDoubled]];
}

bool IsVowelLetter(int letter) {
  return letter == 0 || letter == 4 || letter == 6 || letter == 8 || letter == 14 || letter == 19 ||
         letter == 23;
}

int LatinIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '0' && c <= '9') return 26 + (c - '0');
  return -1;
}

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

struct TOption {
  std::uint8_t Length;
  char Symbol;
};

bool IsConsonant(char c) {
  return c >= 'a' && c <= 'z' && std::string_view("aeiouyhw").find(c) == std::string_view::npos;
}

// The ways a Latin segment may start at `i`: its length and the key symbol.
int SingleOptions(char c, TOption* out) {
  int n = 0;
  auto add = [&](char symbol) { out[n++] = {1, symbol}; };
  switch (c) {
    case 'a':
      add('a');
      break;
    case 'b':
      add('b');
      add('v');
      break;
    case 'c':
      add('c');
      add('k');
      add('s');
      break;
    case 'd':
      add('d');
      break;
    case 'e':
      add('e');
      break;
    case 'f':
      add('f');
      break;
    case 'g':
      add('g');
      break;
    case 'h':
      add('i');
      add('h');
      break;
    case 'i':
      add('i');
      break;
    case 'j':
      add('j');
      break;
    case 'k':
      add('k');
      break;
    case 'l':
      add('l');
      break;
    case 'm':
      add('m');
      break;
    case 'n':
      add('n');
      break;
    case 'o':
      add('o');
      break;
    case 'p':
      add('p');
      break;
    case 'q':
      add('k');
      add('q');
      break;
    case 'r':
      add('r');
      break;
    case 's':
      add('s');
      break;
    case 't':
      add('t');
      break;
    case 'u':
      add('u');
      add('i');
      add('q');
      break;
    case 'v':
      add('v');
      add('o');
      break;
    case 'w':
      add('o');
      break;
    case 'x':
      add('h');
      add('j');
      break;
    case 'y':
      add('i');
      break;
    case 'z':
      add('z');
      break;
    case '8':
      add('q');
      break;
    case '3':
      add('j');
      break;
    case '4':
      add('c');
      break;
    default:
      break;
  }
  return n;
}

int Options(std::string_view w, std::size_t i, TOption* out) {
  const char c = w[i];
  const char nx = i + 1 < w.size() ? w[i + 1] : '\0';
  if (nx == c && IsConsonant(c)) {
    const int n = SingleOptions(c, out);
    for (int k = 0; k < n; ++k) out[k].Length = 2;
    return n;
  }
  int n = SingleOptions(c, out);
  auto add2 = [&](char symbol) { out[n++] = {2, symbol}; };
  auto next = [&](std::string_view set) {
    return nx != '\0' && set.find(nx) != std::string_view::npos;
  };
  switch (c) {
    case 'a':
      if (nx == 'i') add2('e');
      if (next("uvfyi")) add2('A');
      break;
    case 'e':
      if (nx == 'i') add2('i');
      if (next("uvfyi")) add2('E');
      break;
    case 'h':
      if (next("uvfy")) add2('I');
      break;
    case 'o':
      if (nx == 'i') add2('i');
      if (next("uyi")) add2('u');
      break;
    case 'u':
    case 'y':
      if (nx == 'i') add2('i');
      break;
    case 'c':
      if (nx == 'h') add2('h');
      if (nx == 's') add2('j');
      break;
    case 'd':
      if (nx == 'h') add2('d');
      break;
    case 'g':
      if (next("kh")) add2('g');
      break;
    case 'k':
      if (nx == 's') add2('j');
      if (nx == 'h') add2('h');
      break;
    case 'm':
      if (next("pb")) add2('b');
      break;
    case 'n':
      if (next("td")) add2('d');
      if (next("gk")) add2('g');
      if (next("xhkgcj3")) out[n++] = {1, 'g'};
      break;
    case 'p':
      if (nx == 's') add2('c');
      if (nx == 'h') add2('f');
      break;
    case 'r':
      if (nx == 'h') add2('r');
      break;
    case 't':
      if (nx == 'h') add2('q');
      break;
    default:
      break;
  }
  return n;
}

class TExpander {
 public:
  TExpander(std::string_view word, std::size_t maxKeys, TKeySink& sink)
      : word_(word), maxKeys_(maxKeys), sink_(sink) {}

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
    Walk(0, 0, kFnvOffset);
    return count_;
  }

 private:
  bool Walk(std::size_t pos, std::size_t depth, std::uint64_t hash) {
    if (pos == word_.size()) {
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
      const std::uint64_t h = (hash ^ static_cast<std::uint8_t>(options[k].Symbol)) * kFnvPrime;
      const bool more = Walk(pos + options[k].Length, depth + 1, h);
      if (!more) return false;
    }
    return true;
  }

  std::string_view word_;
  std::size_t maxKeys_;
  TKeySink& sink_;
  std::size_t count_ = 0;
  TSkeleton current_;
  TOption options_[2 * kMaxKeyLength][8];
  std::uint16_t latin_[2 * kMaxKeyLength][8];
  std::uint8_t counts_[2 * kMaxKeyLength];
};

}  // namespace

std::u16string GreekSegmentName(int segment) {
  if (segment < 0 || segment >= kGreekSegmentCount) return {};
  if (segment < 24) return std::u16string(1, kLetters[segment]);
  if (segment < kFirstDoubled) {
    const TPair& p = kDigraphs[segment - 24];
    return {kLetters[p.First], kLetters[p.Second]};
  }
  const char16_t c = kLetters[kDoubled[segment - kFirstDoubled]];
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
        const bool split = IsVowelLetter(a.Letter) && (a.Accent || b.Diaeresis);
        if (pair >= 0 && !split) {
          segment = pair;
          length = 2;
        }
      }
    }
    if (out.Size == kMaxKeyLength) return false;
    out.Segments[out.Size] = static_cast<std::uint8_t>(segment);
    out.Key[out.Size++] = SegmentSymbol(segment);
    j += length;
  }
  return out.Size > 0;
}

std::size_t ExpandGreeklish(std::string_view word, std::size_t maxKeys, TKeySink& sink) {
  return TExpander(word, maxKeys, sink).Run();
}

std::uint64_t KeyHash(std::string_view key) {
  std::uint64_t h = kFnvOffset;
  for (char c : key) h = (h ^ static_cast<std::uint8_t>(c)) * kFnvPrime;
  return h;
}

}  // namespace zelt::restore
