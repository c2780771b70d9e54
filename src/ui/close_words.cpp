/*
 * Holds words in order of position and carries them through edits without touching them all.
 * Stored positions from shiftFrom_ on lack shift_, so real places are read through PositionOf(),
 * EndOf() and Word(). Edit() finds the first entry concerned by binary search, moves the start of
 * the shifted tail there, settles the entries the edit touches and adds the change in length to
 * the tail's shift.
 */
#include "ui/close_words.h"

#include <algorithm>

namespace zelt {

void TCloseWords::Assign(std::vector<TCloseWord> words) {
  Clear();
  const auto before = [](const TCloseWord& a, const TCloseWord& b) {
    return a.Position < b.Position;
  };
  // A restore gives them in order already.
  if (!std::is_sorted(words.begin(), words.end(), before))
    std::stable_sort(words.begin(), words.end(), before);
  entries_.reserve(words.size());
  int end = 0;
  for (TCloseWord& w : words) {
    if (w.Text.isEmpty() || w.Position < end) continue;
    end = w.End();
    entries_.push_back({std::move(w), true});
  }
  live_ = entries_.size();
  shiftFrom_ = entries_.size();
}

void TCloseWords::Clear() {
  entries_.clear();
  live_ = 0;
  shiftFrom_ = 0;
  shift_ = 0;
}

TCloseWord TCloseWords::Word(std::size_t i) const {
  TCloseWord word = entries_[i].Word;
  word.Position = PositionOf(i);
  return word;
}

std::size_t TCloseWords::FirstEndingFrom(int position) const {
  std::size_t low = 0;
  std::size_t high = entries_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (EndOf(middle) < position)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// Real positions stay as they were: entries that leave the tail gain the shift, entries that join
// it lose it. With a shift of 3, moving the start from 10 to 12 adds 3 to entries 10 and 11.
void TCloseWords::MoveShiftStart(std::size_t index) {
  if (shift_ != 0) {
    for (std::size_t i = shiftFrom_; i < index; ++i) entries_[i].Word.Position += shift_;
    for (std::size_t i = index; i < shiftFrom_; ++i) entries_[i].Word.Position -= shift_;
  }
  shiftFrom_ = index;
  if (shiftFrom_ >= entries_.size()) shift_ = 0;
}

void TCloseWords::Drop(std::size_t i) {
  entries_[i].Live = false;
  --live_;
}

void TCloseWords::Edit(int position, int removed, int added, const TKeep& keep) {
  if (live_ == 0) return;
  const int removedEnd = position + removed;
  // Every word among the removed characters: the whole text was replaced.
  if (removed > 0 && position <= PositionOf(0) && removedEnd >= EndOf(entries_.size() - 1)) {
    Clear();
    return;
  }
  const std::size_t first = FirstEndingFrom(position);
  MoveShiftStart(first);
  // The words that end at the edit or start at or before the end of the
  // removed characters; positions are written without the tail's shift,
  // which from here on starts after them.
  std::size_t next[2];
  // Two places are enough: words do not overlap, so one at most ends at `position` and one at most
  // starts at `removedEnd`.
  std::size_t neighbours = 0;
  std::size_t i = first;
  for (; i < entries_.size(); ++i) {
    const int start = PositionOf(i);
    if (start > removedEnd) break;
    TEntry& entry = entries_[i];
    const int end = EndOf(i);
    int moved = position;  // a dropped word keeps no characters
    if (!entry.Live) {
    } else if (end == position && start < position) {
      moved = start;
      next[neighbours++] = i;
    } else if (start == removedEnd) {
      moved = start + added - removed;
      next[neighbours++] = i;
    } else {
      Drop(i);
    }
    entry.Word.Position = moved;
  }
  shiftFrom_ = i;
  // Replacing 2 characters at 5 by 6 others moves a word at 10 to 14 through the shift alone.
  shift_ += added - removed;
  if (shiftFrom_ >= entries_.size()) shift_ = 0;
  // Asked only now that the shift is settled, so that Word() gives places after the edit.
  for (std::size_t n = 0; n < neighbours; ++n)
    if (!keep(Word(next[n]))) Drop(next[n]);
  CompactIfSparse();
}

void TCloseWords::CompactIfSparse() {
  if (live_ == 0) return Clear();
  // With 100 live words the list is swept once it exceeds 264 entries.
  if (entries_.size() <= 2 * live_ + 64) return;
  // Erasing changes the indices, so the shift is first written into the entries.
  MoveShiftStart(entries_.size());
  std::erase_if(entries_, [](const TEntry& e) { return !e.Live; });
  shiftFrom_ = entries_.size();
}

std::optional<TCloseWord> TCloseWords::At(int position) const {
  for (std::size_t i = FirstEndingFrom(position); i < entries_.size(); ++i) {
    if (PositionOf(i) > position) break;
    if (entries_[i].Live) return Word(i);
  }
  return std::nullopt;
}

std::vector<TCloseWord> TCloseWords::All() const {
  std::vector<TCloseWord> words;
  words.reserve(live_);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].Live) words.push_back(Word(i));
  return words;
}

}  // namespace zelt
