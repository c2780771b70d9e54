/*
 * Cuts incoming bytes at line ends and runs a block conversion over the completed lines, holding
 * the unended tail in pending_ between calls. Feed and CutLongLine choose the cuts, and Convert
 * carries state_ from block to block. A failure stays in result_ and stops later Feed and Finish
 * calls. Finish must follow the last Feed, or the tail is never converted.
 */
#include "engine/text_stream.h"

#include <algorithm>

namespace zelt {

TStreamConverter::TStreamConverter(TConverter& converter, const TBlockFormat& format, bool locate)
    : TStreamConverter(
          [&converter](std::string_view block, const TBlockFormat& f, TBlockState& state,
                       std::string& out) { return converter.ConvertBlock(block, f, state, out); },
          format, locate) {}

TStreamConverter::TStreamConverter(TBlockConversion convert, const TBlockFormat& format,
                                   bool locate, std::size_t longLine)
    : convert_(std::move(convert)),
      longLine_(longLine),
      format_(format),
      sep_(LineEndBytes(format.LineEnd)),
      locate_(locate) {
  state_.CountLines = locate;
  result_.Encoding = format.Encoding;
}

bool TStreamConverter::Convert(std::string_view block, std::string& out) {
  if (block.empty()) return true;
  // Read before the conversion, which gets state_ by reference and may advance it.
  const std::size_t linesBefore = state_.Lines;
  const TTextResult r = convert_(block, format_, state_, out);
  if (r.Status == TTextStatus::InvalidUtf8 && locate_) {
    // Located in the block, then counted from the text's start.
    TMalformedUtf8 m = FindMalformedUtf8(block);
    std::size_t lines = 0;
    const std::string_view before = block.substr(0, m.Offset);
    for (std::size_t at = before.find(sep_); at != std::string_view::npos;
         at = before.find(sep_, at + sep_.size()))
      ++lines;
    // done_ grows only after a block succeeds, so it is still this block's start: 100 bytes done
    // and offset 7 give 107.
    m.Offset += done_;
    m.Line = linesBefore + lines;
    m.Count = 1;
    result_.Malformed = m;
  }
  if (r.Status != TTextStatus::Ok) {
    // Assigning r would overwrite the position found above, so it is saved and put back.
    const TMalformedUtf8 located = result_.Malformed;
    result_ = r;
    result_.Malformed = located;
    return false;
  }
  done_ += block.size();
  return true;
}

bool TStreamConverter::Feed(std::string_view bytes, std::string& out) {
  if (result_.Status != TTextStatus::Ok) return false;
  if (!pending_.empty()) {
    // The waiting line ends in these bytes, its line end perhaps split between the two.
    std::size_t cut = std::string_view::npos;
    // A search of the new bytes alone would miss a line end split between pieces and join two
    // lines.
    if (sep_.size() == 2 && pending_.back() == '\r' && bytes.starts_with('\n')) {
      cut = 1;
    } else if (const std::size_t at = bytes.find(sep_); at != std::string_view::npos) {
      cut = at + sep_.size();
    }
    if (cut == std::string_view::npos) {
      pending_ += bytes;
      return CutLongLine(out);
    }
    pending_.append(bytes.substr(0, cut));
    bytes.remove_prefix(cut);
    const bool ok = Convert(pending_, out);
    pending_.clear();
    if (!ok) return false;
  }
  // With "\n" line ends, "a" waiting and "b\nc\nd" arriving, "ab\n" is converted above, "c\n"
  // here, and "d" waits.
  const std::size_t last = bytes.rfind(sep_);
  const std::size_t whole = last == std::string_view::npos ? 0 : last + sep_.size();
  if (!Convert(bytes.substr(0, whole), out)) return false;
  pending_.assign(bytes.substr(whole));
  return CutLongLine(out);
}

bool TStreamConverter::CutLongLine(std::string& out) {
  while (longLine_ > 0 && pending_.size() > longLine_) {
    // After the last space that follows a sentence's end in the second half,
    // else after the last space; a line without one waits for its end.
    const std::string_view head = std::string_view(pending_).substr(0, longLine_);
    std::size_t cut = 0;
    for (std::size_t at = head.rfind(' '); at != std::string_view::npos && at > 0;
         at = head.rfind(' ', at - 1)) {
      // Skips a space followed by another, and one at the head's last byte, whose successor is out
      // of view.
      if (head[at + 1 == head.size() ? at : at + 1] == ' ') continue;
      if (cut == 0) cut = at + 1;
      if (at < longLine_ / 2) break;
      const char before = head[at - 1];
      // With longLine_ 10, "Abcd. ef gh" first gets cut 9, then 6 at the full stop: "Abcd. " goes
      // out and "ef gh" waits.
      if (before == '.' || before == '!' || before == '?' || before == ';') {
        cut = at + 1;
        break;
      }
    }
    if (cut == 0) return true;
    state_.Continued = true;
    const bool ok = Convert(head.substr(0, cut), out);
    state_.Continued = false;
    if (!ok) return false;
    // head views pending_, so the erase must come after Convert.
    pending_.erase(0, cut);
  }
  return true;
}

bool TStreamConverter::Finish(std::string& out) {
  if (result_.Status != TTextStatus::Ok) return false;
  const bool ok = Convert(pending_, out);
  pending_.clear();
  return ok;
}

}  // namespace zelt
