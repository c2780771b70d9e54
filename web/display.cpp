/*
 * Converts lines between their actual and displayed forms, one UTF-16 unit at a time. Both
 * directions copy a line whole when HasSpecial finds nothing; otherwise they swap, escape or keep
 * each unit by the same table and ranges. Results are appended, so the caller's existing text
 * stays.
 */
#include "display.h"

namespace zelt::web {
namespace {

struct TStandIn {
  char16_t actual;
  char16_t shown;
};

// The desktop editor's stand-ins, so a text looks the same in both.
constexpr TStandIn kStandIns[] = {
    {u'\n', u'\u21B4'},      // ↴
    {u'\r', u'\u21B5'},      // ↵
    {u'\u2028', u'\u23CE'},  // ⏎
    {u'\u2029', u'\u204B'},  // ⁋
    {u'\uFDD0', u'\u2983'},  // ⦃
    {u'\uFDD1', u'\u2984'},  // ⦄
};

// Every character above, stand-ins and escape included, lies below U+000E or
// at U+2028 and above: one comparison decides the common case.
constexpr bool MaybeSpecial(char16_t c) {
  return c < 0x0E || c >= 0x2028;
}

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
  // Zero can mean "none" because no mapping yields U+0000; a NUL in a line is copied unchanged.
  return 0;
}

constexpr char16_t ActualFor(char16_t c) {
  // The low byte carries over: U+28E9 gives U+DCE9.
  if (IsByteGlyph(c)) return static_cast<char16_t>(c - kByteGlyphs + kByteStandIns);
  for (const TStandIn& s : kStandIns)
    if (s.shown == c) return s.actual;
  return 0;
}

constexpr bool NeedsEscape(char16_t c) {
  return c == kStandInEscape || ActualFor(c) != 0;
}

bool HasSpecial(std::u16string_view s) {
  for (char16_t c : s)
    if (MaybeSpecial(c) && (StandInFor(c) || NeedsEscape(c))) return true;
  return false;
}

}  // namespace

void AppendLineToDisplay(std::u16string_view line, std::u16string& out) {
  if (!HasSpecial(line)) {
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

std::size_t DisplayLength(std::u16string_view line) {
  std::size_t length = line.size();
  // Must agree with AppendLineToDisplay: swaps are one for one, so only escapes add length. LF
  // followed by a literal ↴ has size 2 and shows as 3.
  for (char16_t c : line)
    if (MaybeSpecial(c) && !StandInFor(c) && NeedsEscape(c)) ++length;
  return length;
}

void AppendLineFromDisplay(std::u16string_view shown, std::u16string& out) {
  if (!HasSpecial(shown)) {
    out += shown;
    return;
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char16_t c = shown[i];
    // At the end, or before a unit that needs no escape, the escape is kept as ordinary text.
    if (c == kStandInEscape && i + 1 < shown.size() && NeedsEscape(shown[i + 1])) {
      // Consuming both units here keeps the escaped one from being mapped to its actual character.
      out += shown[++i];
    } else if (const char16_t actual = MaybeSpecial(c) ? ActualFor(c) : 0) {
      out += actual;
    } else {
      out += c;
    }
  }
}

}  // namespace zelt::web
