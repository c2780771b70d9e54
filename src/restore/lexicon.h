#pragma once
// The Greek word forms, found by their sound skeleton: an index made when the
// model is written and used where the model lies.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "restore/model_format.h"

namespace zelt::restore {

class TLexicon {
 public:
  /// Forms with one key, stored side by side.
  struct TGroup {
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
  };

  /// The index of `forms` (lower-case Windows-1253 codes, each ended by '\n',
  /// forms of one key adjacent) as TModelView::LexiconSlots lays it out, two
  /// numbers a slot. False, with the cause in `error`, when a form has no
  /// key, the forms of one key are not adjacent, there are 2^24 forms or
  /// more, or one key has more than 255.
  static bool MakeIndex(std::string_view forms, std::vector<std::uint32_t>& slots,
                        std::string* error);

  /// Uses the forms and index of a model checked by ViewModel.
  explicit TLexicon(const TModelView& model)
      : forms_(model.Forms),
        offsets_(model.FormOffsets),
        slots_(model.LexiconSlots),
        mask_(model.LexiconSlots.size() / 2 - 1) {}

  std::uint32_t Size() const { return static_cast<std::uint32_t>(offsets_.size() - 1); }

  /// The form with id `id` < Size() (without its '\n'); empty where the
  /// model's offsets are out of place.
  std::string_view Form(std::uint32_t id) const {
    const std::uint32_t begin = offsets_[id], end = offsets_[id + 1];
    if (begin >= end || end > forms_.size()) return {};
    return forms_.substr(begin, end - begin - 1);
  }

  /// The forms filed under the key with hash `keyHash`; count 0 when none
  /// (or when the model's index is out of place).
  TGroup Find(std::uint64_t keyHash) const {
    for (std::uint64_t i = keyHash & mask_, n = 0; n <= mask_; i = (i + 1) & mask_, ++n) {
      const std::uint32_t packed = slots_[2 * i + 1];
      if ((packed & 0xFF) == 0) return {};
      if (slots_[2 * i] == static_cast<std::uint32_t>(keyHash >> 32)) {
        const TGroup group{packed >> 8, packed & 0xFF};
        return group.First + group.Count <= Size() ? group : TGroup{};
      }
    }
    return {};
  }

 private:
  std::string_view forms_;
  TU32s offsets_;
  TU32s slots_;
  std::uint64_t mask_ = 0;
};

}  // namespace zelt::restore
