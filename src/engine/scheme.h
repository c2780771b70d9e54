#pragma once
// The conversion scheme record and the scheme table, as the scheme file
// reader fills them and the conversion reads them.

#include <array>
#include <string>

namespace zelt {

inline constexpr int kMaxSchemes = 16;    ///< entries of the scheme table
inline constexpr int kMaxPairs = 32;      ///< multi-letter pairs per direction
inline constexpr int kMaxPairText = 3;    ///< characters of a pair's source or target
inline constexpr int kMaxTitle = 40;      ///< characters of a scheme title
inline constexpr int kGreekLetters = 48;  ///< replacements of Α…Ω then α…ω
inline constexpr int kLatinLetters = 52;  ///< replacements of A…Z then a…z

/// One multi-letter replacement; an empty Source marks a free pair.
struct TMultiPair {
  std::u16string Source;  ///< up to 3 characters
  std::u16string Target;  ///< up to 3 characters; empty deletes the source

  friend bool operator==(const TMultiPair&, const TMultiPair&) = default;
};

using TMultiPairs = std::array<TMultiPair, kMaxPairs>;

/// A conversion scheme: a title, two letter strings and two pair lists.
struct TConvScheme {
  std::u16string Title;          ///< up to 40 characters
  std::u16string GreekLetters;   ///< replacements for Α…Ω then α…ω; "_" leaves a letter
  std::u16string LatinLetters;   ///< replacements for A…Z then a…z; "_" leaves a letter
  TMultiPairs MultiToGreeklish;  ///< pairs 1…32, Greek to Greeklish
  TMultiPairs MultiToGreek;      ///< pairs 1…32, Greeklish to Greek

  friend bool operator==(const TConvScheme&, const TConvScheme&) = default;
};

/// The scheme table: entry i (0-based here) is scheme i + 1, shown as list line i.
using TSchemes = std::array<TConvScheme, kMaxSchemes>;

}  // namespace zelt
