#pragma once
// The Greek word forms, found by their sound skeleton.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::restore {

class TLexicon {
 public:
  /// Forms with one key, stored side by side.
  struct TGroup {
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
  };

  /// Indexes `forms` (lower-case Windows-1253 codes, each ended by '\n',
  /// forms of one key adjacent). False, with the cause in `error`, when a form
  /// has no key, the forms of one key are not adjacent, there are 2^24 forms or
  /// more, or one key has more than 255.
  bool Build(std::string forms, std::uint32_t count, std::string* error);

  std::uint32_t Size() const { return static_cast<std::uint32_t>(offsets_.size() - 1); }

  /// The form with id `id` (without its '\n').
  std::string_view Form(std::uint32_t id) const {
    return std::string_view(forms_).substr(offsets_[id], offsets_[id + 1] - offsets_[id] - 1);
  }

  /// The forms filed under the key with hash `keyHash`; count 0 when none.
  TGroup Find(std::uint64_t keyHash) const;

  /// Bytes held.
  std::size_t MemoryBytes() const;

 private:
  // Eight bytes a key, so that more of the table stays in cache: the high half
  // of the key's hash (the low bits choose the slot), the first form (24 bits)
  // and the number of forms (8 bits; 0 marks an empty slot).
  struct TSlot {
    std::uint32_t Tag = 0;
    std::uint32_t Packed = 0;
  };
  bool Insert(std::uint64_t hash, TGroup group);

  std::string forms_;
  std::vector<std::uint32_t> offsets_{0};
  std::vector<TSlot> slots_;
  std::uint64_t mask_ = 0;
};

}  // namespace zelt::restore
