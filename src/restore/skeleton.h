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

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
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

/// The hash of no key symbols, and of a key with one more symbol: a key's
/// hash is built symbol by symbol, so every prefix of it has one on the way.
inline constexpr std::uint64_t kKeyHashStart = 14695981039346656037ull;
inline constexpr std::uint64_t KeyHashStep(std::uint64_t hash, char symbol) {
  return (hash ^ static_cast<std::uint8_t>(symbol)) * 1099511628211ull;
}

/// The hash of a key as ExpandGreeklish reports it.
std::uint64_t KeyHash(std::string_view key);

/// Follows a whole key's symbols where a key is told from the keys it begins.
inline constexpr char kKeyEnd = '\n';

/// The prefixes of a lexicon's keys as a bit per prefix hash, and each whole
/// key (its symbols and kKeyEnd) likewise: a Greeklish word's expansion
/// leaves a way as soon as its symbols so far begin no key, and looks up
/// only the keys that may be whole ones. A hash may share its bit with another, so a
/// set bit means "maybe"; a clear one means "no key begins so".
class TKeyPrefixes {
 public:
  /// Every way followed.
  TKeyPrefixes() = default;
  /// `bits`: a power of two of bytes, bit b of byte i for the prefix hashes
  /// whose top bits read 8 * i + b (BitOf).
  explicit TKeyPrefixes(std::span<const std::uint8_t> bits)
      : bits_(bits), shift_(bits.empty() ? 0 : Shift(bits.size() * 8)) {}

  /// The bit of `prefixHash` among `bitCount`, a power of two from 8 on.
  static std::size_t BitOf(std::uint64_t prefixHash, std::size_t bitCount) {
    return static_cast<std::size_t>(Mixed(prefixHash) >> Shift(bitCount));
  }

  bool MayBegin(std::uint64_t prefixHash) const {
    if (bits_.empty()) return true;
    const auto bit = static_cast<std::size_t>(Mixed(prefixHash) >> shift_);
    return (bits_[bit >> 3] >> (bit & 7)) & 1;
  }

 private:
  static int Shift(std::size_t bitCount) { return 64 - std::countr_zero(bitCount); }
  // The key hash's top bits hardly depend on its last symbol: mixed, they do.
  static std::uint64_t Mixed(std::uint64_t hash) {
    return (hash ^ hash >> 32) * 0x9E3779B97F4A7C15ull;
  }
  std::span<const std::uint8_t> bits_;
  int shift_ = 0;
};

/// Lower-case Greeklish (a-z and the digits 3, 4, 8) expanded into keys, at most
/// `maxKeys` of them, following only the ways that `prefixes` may begin.
/// Returns the number of keys given to `sink`.
std::size_t ExpandGreeklish(std::string_view word, std::size_t maxKeys, TKeySink& sink,
                            const TKeyPrefixes& prefixes = TKeyPrefixes());

}  // namespace zelt::restore
