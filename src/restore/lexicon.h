#pragma once
// The Greek word forms, found by their sound skeleton: an index made when the
// model is written and used where the model lies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "restore/model_format.h"
#include "restore/probe_table.h"
#include "restore/skeleton.h"

namespace zelt::restore {

class TLexicon {
 public:
  /// Forms with one key, stored side by side.
  struct TGroup {
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
  };

  /// The index of a lexicon's forms.
  struct TIndex {
    std::vector<std::uint32_t> Slots;       ///< as TModelView::LexiconSlots lays them out
    std::vector<std::uint8_t> KeyPrefixes;  ///< as TModelView::KeyPrefixes
  };

  /// The index of `forms` (lower-case Windows-1253 codes, each ended by '\n',
  /// forms of one key adjacent). Nothing, with the cause in `error`, when a
  /// form has no key, the forms of one key are not adjacent, there are 2^24
  /// forms or more, or one key has more than 255.
  static std::optional<TIndex> MakeIndex(std::string_view forms, std::string* error);

  /// Uses the forms and index of a model checked by ViewModel.
  explicit TLexicon(const TModelView& model)
      : forms_(model.Forms),
        offsets_(model.FormOffsets),
        slots_(model.LexiconSlots),
        slotCount_(model.LexiconSlots.size() / 2),
        prefixes_(model.KeyPrefixes) {}

  std::uint32_t Size() const { return static_cast<std::uint32_t>(offsets_.size() - 1); }

  /// The form with id `id` < Size() (without its '\n'); empty where the
  /// model's offsets are out of place.
  std::string_view Form(std::uint32_t id) const {
    const std::uint32_t begin = offsets_[id], end = offsets_[id + 1];
    if (begin >= end || end > forms_.size()) return {};
    return forms_.substr(begin, end - begin - 1);
  }

  /// The prefixes of the keys forms are filed under.
  const TKeyPrefixes& Prefixes() const { return prefixes_; }

  /// The forms filed under the key with hash `keyHash`; count 0 when none
  /// (or when the model's index is out of place).
  TGroup Find(std::uint64_t keyHash) const {
    const auto tag = static_cast<std::uint32_t>(keyHash >> 32);
    const std::size_t at = Probe(keyHash, slotCount_, [&](std::size_t slot) {
      return (slots_[2 * slot + 1] & 0xFF) == 0 || slots_[2 * slot] == tag;
    });
    if (at == slotCount_) return {};
    const std::uint32_t packed = slots_[2 * at + 1];
    const TGroup group{packed >> 8, packed & 0xFF};
    return group.Count != 0 && group.First + group.Count <= Size() ? group : TGroup{};
  }

 private:
  std::string_view forms_;
  TU32s offsets_;
  TU32s slots_;  // open addressing (probe_table.h): tag, first form << 8 | count (0 = empty)
  std::size_t slotCount_ = 0;
  TKeyPrefixes prefixes_;
};

}  // namespace zelt::restore
