#pragma once
// The restorer's model file: what it holds and its byte layout.
//
// Layout: the magic line; the header, which gives the file's size in bytes
// (64 bits) and the CRC-32 of all that follows it (32 bits); then sections of
// a four-letter tag, a 32-bit length and the payload. Numbers are
// little-endian. Costs are negative natural logarithms of probabilities in
// steps of 0.1, one byte each (at most 25.5).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::restore {

inline constexpr std::string_view kModelMagic = "ZELT restore model 3\n";

/// Bytes from the start of a model file to its first section.
inline constexpr std::size_t kModelHeaderSize = kModelMagic.size() + 8 + 4;

/// The largest model file read: far above any model made, so that a header
/// announcing more is refused before anything is allocated or read.
inline constexpr std::uint64_t kMaxModelBytes = std::uint64_t(1) << 28;

/// Whether ParseModel compares the checksum. Only the fuzz target ignores it,
/// to reach the sections behind it.
enum class TChecksum { Verify, Ignore };

/// One cost byte in nats.
inline constexpr float kCostStep = 0.1f;

/// A cost in nats as a byte, rounded and capped at 255 steps.
std::uint8_t QuantiseCost(double nats);

/// Everything a model holds, in plain form.
struct TModelData {
  /// Channel cost of Latin segment l spelling Greek segment g, at
  /// [g * kLatinSegmentCount + l].
  std::vector<std::uint8_t> Channel;
  /// Lower-case Greek forms in Windows-1253 codes, each ended by '\n'; forms
  /// with the same key are adjacent.
  std::string Forms;
  std::uint32_t FormCount = 0;
  std::vector<std::uint8_t> Unigram;  ///< per form: cost of the form on its own
  /// Per form, then the line start and the question's start: cost of leaving pairs.
  std::vector<std::uint8_t> Backoff;
  std::vector<std::uint32_t> BigramKeys;  ///< PairKey() of each stored pair, ascending
  std::vector<std::uint8_t> BigramCosts;  ///< cost of the second word after the first
  std::string English;                    ///< lower-case English words, each ended by '\n'
  /// Frequent forms whose next word's ending is modelled, ascending.
  std::vector<std::uint32_t> SuffixContexts;
  /// Per context, then per ending (FormSuffix): cost of a next word with that ending.
  std::vector<std::uint8_t> SuffixCosts;
  std::vector<std::uint8_t> SuffixBase;  ///< per ending: its cost after any word

  bool operator==(const TModelData&) const = default;
};

/// Endings of forms: the base letters of the last two letters (the first 0 for a one-letter form).
inline constexpr int kSuffixCount = 25 * 24;

/// The id that stands for the start of a line in word pairs.
inline std::uint32_t LineStartId(const TModelData& m) {
  return m.FormCount;
}

/// The id that stands for the start of a line ending as a question ("Πού πας;").
inline std::uint32_t QuestionStartId(const TModelData& m) {
  return m.FormCount + 1;
}

/// The 32-bit hash under which the pair (previous, next) is stored; never 0.
std::uint32_t PairKey(std::uint32_t previous, std::uint32_t next);

/// The bytes of a model.
std::string SerializeModel(const TModelData& model);

/// Checks the start of a model file of `fileSize` bytes, `head` being its
/// first kModelHeaderSize bytes (all of a shorter file): the magic line, and
/// that the header announces `fileSize` bytes, at most kMaxModelBytes. False,
/// with the cause in `error`, when either is wrong; the file's reader then
/// need not read the rest.
bool CheckModelHeader(std::string_view head, std::uint64_t fileSize, std::string* error);

/// Reads model bytes, header, checksum and sections; nothing, with the cause
/// in `error`, when they are malformed.
std::optional<TModelData> ParseModel(std::string_view bytes, std::string* error,
                                     TChecksum checksum = TChecksum::Verify);

}  // namespace zelt::restore
