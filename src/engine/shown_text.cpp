#include "engine/shown_text.h"

namespace zelt {
namespace {

struct TStandIn {
  char16_t actual;
  char16_t shown;
};

// Rare in text, and drawn by the fonts every desktop has.
constexpr TStandIn kStandIns[] = {
    {u'\n', u'\u21B4'},      // ↴
    {u'\r', u'\u21B5'},      // ↵
    {u'\u2028', u'\u23CE'},  // ⏎
    {u'\u2029', u'\u204B'},  // ⁋
    {u'\uFDD0', u'\u2983'},  // ⦃
    {u'\uFDD1', u'\u2984'},  // ⦄
};

// All the characters above lie below U+000E or at U+2028 and above, so the
// common case is decided by one comparison.
constexpr bool MaybeSpecial(char16_t c) {
  return c < 0x0E || c >= 0x2028;
}

// A byte of malformed UTF-8, held as U+DC80..U+DCFF, shows as the braille
// pattern of its bits, U+2880..U+28FF: eight dots for eight bits.
constexpr char16_t kByteStandIns = 0xDC00;
constexpr char16_t kByteGlyphs = 0x2800;
constexpr bool IsByteStandIn(char16_t c) {
  return c >= kByteStandIns + 0x80 && c <= kByteStandIns + 0xFF;
}
constexpr bool IsByteGlyph(char16_t c) {
  return c >= kByteGlyphs + 0x80 && c <= kByteGlyphs + 0xFF;
}

constexpr char16_t StandInFor(char16_t c) {
  if (IsByteStandIn(c)) return static_cast<char16_t>(c - kByteStandIns + kByteGlyphs);
  for (const TStandIn& s : kStandIns)
    if (s.actual == c) return s.shown;
  return 0;
}

constexpr char16_t ActualFor(char16_t c) {
  if (IsByteGlyph(c)) return static_cast<char16_t>(c - kByteGlyphs + kByteStandIns);
  for (const TStandIn& s : kStandIns)
    if (s.shown == c) return s.actual;
  return 0;
}

// Characters that show only after the escape when a line holds them.
constexpr bool NeedsEscape(char16_t c) {
  return c == kStandInEscape || ActualFor(c) != 0;
}

}  // namespace

bool ShowsAsItIs(std::u16string_view line) {
  for (char16_t c : line)
    if (MaybeSpecial(c) && (StandInFor(c) || NeedsEscape(c))) return false;
  return true;
}

void AppendShownLine(std::u16string_view line, std::u16string& out) {
  if (ShowsAsItIs(line)) {
    out += line;
    return;
  }
  for (char16_t c : line) {
    if (MaybeSpecial(c)) {
      if (const char16_t shown = StandInFor(c)) {
        out += shown;
        continue;
      }
      if (NeedsEscape(c)) out += kStandInEscape;
    }
    out += c;
  }
}

std::size_t ShownLength(std::u16string_view line) {
  std::size_t length = line.size();
  for (char16_t c : line)
    if (MaybeSpecial(c) && !StandInFor(c) && NeedsEscape(c)) ++length;
  return length;
}

void AppendLineFromShown(std::u16string_view shown, std::u16string& out) {
  if (ShowsAsItIs(shown)) {
    out += shown;
    return;
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char16_t c = shown[i];
    if (c == kStandInEscape && i + 1 < shown.size() && NeedsEscape(shown[i + 1])) {
      out += shown[++i];
    } else if (const char16_t actual = MaybeSpecial(c) ? ActualFor(c) : 0) {
      out += actual;
    } else {
      out += c;
    }
  }
}

}  // namespace zelt
