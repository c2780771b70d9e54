#pragma once
// The passes straight on a text's bytes, where they give the bytes that
// decoding, the passes on UTF-16 and encoding give: on Windows-1253 a table
// that keeps every code in the code page and final sigma; on Windows-1253 and
// UTF-8 a scheme's pairs with its letters (and final sigma) in one scan of a
// line, for the pair lists where every pair's occurrences are those of the
// line as given.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/char_tables.h"
#include "engine/document.h"
#include "engine/scheme.h"

namespace zelt {

using TByteTable = std::array<std::uint8_t, 256>;

/// `table` on Windows-1253 bytes, when it maps every code into the code page.
std::optional<TByteTable> ByteTableOf(const TCharTable& table);

/// The passes of a converter with pairs on the bytes of one line of
/// Windows-1253 or UTF-8 text, giving the line's bytes in the same encoding.
/// Each pair replaces at most kMaxPairSearches occurrences, as in the general
/// passes. A line where a replaced occurrence overlaps one of a pair still
/// below that limit or that is not well-formed UTF-8 is left to the general
/// passes, and so is a UTF-8 line beyond ASCII where a source is, but for a
/// short one whose characters Windows-1253 holds.
class TPairBytes {
 public:
  /// Room past the bytes a line may grow to.
  static constexpr std::size_t kSlack = 16;

  /// The byte passes for `pairs` and `table` (which must outlive them) on
  /// text in `encoding`, or nothing where they would not give the general
  /// passes' line: pairs that are not independent (PairsAreIndependent), a
  /// source or target longer than three characters or holding a surrogate,
  /// a table entry that is a surrogate, and in Windows-1253 a target
  /// character or table entry the code page lacks.
  static std::optional<TPairBytes> Of(const TMultiPairs& pairs, const TCharTable& table,
                                      TEncoding encoding, bool preserveHtml, bool finalSigma);

  /// The most bytes a line's byte may become.
  std::size_t Growth() const { return growth_; }

  /// How far ConvertLines went.
  struct TLinesDone {
    std::size_t In = 0;     ///< bytes of the text done: whole lines and their ends
    std::size_t Out = 0;    ///< bytes written
    std::size_t Lines = 0;  ///< lines done
    std::size_t Room = 0;   ///< not 0: the room the next line needs
  };

  /// Converts the lines of `text`, ended by `sep` (the last one perhaps not),
  /// into `out`, which has room for `room` bytes, up to the end of `text`, a
  /// line that needs more room than is left (TLinesDone::Room), or a line
  /// that needs the general passes.
  TLinesDone ConvertLines(std::string_view text, std::string_view sep, char* out,
                          std::size_t room) const;

  /// Converts `line` (without its line end) into `out`, which has room for
  /// Growth() * line.size() + kSlack bytes: the number of bytes written, or
  /// nothing when the line needs the general passes.
  std::optional<std::size_t> ConvertLine(std::string_view line, char* out) const;

 private:
  struct TPairCode {
    std::array<std::uint8_t, 12> Source{};  // in the text's encoding
    std::array<std::uint8_t, 16> Target{};  // through the table, in the text's encoding
    std::uint8_t SourceSize = 0;
    std::uint8_t TargetSize = 0;
    bool MayOverlap = false;  // an occurrence of some pair can start inside this source
    // With final sigma: the rule applied within the target, and its ends.
    bool StartsWithDelimiter = false;
    bool EndsWithSigma = false;
  };

  template <bool Html, bool Utf8>
  std::optional<std::size_t> Scan(const std::uint8_t* s, std::size_t n, std::uint8_t* out) const;
  void BuildSteps();
  // The bytes written, or kNoLine where the general passes are needed.
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
  std::size_t Line(std::string_view line, char* out) const;
  std::size_t NarrowLine(std::string_view line, char* out) const;
  std::size_t QuickLine(const std::uint8_t* s, std::size_t n, std::uint8_t* out) const;
  bool MayTake(std::string_view line) const;
  // The room a line of `n` bytes needs: the most it may grow to, where no
  // pair replaces more than kMaxPairSearches occurrences.
  std::size_t RoomFor(std::size_t n) const {
    return std::min(growth_ * n, plainGrowth_ * n + pairGrowth_) + kSlack;
  }
  unsigned MatchAt(const std::uint8_t* s, std::size_t n, std::size_t i) const;
  // 1 + the first pair from index `from` on whose source starts at `i`, or 0.
  unsigned Resolve(const std::uint8_t* s, std::size_t n, std::size_t i, std::size_t from = 0) const;
  bool Utf8At(const std::uint8_t* s, std::size_t n, std::size_t& i, bool raw,
              std::uint32_t& e) const;

  const TCharTable* charTable_ = nullptr;
  TByteTable table_{};                        // Windows-1253: each code's code
  std::array<std::uint32_t, 0x800> small_{};  // UTF-8: below U+0800, the output character
  std::vector<TPairCode> pairs_;              // the pairs that can occur, in their order
  std::vector<std::uint8_t> byTwo_;        // [b0 | b1 << 8]: 1 + the first pair there, 0, or kCheck
  std::array<std::uint8_t, 256> byOne_{};  // the same where a line's last byte is b0
  std::vector<std::uint64_t> steps_;       // [b0 | b1 << 8]: the quick scan's step at b0
  std::array<std::uint64_t, 256> lastSteps_{};  // the same at a line's last byte
  std::size_t growth_ = 1;
  std::size_t plainGrowth_ = 1;  // the most bytes a byte becomes through the table
  std::size_t pairGrowth_ = 0;   // the most the pairs' replacements add to that
  bool utf8_ = false;
  bool wideSources_ = false;  // UTF-8: a source beyond ASCII
  // UTF-8 with such sources: the passes on Windows-1253, and its codes as UTF-8.
  std::shared_ptr<const TPairBytes> narrow_;
  std::array<std::uint32_t, 256> fromCodes_{};
  std::array<std::uint16_t, 0x800> toCodes_{};  // below U+0800, the code or 0xFFFF
  bool html_ = false;
  bool finalSigma_ = false;
};

}  // namespace zelt
