#pragma once
// How a line shows in an editor that breaks lines at its own characters.
//
// Qt's document and a browser's text area both break a line at LF, CR,
// U+2028 and U+2029 (Qt also at U+FDD0 and U+FDD1), and neither keeps the
// lone surrogate that holds a malformed UTF-8 byte. So such characters show
// as visible stand-ins: ↵ CR, ↴ LF, ⏎ U+2028, ⁋ U+2029, ⦃ ⦄ U+FDD0 U+FDD1,
// and the braille pattern of a malformed byte's bits (U+2880..U+28FF). A
// line that really holds a stand-in character, or the escape U+F8F0, shows
// it after the escape. The mapping is one to one, so every line comes back
// exactly; the window and the page use the same one, so a text looks the
// same in both.

#include <cstddef>
#include <string>
#include <string_view>

namespace zelt {

/// Shown before a line's own stand-in characters (and before itself).
inline constexpr char16_t kStandInEscape = u'\uF8F0';

/// Whether `line` shows as it is (most lines): nothing of it is replaced or escaped.
bool ShowsAsItIs(std::u16string_view line);

/// Appends how `line` shows.
void AppendShownLine(std::u16string_view line, std::u16string& out);

/// How many units `line` shows as.
std::size_t ShownLength(std::u16string_view line);

/// Appends the line that `shown` stands for; the inverse of AppendShownLine,
/// and total: any text maps to some line.
void AppendLineFromShown(std::u16string_view shown, std::u16string& out);

}  // namespace zelt
