#pragma once
// The restorer's model file: what it holds and its byte layout.
//
// The file is used where it lies (mapped), so it holds its tables ready
// made: the word index and the word-pair table as open-addressing hash
// tables, the forms and English words with arrays of their offsets. Loading
// is checking and pointing, nothing is built; every offset and index is
// checked once against the bytes, so that no file, however damaged, makes
// the restorer read outside them.
//
// Layout: the magic line; the header, which gives the file's size in bytes
// (64 bits) and the checksum (ModelChecksum, checksum.h) of all that follows it (32
// bits); then, from byte 40, sections of a four-letter tag, a 32-bit length
// and the payload, each starting at a multiple of 8 bytes (zeros between).
// Numbers are little-endian. Costs are negative natural logarithms of
// probabilities in steps of 0.1, one byte each (at most 25.5).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::restore {

inline constexpr std::string_view kModelMagic = "ZELT restore model 10\n";

/// The first line of a packed model: the form a model is shipped in. It
/// holds what TModelData holds and none of the tables made from it, so it is
/// a third of the size and compresses to a tenth; UnpackModel makes the
/// model to use from it, which a program keeps (it takes about a second).
inline constexpr std::string_view kPackedModelMagic = "ZELT packed restore model 5\n";

/// Bytes of the magic line and the header.
inline constexpr std::size_t kModelHeaderSize = kModelMagic.size() + 8 + 4;

/// Bytes of a packed model's magic line and header.
inline constexpr std::size_t kPackedModelHeaderSize = kPackedModelMagic.size() + 8 + 4;

/// Where the first section starts: the header rounded up to 8 bytes.
inline constexpr std::size_t kFirstSectionAt = (kModelHeaderSize + 7) / 8 * 8;

/// The largest model file read: far above any model made, so that a header
/// announcing more is refused before anything is allocated or read.
inline constexpr std::uint64_t kMaxModelBytes = std::uint64_t(1) << 28;

/// Whether ViewModel and ParseModel compare the checksum. Only the fuzz target ignores it,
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
  std::uint8_t LineEnd = 0;           ///< cost of a line's end on its own
  /// Per form, then the line start and the question's start: cost of leaving pairs.
  std::vector<std::uint8_t> Backoff;
  std::vector<std::uint32_t> BigramKeys;  ///< PairKey() of each stored pair, ascending
  std::vector<std::uint8_t> BigramCosts;  ///< cost of the second word after the first
  std::string English;                    ///< lower-case English words, each ended by '\n'
  /// Frequent forms whose next word's ending is modelled, ascending.
  std::vector<std::uint32_t> SuffixContexts;
  /// Endings (FormSuffix) after whose other forms the next word's ending is
  /// modelled, ascending: a row each, after the contexts' rows.
  std::vector<std::uint32_t> SuffixEndings;
  /// Per row (the contexts', then the endings'), then per ending of the next
  /// word (FormSuffix): cost of a next word with that ending.
  std::vector<std::uint8_t> SuffixCosts;
  std::vector<std::uint8_t> SuffixBase;  ///< per ending: its cost after any word
  /// Where the accent of a word the lexicon lacks goes, by its ending: the
  /// records of accent_endings.h.
  std::vector<std::uint8_t> AccentEndings;

  bool operator==(const TModelData&) const = default;
};

/// Endings of forms: the base letters of the last two letters (the first 0 for a one-letter form).
inline constexpr int kSuffixCount = 25 * 24;

/// The id that stands for the start of a line in word pairs, in a model of
/// `formCount` forms: the first after the forms' ids.
inline constexpr std::uint32_t LineStartId(std::uint32_t formCount) {
  return formCount;
}

/// The id that stands for the start of a line ending as a question ("Πού πας;").
inline constexpr std::uint32_t QuestionStartId(std::uint32_t formCount) {
  return formCount + 1;
}

/// Ids after the forms': the two line starts, which have backoff costs as forms do.
inline constexpr std::uint32_t kLineStartIds = 2;

/// The id that stands for the end of a line (or of a sentence) in word pairs,
/// as the word after the last: the first after the line starts.
inline constexpr std::uint32_t LineEndId(std::uint32_t formCount) {
  return formCount + kLineStartIds;
}

/// The 32-bit hash under which the pair (previous, next) is stored; never 0.
inline std::uint32_t PairKey(std::uint32_t previous, std::uint32_t next) {
  std::uint64_t x = (std::uint64_t(previous) << 32 | next) * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ull;
  const auto key = static_cast<std::uint32_t>(x >> 32);
  return key == 0 ? 1 : key;
}

/// The little-endian number of `sizeof(T)` bytes at `p`, whatever its
/// alignment: one load on a little-endian processor.
template <typename T>
T LoadLittleEndian(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) {
    T swapped = 0;
    for (std::size_t i = 0; i < sizeof v; ++i, v >>= 8) swapped = T(swapped << 8 | (v & 0xFF));
    v = swapped;
  }
  return v;
}

/// 32-bit little-endian numbers where they lie.
class TU32s {
 public:
  TU32s() = default;
  TU32s(const char* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t size() const { return size_; }
  std::uint32_t operator[](std::size_t i) const {
    return LoadLittleEndian<std::uint32_t>(data_ + 4 * i);
  }
  /// Where number `i` lies, to fetch it ahead of its use.
  const char* At(std::size_t i) const { return data_ + 4 * i; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

/// A model in place: views of the bytes it was checked on, valid as long as they are.
struct TModelView {
  std::span<const std::uint8_t> Channel;  ///< as TModelData::Channel
  std::string_view Forms;                 ///< as TModelData::Forms
  TU32s FormOffsets;                      ///< where each form starts, and the end: FormCount + 1
  std::uint32_t FormCount = 0;
  /// The word index: per slot the high half of the key's hash and (first form
  /// << 8 | number of forms), 0 forms marking an empty slot; a power of two of
  /// slots.
  TU32s LexiconSlots;
  /// The prefixes of the index's keys (TKeyPrefixes, skeleton.h): a power of two of bytes.
  std::span<const std::uint8_t> KeyPrefixes;
  std::span<const std::uint8_t> Unigram, Backoff;
  std::uint8_t Unseen = 255;  ///< the highest cost in Unigram: words never seen in running text
  std::uint8_t LineEnd = 0;   ///< as TModelData::LineEnd
  /// The word pairs: per slot the pair's key (0: empty) and its cost; a power
  /// of two of slots.
  TU32s PairSlots;
  std::string_view English;  ///< as TModelData::English
  TU32s EnglishOffsets;      ///< where each English word starts, and the end
  TU32s SuffixContexts;      ///< as TModelData::SuffixContexts
  TU32s SuffixEndings;       ///< as TModelData::SuffixEndings
  std::span<const std::uint8_t> SuffixCosts, SuffixBase;
  std::span<const std::uint8_t> AccentEndings;  ///< as TModelData::AccentEndings
};

/// The bytes of a model, its tables made; empty, with the cause in `error`,
/// when the data cannot be indexed (a form that is no Greek word, forms of
/// one key apart or more than 255 of them, a form count that does not match,
/// pairs or English words not ascending).
std::string SerializeModel(const TModelData& model, std::string* error = nullptr);

/// The packed form of `model`: the magic line, the header as a model has it
/// (size and checksum), then sections holding TModelData's members as they
/// are, but for the word pairs' keys, written as the differences between
/// neighbours.
std::string PackModel(const TModelData& model);

/// The model bytes (as SerializeModel makes them) of a packed model, or
/// nothing, with the cause in `error`, when it is damaged or malformed. It
/// reads all of it, so the checksum costs little; only the fuzz target leaves
/// it out.
std::string UnpackModel(std::string_view packed, std::string* error,
                        TChecksum checksum = TChecksum::Verify);

/// The two forms of a model's file: the model to use, and the packed form it is shipped in.
enum class TModelForm { Unpacked, Packed };

/// Checks the start of a model file, or of a packed one, of `fileSize`
/// bytes, `head` being its first kModelHeaderSize bytes (kPackedModelHeaderSize
/// for a packed one; all of a shorter file): the magic line, and
/// that the header announces `fileSize` bytes, at most kMaxModelBytes. The
/// file's form, or nothing, with the cause in `error`, when either is wrong;
/// the file's reader then need not read the rest.
std::optional<TModelForm> CheckModelHeader(std::string_view head, std::uint64_t fileSize,
                                           std::string* error);

/// Checks model bytes, header, checksum (when asked) and that the sections
/// are there with sizes that agree, and views them; nothing, with the cause
/// in `error`, when they are malformed. Without the checksum this takes no
/// time: the offsets and indices inside the sections are checked where they
/// are used, so any bytes are safe to use.
std::optional<TModelView> ViewModel(std::string_view bytes, std::string* error,
                                    TChecksum checksum = TChecksum::Verify);

/// Reads model bytes into plain form: ViewModel, and every offset, index and
/// order inside the sections checked as SerializeModel writes them.
std::optional<TModelData> ParseModel(std::string_view bytes, std::string* error,
                                     TChecksum checksum = TChecksum::Verify);

}  // namespace zelt::restore
