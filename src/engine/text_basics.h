#pragma once
// The few facts about text that every layer shares: the UTF-8 byte-order
// mark, UTF-16 surrogates, the HTML tag rule and the two ways lines are split.

#include <cstddef>
#include <string_view>

namespace zelt {

/// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

/// Whether `c` is the first unit of a surrogate pair.
constexpr bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

/// Whether `c` is the second unit of a surrogate pair.
constexpr bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

/// Whether `c` is either unit of a surrogate pair.
constexpr bool IsSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

/// The tag rule of "Preserve HTML codes": a "<", the next ">" and everything
/// between are inside a tag; a "<" without ">" reaches to the end of the line.
/// Given whether the character before `c` left a tag open, tells whether `c`
/// itself is marked and whether a tag is still open after it.
struct TTagState {
  bool Open = false;  ///< a tag is open after the characters stepped over
  /// Steps over `c`; true when `c` is inside a tag.
  template <typename Char>
  constexpr bool Step(Char c) {
    if (c == '<') Open = true;
    const bool marked = Open;
    if (c == '>') Open = false;
    return marked;
  }
  /// Whether `c` is inside a tag, given whether one is open before it.
  template <typename Char>
  static constexpr bool Marks(bool openBefore, Char c) {
    return TTagState{openBefore}.Step(c);
  }
  /// Whether a tag is open after `c`, given whether one is open before it.
  template <typename Char>
  static constexpr bool OpenAfter(bool openBefore, Char c) {
    TTagState tag{openBefore};
    tag.Step(c);
    return tag.Open;
  }
};

/// Calls `f(index, line, ended)` for each line of `text` split at `separator`,
/// where `ended` tells whether a separator followed the line; no empty line
/// follows a final separator. Stops early, returning false, when `f` does.
template <typename Char, typename F>
bool ForEachLine(std::basic_string_view<Char> text, std::basic_string_view<Char> separator, F f) {
  std::size_t start = 0;
  for (std::size_t i = 0; start < text.size(); ++i) {
    const std::size_t end = text.find(separator, start);
    const bool ended = end != std::basic_string_view<Char>::npos;
    if (!f(i, text.substr(start, (ended ? end : text.size()) - start), ended)) return false;
    start = ended ? end + separator.size() : text.size();
  }
  return true;
}

/// Calls `f(line)` for each line of a text file read line by line: a line
/// ends at CR (an LF right after it belongs to the line end) or at a lone LF;
/// no empty line follows a final line end.
template <typename Char, typename F>
void ForEachTextFileLine(std::basic_string_view<Char> text, F f) {
  constexpr Char kLineEnds[] = {'\r', '\n'};
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(std::basic_string_view<Char>(kLineEnds, 2), start);
    if (end == std::basic_string_view<Char>::npos) {
      f(text.substr(start));
      return;
    }
    f(text.substr(start, end - start));
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    start = end + (crLf ? 2 : 1);
  }
}

}  // namespace zelt
