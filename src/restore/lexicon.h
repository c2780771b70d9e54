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
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  /// Indexes `forms` (lower-case Windows-1253 codes, each ended by '\n',
  /// forms of one key adjacent). False, with the cause in `error`, when a form
  /// has no key or the forms of one key are not adjacent.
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
  struct TSlot {
    std::uint64_t hash = 0;
    TGroup group;
  };
  bool Insert(std::uint64_t hash, TGroup group);

  std::string forms_;
  std::vector<std::uint32_t> offsets_{0};
  std::vector<TSlot> slots_;
  std::uint64_t mask_ = 0;
};

}  // namespace zelt::restore
