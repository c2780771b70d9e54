#pragma once
// Splitting a line into what the restorer converts and what it leaves alone.

#include <cstddef>
#include <string_view>
#include <vector>

namespace zelt::restore {

enum class TTokenKind {
  Other,  ///< spaces, punctuation, numbers, non-Latin text: copied
  Word,   ///< a Greeklish word: Latin letters (ϊ, ϋ, ï, ü too), perhaps with 3, 4, 8 (not last)
  Kept,   ///< an address, an HTML tag or entity, a run of letters and other digits or ending in one
};

struct TToken {
  std::size_t Begin = 0;
  std::size_t Length = 0;
  TTokenKind Kind = TTokenKind::Other;
  /// A word typed against the number after it ("dineis50"): kept as typed
  /// with the number when it has no Greek reading ("xbox360").
  bool Glued = false;
};

/// Splits `line` into tokens that cover it in order. Addresses and smileys
/// (":p", "xD") are kept; a number's letters ("3o", "8os") are a Word after
/// an Other. With `preserveHtml`, tags (as the conversion marks them) and
/// entities such as "&amp;" are kept.
/// `kept` is working space.
void SplitLine(std::u16string_view line, bool preserveHtml, std::vector<TToken>& out,
               std::vector<bool>& kept);

/// The lower-case ASCII letter a character of a Word token stands for: the
/// letter itself, i for ϊ and ï, y for ϋ and ü; digits unchanged.
/// (Inline: it is asked of every letter of every word.)
inline char LatinLower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char>(c + 32);
  if (c < 128) return static_cast<char>(c);
  if (c == 0x03CA || c == 0xEF || c == 0xCF) return 'i';
  if (c == 0x03CB || c == 0xFC || c == 0xDC) return 'y';
  return static_cast<char>(c);
}

/// Whether `line` ends with a question mark (";", "?" or the Greek one),
/// closing quotes, brackets and spaces aside.
bool EndsAsQuestion(std::u16string_view line);

/// Whether `line` ends with a sentence's end: a full stop, "!", "…" or a
/// question mark, closing quotes, brackets and spaces aside. A line without
/// one may break off mid-sentence (a subtitle, a chat line cut short).
bool EndsAsSentence(std::u16string_view line);

/// Whether `c` ends a sentence: a full stop, "!", "…" or a question mark.
bool IsSentenceEnd(char16_t c);

/// Whether `c` is a question mark: ";", "?" or the Greek one.
bool IsQuestionMark(char16_t c);

/// Whether `gap`, what stands between two words, ends a sentence: a full
/// stop, "!" or a question mark with a space after it ("ela... pou eisai?").
bool EndsSentence(std::u16string_view gap);

/// Whether the first sentence of `text` ends as a question: its first
/// sentence end (as EndsSentence has it, or the end of `text`) is a question
/// mark ("pou na to vrw? psaxnw pantou").
bool StartsQuestion(std::u16string_view text);

}  // namespace zelt::restore
