#pragma once
// Sound skeletons: the coarse key under which the lexicon files every Greek
// form, and the keys a Greeklish word may stand for.
//
// A key has one ASCII symbol per sound unit. The Greek side splits a form into
// segments (a letter, a digraph such as ει, ου, μπ, ντ, or a doubled consonant)
// and writes each segment's symbol: η ι υ ει οι υι all give "i", ο ω give "o",
// ε αι give "e", δ ντ give "d", γ γγ γκ give "g". The Greeklish side offers, at
// every position, the Latin segments that may spell a sound there ("h" = η or
// χ, "u" = ου, υ or θ, "8" = θ, "ks" = ξ, ...); every way through the word
// gives one key. Where the keys agree, the two words align segment by
// segment, which is what the channel costs are counted and charged on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::restore {

/// Longest word (in letters) that gets a key; longer words are not looked up.
inline constexpr std::size_t kMaxKeyLength = 40;

/// Greek segments: 24 single letters, then the digraphs and doubled consonants.
inline constexpr int kGreekSegmentCount = 24 + 12 + 16;

/// Latin segments: one or two characters out of a-z and 0-9.
inline constexpr int kLatinSegmentCount = 36 + 36 * 36;

/// The lower-case unaccented Greek of a Greek segment ("ει").
std::u16string GreekSegmentName(int segment);

/// The Latin segment id of one or two characters of a-z0-9; -1 otherwise.
int LatinSegmentId(std::string_view text);

/// The text of a Latin segment id.
std::string LatinSegmentName(int segment);

/// A key with its segments, one per key symbol.
struct TSkeleton {
  char Key[kMaxKeyLength];  ///< the key's symbols, Size of them
  std::uint8_t Size = 0;
  std::uint8_t Greek[kMaxKeyLength];   ///< Greek segment ids, of a Greek form's key
  std::uint16_t Latin[kMaxKeyLength];  ///< Latin segment ids, of a Greeklish word's key

  std::string_view KeyText() const { return {Key, Size}; }
};

/// The key of a lower-case Greek form in Windows-1253 codes, with its Greek
/// segments in `out.Greek`. False for an empty or too long form or one
/// holding anything but Greek letters.
bool GreekSkeleton(std::string_view form, TSkeleton& out);

/// Receives each key a Greeklish word may stand for, with its Latin segments
/// in `skeleton.Latin`; returns false to stop the enumeration.
class TKeySink {
 public:
  virtual ~TKeySink() = default;
  virtual bool Key(const TSkeleton& skeleton, std::uint64_t keyHash) = 0;
};

/// Lower-case Greeklish (a-z and the digits 3, 4, 8) expanded into keys, at most
/// `maxKeys` of them. Returns the number of keys given to `sink`.
std::size_t ExpandGreeklish(std::string_view word, std::size_t maxKeys, TKeySink& sink);

/// The hash of a key as ExpandGreeklish reports it.
std::uint64_t KeyHash(std::string_view key);

}  // namespace zelt::restore
