#include "restore/line_tokens.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "engine/passes.h"

namespace zelt::restore {
namespace {

inline bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsGreeklishDigit(char16_t c) {
  return c == u'3' || c == u'4' || c == u'8';
}
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x00A0 || c == u'\r' || c == u'\n';
}
// Greek and Latin letters with a diaeresis that Greeklish borrows inside a
// Latin word ("proϊonta", "Boïdis").
bool IsDiaeresisLetter(char16_t c) {
  return c == 0x03CA || c == 0x03CB || c == 0xEF || c == 0xFC || c == 0xCF || c == 0xDC;
}
// Letters of any script, so that "café" or "Ελλάδα" stay one run. The Greek
// block's signs are punctuation: the question mark, the ano teleia, and the
// tonos standing alone, which is typed for an apostrophe ("ap΄to").
inline bool IsRunChar(char16_t c) {
  if (IsAsciiLetter(c) || IsDigit(c)) return true;
  if (c < 0xC0) return false;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c == 0x037E || c == 0x0384 || c == 0x0385 || c == 0x0387) return false;
  return c < 0x2000;
}

bool StartsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = s[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

std::size_t FindNoCase(std::u16string_view s, std::u16string_view lower) {
  for (std::size_t at = 0; at + lower.size() <= s.size(); ++at)
    if (StartsWithNoCase(s.substr(at), lower)) return at;
  return std::u16string_view::npos;
}

// Domains that a Greeklish word followed by a full stop is unlikely to spell.
constexpr std::array<std::u16string_view, 9> kDomains = {u"com", u"org",  u"net", u"gr", u"eu",
                                                         u"io",  u"info", u"edu", u"gov"};

bool LooksLikeAddress(std::u16string_view chunk) {
  if (chunk.find_first_of(u".@:") == std::u16string_view::npos) return false;
  if (chunk.find(u"://") != std::u16string_view::npos) return true;
  if (StartsWithNoCase(chunk, u"www.")) return true;
  const std::size_t at = chunk.find(u'@');
  if (at != std::u16string_view::npos && at > 0 &&
      chunk.find(u'.', at) != std::u16string_view::npos)
    return true;
  // The host's last part names the domain, before any path ("skai.gr/news").
  const std::u16string_view host = chunk.substr(0, chunk.find_first_of(u"/?#"));
  const std::size_t dot = host.rfind(u'.');
  if (dot == std::u16string_view::npos || dot == 0) return false;
  const std::u16string_view last = host.substr(dot + 1);
  for (std::u16string_view d : kDomains)
    if (last.size() == d.size() && StartsWithNoCase(last, d)) return true;
  return false;
}

// "1st", "2nd", "3rd", "4th": English ordinals stay as they are.
bool IsEnglishOrdinal(std::u16string_view ending) {
  for (std::u16string_view e : {u"st", u"nd", u"rd", u"th"})
    if (ending.size() == 2 && StartsWithNoCase(ending, e)) return true;
  return false;
}

constexpr std::u16string_view kOpeners = u"([{\"'<«";
constexpr std::u16string_view kClosers = u".,;:!?)]}\"'>»";

// Marks whitespace-separated chunks outside kept spans that are addresses,
// trimmed of punctuation. Only chunks with one of . @ : are looked at.
void MarkAddresses(std::u16string_view line, std::vector<bool>& kept) {
  bool anyKept = !kept.empty();
  auto isKept = [&](std::size_t i) { return anyKept && kept[i]; };
  auto isBreak = [&](std::size_t i) { return IsSpace(line[i]) || isKept(i); };
  for (std::size_t k = 0, done = 0; k < line.size(); ++k) {
    const char16_t c = line[k];
    if ((c != u'.' && c != u'@' && c != u':') || k < done || isKept(k)) continue;
    std::size_t i = k, j = k;
    while (i > 0 && !isBreak(i - 1)) --i;
    while (j < line.size() && !isBreak(j)) ++j;
    done = j;
    std::size_t b = i, e = j;
    while (b < e && kOpeners.find(line[b]) != std::u16string_view::npos) ++b;
    while (e > b && kClosers.find(line[e - 1]) != std::u16string_view::npos) --e;
    // A word typed against an address ("oriste:https://…") is not part of it.
    const std::u16string_view chunk = line.substr(b, e - b);
    // The address starts at the first of its starts ("https://www." is one).
    std::size_t first = std::u16string_view::npos;
    for (std::u16string_view start : {u"http://", u"https://", u"www."})
      first = std::min(first, FindNoCase(chunk, start));
    if (first != std::u16string_view::npos) b += first;
    if (b < e && LooksLikeAddress(line.substr(b, e - b))) {
      if (!anyKept) kept.assign(line.size(), false);
      anyKept = true;
      std::fill(kept.begin() + b, kept.begin() + e, true);
    }
  }
}

// A set of ASCII characters, a byte each, for scans that test every
// character of a line: one load a character. Kept static, or it is built
// again at each call.
using TAsciiSet = std::array<bool, 128>;

constexpr TAsciiSet AsciiSet(std::initializer_list<std::u16string_view> members) {
  TAsciiSet in{};
  for (std::u16string_view set : members)
    for (char16_t c : set) in[c] = true;
  return in;
}

constexpr bool InAsciiSet(const TAsciiSet& set, char16_t c) {
  return c < 128 && set[c];
}

void Keep(std::vector<bool>& kept, std::size_t size, std::size_t begin, std::size_t end) {
  if (kept.empty()) kept.assign(size, false);
  std::fill(kept.begin() + begin, kept.begin() + end, true);
}

// Marks the names of users and tags, which are typed in Latin letters and
// stay so: a mention or a hashtag ("@giorgos", "#paok") and a nickname with
// an underscore in it ("giorgos_123", "to_kalo_paidi").
void MarkHandles(std::u16string_view line, std::vector<bool>& kept) {
  const std::size_t n = line.size();
  const auto isNameChar = [&](std::size_t i) {
    return i < n && (IsAsciiLetter(line[i]) || IsDigit(line[i]) || line[i] == u'_');
  };
  static constexpr TAsciiSet kSigns = AsciiSet({u"#@_"});
  for (std::size_t k = 0; k < n; ++k) {
    if (!InAsciiSet(kSigns, line[k])) continue;
    const bool marked = line[k] != u'_';
    std::size_t i = k;
    if (!marked)
      while (i > 0 && isNameChar(i - 1)) --i;
    if (i > 0 && (IsRunChar(line[i - 1]) || (marked && line[i - 1] == u'_'))) continue;
    std::size_t j = marked ? k + 1 : k;
    bool underscore = !marked, letters = false;
    for (; isNameChar(j); ++j) {
      underscore |= line[j] == u'_';
      letters |= IsAsciiLetter(line[j]);
    }
    for (std::size_t b = i; b < k && !letters; ++b) letters = IsAsciiLetter(line[b]);
    // Only a run that ends there: "mail@example" is left to the addresses.
    const bool ends = j >= n || !(IsRunChar(line[j]) || line[j] == u'@');
    if (letters && ends && (marked || (underscore && line[i] != u'_' && line[j - 1] != u'_')))
      Keep(kept, n, i, j);
    k = std::max(k, j > 0 ? j - 1 : 0);
  }
}

// Marks smileys whose mouth or eyes are letters or digits, which would
// otherwise be read as Greeklish (":p", ":D", "=P", "xD", ":3", "o_O"); those
// of signs alone (":)", ";(") are copied anyway.
void MarkEmoticons(std::u16string_view line, std::vector<bool>& kept) {
  constexpr std::u16string_view kMouths = u"DPpOoSsbdXxcC3";
  const std::size_t n = line.size();
  const auto boundary = [&](std::size_t i) { return i >= n || !IsRunChar(line[i]); };
  static constexpr std::u16string_view kEyes = u"oO0T^-><";  // of "o_O", "^_^", "-_-"
  // What a smiley can start with: its eyes, the x of "xD" and the eyes around a "_".
  static constexpr TAsciiSet kStarts = AsciiSet({u":;=xX", kEyes});
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = line[i];
    if (!InAsciiSet(kStarts, c)) continue;
    if ((c == u':' || c == u';' || c == u'=') && (i == 0 || !IsRunChar(line[i - 1]))) {
      std::size_t j = i + 1;
      if (j < n && (line[j] == u'-' || line[j] == u'\'' || line[j] == u'^')) ++j;
      if (j >= n || kMouths.find(line[j]) == std::u16string_view::npos) continue;
      std::size_t k = j + 1;
      while (k < n && line[k] == line[j]) ++k;
      if (boundary(k)) Keep(kept, n, i, k);
      i = k - 1;
    } else if ((c == u'x' || c == u'X') && i + 1 < n &&
               (line[i + 1] == u'D' || line[i + 1] == u'd') &&
               (i == 0 || !IsRunChar(line[i - 1]))) {
      std::size_t k = i + 1;
      while (k < n && line[k] == line[i + 1]) ++k;
      if (boundary(k)) Keep(kept, n, i, k);
      i = k - 1;
    } else if (i + 2 < n && line[i + 1] == u'_' && (i == 0 || !IsRunChar(line[i - 1])) &&
               boundary(i + 3)) {
      if (kEyes.find(c) != std::u16string_view::npos &&
          kEyes.find(line[i + 2]) != std::u16string_view::npos &&
          (c != u'-' || line[i + 2] == u'-'))
        Keep(kept, n, i, i + 3);
    }
  }
}

// The signs that call for the scans above, one bit a scan: an address has
// one of ". @ :", a handle one of "# @ _", a smiley one of ": ; = _" or an
// x and a D ("xD"), whose letters have bits of their own.
enum : unsigned { kAddressSign = 1, kHandleSign = 2, kSmileySign = 4, kSmileyX = 8, kSmileyD = 16 };

constexpr std::array<std::uint8_t, 128> SignTable() {
  std::array<std::uint8_t, 128> table{};
  for (char16_t c : std::u16string_view(u".@:")) table[c] |= kAddressSign;
  for (char16_t c : std::u16string_view(u"#@_")) table[c] |= kHandleSign;
  for (char16_t c : std::u16string_view(u":;=_")) table[c] |= kSmileySign;
  table['x'] |= kSmileyX;
  table['X'] |= kSmileyX;
  table['d'] |= kSmileyD;
  table['D'] |= kSmileyD;
  return table;
}

unsigned SignsIn(std::u16string_view line) {
  static constexpr std::array<std::uint8_t, 128> kTable = SignTable();
  unsigned signs = 0;
  for (char16_t c : line) signs |= c < 128 ? kTable[c] : 0;
  // Both letters somewhere: the smileys' scan looks for them side by side.
  if ((signs & kSmileyX) && (signs & kSmileyD)) signs |= kSmileySign;
  return signs;
}

// Endings that make a single 3, 4 or 8 an ordinal ("3o", "8os", "4h"): none of
// them follows θ, ξ or ψ as a Greek word, while "8a" (θα) and "8es" (θες) do.
bool IsOrdinalEnding(std::u16string_view ending) {
  for (std::u16string_view e : {u"o", u"os", u"ou", u"on", u"oi", u"ous", u"h", u"hs", u"i"})
    if (ending.size() == e.size() && StartsWithNoCase(ending, e)) return true;
  return false;
}

// Units after a number that stay Latin, in any case ("3D", "4G", "16GB",
// "8gb", "10km", "the 90s", "10pm"); other letters are Greek ("5Β", a grade
// or a gate; "100gr" γρ).
bool IsUnit(std::u16string_view ending) {
  for (std::u16string_view u :
       {u"cc",  u"cm", u"d",    u"dpi", u"fps", u"g",  u"gb", u"ghz", u"hd",  u"hp", u"hz",
        u"k",   u"kb", u"kbps", u"kg",  u"khz", u"km", u"kw", u"kwh", u"mah", u"mb", u"mbps",
        u"mhz", u"ml", u"mm",   u"mp",  u"px",  u"s",  u"tb", u"am",  u"pm"})
    if (ending.size() == u.size() && StartsWithNoCase(ending, u)) return true;
  return false;
}

// Splits `line` into tokens; `isKept(i)` tells whether character i is kept.
template <typename TIsKept>
void Tokenize(std::u16string_view line, TIsKept isKept, std::vector<TToken>& out) {
  auto push = [&](std::size_t begin, std::size_t end, TTokenKind kind) {
    if (!out.empty() && out.back().Kind == kind && kind != TTokenKind::Word &&
        out.back().Begin + out.back().Length == begin)
      out.back().Length += end - begin;
    else
      out.push_back({begin, end - begin, kind});
  };
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n;) {
    if (isKept(i)) {
      std::size_t j = i;
      while (j < n && isKept(j)) ++j;
      push(i, j, TTokenKind::Kept);
      i = j;
      continue;
    }
    if (!IsRunChar(line[i])) {
      std::size_t j = i + 1;
      while (j < n && !isKept(j) && !IsRunChar(line[j])) ++j;
      push(i, j, TTokenKind::Other);
      i = j;
      continue;
    }
    std::size_t j = i;
    bool letters = false, ascii = true, otherDigits = false;
    for (; j < n && !isKept(j); ++j) {
      const char16_t c = line[j];
      if (IsAsciiLetter(c) || IsDiaeresisLetter(c))
        letters = true;
      else if (IsDigit(c))
        otherDigits |= !IsGreeklishDigit(c);
      else if (IsRunChar(c))
        ascii = false;
      else
        break;
    }
    // Greeklish uses 3, 4, 8 for ξ, ψ, θ at the start or inside words ("8a",
    // "ka8e"), hardly ever at the end, where a digit is a name's ("mp3", "win8").
    const bool digitLast = IsDigit(line[j - 1]);
    // A number with Greek letters after it: an ordinal or a compound ("1o",
    // "5etia", "3h"), unless the letters are an English ordinal's or a unit
    // ("3rd", "1st", "3D", "4K", "10pm"), which stay as they are.
    std::size_t digits = i;
    while (digits < j && IsDigit(line[digits])) ++digits;
    const std::u16string_view ending = line.substr(digits, j - digits);
    const bool lettersAfter =
        digits > i && digits < j && std::all_of(ending.begin(), ending.end(), IsAsciiLetter);
    const bool unit = lettersAfter && (IsUnit(ending) || IsEnglishOrdinal(ending));
    const bool numberFirst =
        lettersAfter && !unit &&
        (digits - i >= 2 || !IsGreeklishDigit(line[i]) || IsOrdinalEnding(ending));
    // A word with a number typed against it ("dineis50"): the word and the
    // number, unless the letters are few, as in names ("mp3", "win10").
    std::size_t tail = j;
    while (tail > i && IsDigit(line[tail - 1])) --tail;
    const bool numberLast =
        digitLast && tail - i >= 4 && ascii &&
        std::all_of(line.begin() + i, line.begin() + tail,
                    [](char16_t c) { return IsAsciiLetter(c) || IsGreeklishDigit(c); }) &&
        IsAsciiLetter(line[tail - 1]);
    if (numberFirst) {
      push(i, digits, TTokenKind::Other);
      push(digits, j, TTokenKind::Word);
    } else if (numberLast) {
      push(i, tail, TTokenKind::Word);
      out.back().Glued = true;
      push(tail, j, TTokenKind::Other);
    } else if (!letters && ascii) {
      push(i, j, TTokenKind::Other);
    } else if (ascii && !otherDigits && !digitLast && !unit) {
      push(i, j, TTokenKind::Word);
    } else {
      push(i, j, TTokenKind::Kept);
    }
    i = j;
  }
}

}  // namespace

void SplitLine(std::u16string_view line, bool preserveHtml, std::vector<TToken>& out,
               std::vector<bool>& kept) {
  out.clear();
  // `kept` stays empty while nothing is kept, which spares most lines the mask.
  kept.clear();
  if (preserveHtml) {
    kept = TagMask(line);
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != u'&' || kept[i]) continue;
      std::size_t j = i + 1;
      if (j < line.size() && line[j] == u'#') ++j;
      const std::size_t nameStart = j;
      while (j < line.size() && j - nameStart < 32 && (IsAsciiLetter(line[j]) || IsDigit(line[j])))
        ++j;
      if (j > nameStart && j < line.size() && line[j] == u';')
        std::fill(kept.begin() + i, kept.begin() + j + 1, true);
    }
  }
  // Most lines hold no sign of an address, a handle or a smiley: one look at
  // each character spares them those scans.
  const unsigned signs = SignsIn(line);
  if (signs & kAddressSign) MarkAddresses(line, kept);
  if (signs & kHandleSign) MarkHandles(line, kept);
  if (signs & kSmileySign) MarkEmoticons(line, kept);
  if (kept.empty()) {
    Tokenize(
        line, [](std::size_t) { return false; }, out);
  } else {
    Tokenize(
        line, [&](std::size_t i) { return bool(kept[i]); }, out);
  }
}

bool IsSentenceEnd(char16_t c) {
  static constexpr TAsciiSet kAscii = AsciiSet({u".!?;"});
  return c < 128 ? InAsciiSet(kAscii, c) : c == 0x037E || c == 0x2026;
}

namespace {

// What may close a sentence after its mark: quotes and brackets.
bool IsSentenceCloser(char16_t c) {
  static constexpr TAsciiSet kAscii = AsciiSet({u"\"')]}"});
  return c < 128 ? InAsciiSet(kAscii, c) : c == 0x00BB || c == 0x2019 || c == 0x201D;
}

// The first sentence end in `text` from `from` on, or npos. (A loop of its
// own: it is asked of every line, and a search for any of a set is slow.)
std::size_t FindSentenceEnd(std::u16string_view text, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (IsSentenceEnd(text[i])) return i;
  return std::u16string_view::npos;
}

}  // namespace

bool IsQuestionMark(char16_t c) {
  return c == u';' || c == u'?' || c == 0x037E;
}

namespace {

// The last character of `line` before its closing quotes, brackets and spaces, or 0.
char16_t LastMark(std::u16string_view line) {
  std::size_t end = line.size();
  while (end > 0 && (IsSpace(line[end - 1]) || IsSentenceCloser(line[end - 1]))) --end;
  return end > 0 ? line[end - 1] : u'\0';
}

}  // namespace

bool EndsAsQuestion(std::u16string_view line) {
  return IsQuestionMark(LastMark(line));
}

bool EndsAsSentence(std::u16string_view line) {
  return IsSentenceEnd(LastMark(line));
}

bool EndsSentence(std::u16string_view gap) {
  const std::size_t end = FindSentenceEnd(gap);
  if (end == std::u16string_view::npos) return false;
  for (std::size_t i = end + 1; i < gap.size(); ++i)
    if (IsSpace(gap[i])) return true;
  return false;
}

bool StartsQuestion(std::u16string_view text) {
  std::size_t at = FindSentenceEnd(text);
  while (at != std::u16string_view::npos) {
    // A run of marks ("?;", "...") ends the sentence when a space or the
    // end follows, closing quotes and brackets aside; "p.x." does not.
    // The run's last mark decides, as at the end of a line.
    std::size_t after = at;
    while (after < text.size() && IsSentenceEnd(text[after])) ++after;
    const bool question = IsQuestionMark(text[after - 1]);
    std::size_t next = after;
    while (next < text.size() && IsSentenceCloser(text[next])) ++next;
    if (next == text.size() || IsSpace(text[next])) return question;
    at = FindSentenceEnd(text, after);
  }
  return false;
}

}  // namespace zelt::restore
