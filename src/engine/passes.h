#pragma once
// The passes that convert a line between Greek and Greeklish.
//
// A line is converted by up to four passes: a mask of HTML tags, the
// multi-letter pass over a scheme's pairs, the single-character pass through
// one of the four tables, and the final-sigma correction. Every pass is linear
// in the length of the line.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/char_tables.h"
#include "engine/scheme.h"

namespace zelt {

/// The characters after which σ becomes ς.
inline constexpr std::u16string_view SigmaDelimiters = u" !\"';,.()[]{}/\\&*|<>?-=_+";

/// Whether σ before `c` ends a word: `c` is one of SigmaDelimiters.
constexpr bool IsSigmaDelimiter(char16_t c) {
  constexpr auto kSet = [] {
    std::array<bool, 128> set{};
    for (const char16_t d : SigmaDelimiters) set[d] = true;
    return set;
  }();
  return c < kSet.size() && kSet[c];
}

/// At most this many occurrences of one pair are searched for on one line.
inline constexpr std::size_t kMaxPairSearches = 101;

/// One flag per character: a "<", the matching ">" and everything between are
/// marked; a "<" without ">" marks to the end of the line.
std::vector<bool> TagMask(std::u16string_view line);

/// Maps every character through `table`, leaving marked characters when
/// `preserveHtml` is set.
void SingleCharPass(std::span<char16_t> line, const TCharTable& table, bool preserveHtml);

/// Turns σ into ς before a delimiter and at the end of the line.
void FinalSigmaPass(std::span<char16_t> line);

/// FinalSigmaPass on each of the lines of `text`, which `lineEnd` separates.
void FinalSigmaPassLines(std::span<char16_t> text, char16_t lineEnd);

/// Outcome of a rescanning replacement.
struct TReplaceCount {
  std::size_t Found = 0;      ///< occurrences found, protected ones included
  bool LimitReached = false;  ///< stopped because `found` reached the limit
};

/// Working buffers of the multi-letter pass, kept between lines to spare
/// allocations (its insides are the engine's own).
struct TPassScratch;

/// Repeatedly replaces the first occurrence of `source` in `line` by `target`,
/// as if every search started again at the beginning of the line, so text a
/// replacement produces can match again. Stops after `maxSearches` found
/// occurrences or when none is left. With `protectTags`, an occurrence whose
/// first character lies inside a tag of the line as it stands is left as it
/// is (and counted) and the search goes on after it. Linear in the length of
/// the line plus the text inserted; the line is rebuilt at most once.
/// `scratch`, when given, lends its buffers.
TReplaceCount ReplaceRescanning(std::u16string& line, std::u16string_view source,
                                std::u16string_view target, std::size_t maxSearches,
                                bool protectTags, TPassScratch* scratch = nullptr);

/// Whether every pair's occurrences are those of the line as given: no target
/// is empty (which would join its neighbours) or shares a character with its
/// own source or a later pair's source, and with tags protected no pair holds
/// "<" or ">" (so no replacement moves a tag).
bool PairsAreIndependent(const TMultiPairs& pairs, bool preserveHtml);

/// Runs the pairs in order 1…32, each at most 101 times on the line.
void MultiLetterPass(std::u16string& line, const TMultiPairs& pairs, bool preserveHtml,
                     TPassScratch* scratch = nullptr);

}  // namespace zelt
