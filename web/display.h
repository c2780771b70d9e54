#pragma once
// A document's lines as the page's text area holds them.
//
// A text area turns CR and CR LF into LF and breaks lines at LF, and a
// malformed UTF-8 byte's stand-in (a lone surrogate) would not survive
// editing. So, as in the desktop editor, such characters show as visible
// stand-ins: ↵ CR, ↴ LF, ⏎ U+2028, ⁋ U+2029, ⦃ ⦄ U+FDD0 U+FDD1, and the
// braille pattern of a malformed byte's bits (U+2880..U+28FF). A line that
// really holds a stand-in character, or the escape U+F8F0, shows it after
// the escape. The mapping is one-to-one, so every line comes back exactly.

#include <cstddef>
#include <string>
#include <string_view>

namespace zelt::web {

/// Shown before a line's own stand-in characters (and before itself).
inline constexpr char16_t kStandInEscape = u'\uF8F0';

/// Appends how `line` shows in the text area.
void AppendLineToDisplay(std::u16string_view line, std::u16string& out);

/// How many units `line` shows as.
std::size_t DisplayLength(std::u16string_view line);

/// Appends the line that the text area's `shown` stands for; the inverse of
/// AppendLineToDisplay, and total: any text maps to some line.
void AppendLineFromDisplay(std::u16string_view shown, std::u16string& out);

}  // namespace zelt::web
