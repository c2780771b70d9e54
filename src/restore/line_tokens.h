#pragma once
// Splitting a line into what the restorer converts and what it leaves alone.

#include <cstddef>
#include <string_view>
#include <vector>

namespace zelt::restore {

enum class TTokenKind {
  Other,  ///< spaces, punctuation, numbers, non-Latin text: copied
  Word,   ///< a Greeklish word: Latin letters, perhaps with the digits 3, 4, 8 (not last)
  Kept,   ///< an address, an HTML tag or entity, a run of letters and other digits or ending in one
};

struct TToken {
  std::size_t Begin = 0;
  std::size_t Length = 0;
  TTokenKind Kind = TTokenKind::Other;
};

/// Splits `line` into tokens that cover it in order. With `preserveHtml`, tags
/// (as the conversion marks them) and entities such as "&amp;" are kept.
/// `kept` is working space.
void SplitLine(std::u16string_view line, bool preserveHtml, std::vector<TToken>& out,
               std::vector<bool>& kept);

/// Whether `line` ends with a question mark (";", "?" or the Greek one),
/// closing quotes, brackets and spaces aside.
bool EndsAsQuestion(std::u16string_view line);

}  // namespace zelt::restore
