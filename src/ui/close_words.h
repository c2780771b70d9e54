#pragma once
// The close words of the editor's text: where each stands, as plain
// positions kept in order, moved along by the document's edits.
//
// A text of tens of megabytes can hold hundreds of thousands of them, so an
// edit must not visit them all: the words after an edit are moved by a shift
// kept for a whole tail of the list, which the next edit elsewhere settles
// only between the two places. Words an edit drops stay in the list, marked,
// until they outnumber the live ones.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace zelt {

/// A word of the editor's text worth a second look, and what else it could be.
struct TCloseWord {
  int Position = 0;          ///< in the editor's document
  QString Text;              ///< the word as it stands there
  QStringList Alternatives;  ///< best first

  int End() const { return Position + static_cast<int>(Text.size()); }
};

class TCloseWords {
 public:
  /// Asked about a word next to an edit (`word` at its place after the edit):
  /// whether it is still a word of its own.
  using TKeep = std::function<bool(const TCloseWord& word)>;

  /// Takes `words` in place of any held; empty words and words that overlap
  /// an earlier one are left out.
  void Assign(std::vector<TCloseWord> words);
  void Clear();

  bool Empty() const { return live_ == 0; }
  std::size_t Size() const { return live_; }

  /// The document replaced `removed` characters at `position` by `added`
  /// ones: the words among the removed characters are dropped, the later
  /// ones move along. A word that ends at `position`, or starts right after
  /// the removed characters, is kept only when `keep` says so.
  void Edit(int position, int removed, int added, const TKeep& keep);

  /// Calls `f(word)` for the words that overlap [from, to), in order.
  template <typename F>
  void ForEachIn(int from, int to, F f) const {
    for (std::size_t i = FirstEndingFrom(from + 1); i < entries_.size(); ++i) {
      if (PositionOf(i) >= to) return;
      if (entries_[i].Live) f(Word(i));
    }
  }

  /// The word whose characters or end include `position`, if any.
  std::optional<TCloseWord> At(int position) const;

  /// Every word, in order (for tests and small texts).
  std::vector<TCloseWord> All() const;

 private:
  struct TEntry {
    TCloseWord Word;  ///< its Position before the shift of the tail it is in
    bool Live = true;
  };

  int PositionOf(std::size_t i) const {
    return entries_[i].Word.Position + (i >= shiftFrom_ ? shift_ : 0);
  }
  /// A dropped word counts as empty, so that ends stay in order too.
  int EndOf(std::size_t i) const {
    return PositionOf(i) + (entries_[i].Live ? static_cast<int>(entries_[i].Word.Text.size()) : 0);
  }
  TCloseWord Word(std::size_t i) const;
  /// The first entry that ends at or after `position`.
  std::size_t FirstEndingFrom(int position) const;
  /// Makes the pending shift start at entry `index`, writing it into the
  /// entries between the old start and `index`.
  void MoveShiftStart(std::size_t index);
  void Drop(std::size_t i);
  void CompactIfSparse();

  std::vector<TEntry> entries_;
  std::size_t live_ = 0;
  std::size_t shiftFrom_ = 0;  ///< entries from here on are `shift_` further along
  int shift_ = 0;
};

}  // namespace zelt
