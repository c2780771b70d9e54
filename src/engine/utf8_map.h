#pragma once
// Table-only conversion of UTF-8 text straight to UTF-8 bytes: every
// sequence is looked up (ASCII and two-byte sequences in one table) and
// written at once, without decoding the line to UTF-16 and encoding it back.
// The result is byte for byte that of decoding, SingleCharPass and encoding
// (final sigma is FinalSigmaBytes' on the result); only the engine's own
// sources use it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/char_tables.h"

namespace zelt {

class TUtf8Map {
 public:
  /// The map of `table`; nothing when a table entry is a surrogate, whose
  /// encoding depends on its neighbours.
  static std::optional<TUtf8Map> Of(const TCharTable& table);

  /// Converts `text` (one line when `html` asks for tags to be kept, as tags
  /// close on their line) and appends the result to `out`; false at the
  /// first malformed sequence, leaving `out` unusable.
  bool Append(std::string_view text, bool html, std::string& out);

 private:
  explicit TUtf8Map(const TCharTable& table);

  const TCharTable* table_;
  // Code points below U+0800: the output bytes in the low three bytes, their
  // count in the high byte.
  std::array<std::uint32_t, 0x800> small_;
  std::vector<char> chunk_;  // output of one piece of input, before it joins `out`
};

}  // namespace zelt
