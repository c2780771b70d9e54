#pragma once
// Line and text conversion between Greek and Greeklish.
//
// A line is converted by up to four passes: a mask of HTML tags, the
// multi-letter pass over a scheme's pairs, the single-character pass through
// one of the four tables, and the final-sigma correction. Every pass is linear
// in the length of the line.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/char_tables.h"
#include "engine/scheme.h"

namespace zelt {

/// Conversion modes, as the commands pass them; any other value converts nothing.
enum TConvMode : int {
  cmDefaultToGreeklish = 1,  ///< DefaultToGreeklish
  cmDefaultToGreek = 2,      ///< DefaultToGreek, final sigma
  cmSchemeToGreeklish = 3,   ///< MultiToGreeklish, SchemeToGreeklish
  cmSchemeToGreek = 4,       ///< MultiToGreek, SchemeToGreek, final sigma
};

/// The characters after which σ becomes ς.
inline constexpr std::u16string_view SigmaDelimiters = u" !\"';,.()[]{}/\\&*|<>?-=_+";

/// At most this many occurrences of one pair are searched for on one line.
inline constexpr std::size_t kMaxPairSearches = 101;

/// Everything a conversion reads besides the text itself.
struct TConversionContext {
  const TCharTables& tables;
  /// Pairs for modes 3 and 4, from the same scheme the scheme table was
  /// built from; without a scheme those modes run no multi-letter pass.
  const TConvScheme* scheme = nullptr;
  bool preserveHtml = false;  ///< "Preserve HTML codes"
};

/// One flag per character: a "<", the matching ">" and everything between are
/// marked; a "<" without ">" marks to the end of the line.
std::vector<bool> TagMask(std::u16string_view line);

/// Maps every character through `table`, leaving marked characters when
/// `preserveHtml` is set.
void SingleCharPass(std::u16string& line, const TCharTable& table, bool preserveHtml);

/// Turns σ into ς before a delimiter and at the end of the line.
void FinalSigmaPass(std::u16string& line);

/// Outcome of a rescanning replacement.
struct TReplaceCount {
  std::size_t found = 0;      ///< occurrences found, protected ones included
  bool limitReached = false;  ///< stopped because `found` reached the limit
};

/// Working buffers of the replacement, kept between calls to spare allocations.
struct TReplaceScratch {
  std::u16string out;
  std::u16string pending;
  std::vector<std::uint8_t> inside;
  std::vector<std::int8_t> claims;        ///< per character: the pair replacing it
  const TMultiPairs* analysed = nullptr;  ///< the pair list `independent` was found for
  bool analysedHtml = false;              ///< ... with "Preserve HTML codes" as here
  bool independent = false;
};

/// Repeatedly replaces the first occurrence of `source` in `line` by `target`,
/// as if every search started again at the beginning of the line, so text a
/// replacement produces can match again. Stops after `maxSearches` found
/// occurrences or when none is left. With `protectTags`, an occurrence whose
/// first character lies inside a tag of the line as it stands is left as it
/// is (and counted) and the search goes on after it. Linear in the length of
/// the line plus the text inserted; the line is rebuilt at most once.
TReplaceCount ReplaceRescanning(std::u16string& line, std::u16string_view source,
                                std::u16string_view target, std::size_t maxSearches,
                                bool protectTags);
TReplaceCount ReplaceRescanning(std::u16string& line, std::u16string_view source,
                                std::u16string_view target, std::size_t maxSearches,
                                bool protectTags, TReplaceScratch& scratch);

/// Runs the pairs in order 1…32, each at most 101 times on the line.
void MultiLetterPass(std::u16string& line, const TMultiPairs& pairs, bool preserveHtml);
void MultiLetterPass(std::u16string& line, const TMultiPairs& pairs, bool preserveHtml,
                     TReplaceScratch& scratch);

/// Converts one non-empty line in place by the passes of `mode`.
void ConvertLine(std::u16string& line, int mode, const TConversionContext& ctx);
void ConvertLine(std::u16string& line, int mode, const TConversionContext& ctx,
                 TReplaceScratch& scratch);

/// Converts every non-empty line.
void ConvertText(std::span<std::u16string> lines, int mode, const TConversionContext& ctx);

}  // namespace zelt
