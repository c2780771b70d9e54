#include "engine/text_stream.h"

#include <algorithm>

namespace zelt {

TStreamConverter::TStreamConverter(TConverter& converter, const TBlockFormat& format, bool locate)
    : converter_(converter), format_(format), sep_(LineEndBytes(format.LineEnd)), locate_(locate) {
  state_.CountLines = locate;
  result_.Encoding = format.Encoding;
}

bool TStreamConverter::Convert(std::string_view block, std::string& out) {
  if (block.empty()) return true;
  const std::size_t linesBefore = state_.Lines;
  const TTextResult r = converter_.ConvertBlock(block, format_, state_, out);
  if (r.Status == TTextStatus::InvalidUtf8 && locate_) {
    // Located in the block, then counted from the text's start.
    TMalformedUtf8 m = FindMalformedUtf8(block);
    std::size_t lines = 0;
    const std::string_view before = block.substr(0, m.Offset);
    for (std::size_t at = before.find(sep_); at != std::string_view::npos;
         at = before.find(sep_, at + sep_.size()))
      ++lines;
    m.Offset += done_;
    m.Line = linesBefore + lines;
    m.Count = 1;
    result_.Malformed = m;
  }
  if (r.Status != TTextStatus::Ok) {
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
    if (sep_.size() == 2 && pending_.back() == '\r' && bytes.starts_with('\n')) {
      cut = 1;
    } else if (const std::size_t at = bytes.find(sep_); at != std::string_view::npos) {
      cut = at + sep_.size();
    }
    if (cut == std::string_view::npos) {
      pending_ += bytes;
      return true;
    }
    pending_.append(bytes.substr(0, cut));
    bytes.remove_prefix(cut);
    const bool ok = Convert(pending_, out);
    pending_.clear();
    if (!ok) return false;
  }
  const std::size_t last = bytes.rfind(sep_);
  const std::size_t whole = last == std::string_view::npos ? 0 : last + sep_.size();
  if (!Convert(bytes.substr(0, whole), out)) return false;
  pending_.assign(bytes.substr(whole));
  return true;
}

bool TStreamConverter::Finish(std::string& out) {
  if (result_.Status != TTextStatus::Ok) return false;
  const bool ok = Convert(pending_, out);
  pending_.clear();
  return ok;
}

TTextResult ConvertTextInBlocks(TConverter& converter, std::string_view bytes,
                                const TTextOptions& options, std::size_t blockSize,
                                std::string& out) {
  const TEncodingDecision decided =
      options.Encoding ? TEncodingDecision{*options.Encoding, {}} : DecideEncoding(bytes);
  if (decided.Encoding == TEncoding::Utf16Le || decided.Encoding == TEncoding::Utf16Be)
    return converter.ConvertText(bytes, options, out);
  const TBlockFormat format{decided.Encoding, DetectLineEnd(bytes), decided.Malformed.Count > 0,
                            options.DecodeCodes};
  TStreamConverter stream(converter, format, true);
  bool ok = true;
  const std::size_t step = std::max<std::size_t>(blockSize, 1);
  for (std::size_t at = 0; ok && at < bytes.size(); at += step)
    ok = stream.Feed(bytes.substr(at, step), out);
  if (ok) stream.Finish(out);
  TTextResult result = stream.Result();
  result.Malformed =
      result.Status == TTextStatus::InvalidUtf8 ? FindMalformedUtf8(bytes) : decided.Malformed;
  return result;
}

}  // namespace zelt
