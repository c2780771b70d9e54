/*
 * Runs a restorer over text at three levels: lines in memory, blocks of a stream, and whole byte
 * strings. All end in TRestorer::RestoreLine, which fills a reusable TRestoredLine whose text is
 * then swapped into the line. A whole text is decoded, restored line by line, optionally has its
 * hex codes decoded, and is encoded again. Close choices are collected only when the caller passes
 * `notes`.
 */
#include "restore/restore_text.h"

#include <memory>
#include <optional>

#include "engine/hex_codes.h"

namespace zelt {

void RestoreLines(const TRestorer& restorer, std::span<std::u16string> lines, bool preserveHtml,
                  std::vector<TRestoreNote>* notes) {
  TRestoreScratch scratch;
  RestoreLines(restorer, lines, preserveHtml, scratch, notes);
}

void RestoreLines(const TRestorer& restorer, std::span<std::u16string> lines, bool preserveHtml,
                  TRestoreScratch& scratch, std::vector<TRestoreNote>* notes) {
  // Set on every call, on or off, because a reused scratch may carry the setting of an earlier
  // call.
  scratch.SetCloseChoices(notes != nullptr);
  TRestoredLine restored;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    restorer.RestoreLine(lines[i], preserveHtml, scratch, restored);
    // Notes are taken before the swap below, while the offsets still index the restored text.
    // Braces evaluate left to right, so Begin and Length are read before the choice is moved.
    if (notes)
      for (TRestoreChoice& choice : restored.Close)
        notes->push_back({i, restored.Text.substr(choice.Begin, choice.Length), std::move(choice)});
    lines[i].swap(restored.Text);
  }
}

TBlockConversion RestoreBlocks(const TRestorer& restorer, bool preserveHtml,
                               std::vector<TRestoreNote>* notes) {
  struct TWork {
    TRestoreScratch Scratch;
    TRestoredLine Restored;
  };
  // Shared, as a conversion of blocks is copied.
  auto work = std::make_shared<TWork>();
  work->Scratch.SetCloseChoices(notes != nullptr);
  // The restorer and `notes` are held by reference and pointer, so both must outlive the returned
  // conversion and its copies. Those copies share one scratch and must not run concurrently.
  const TLineChange change = [&restorer, preserveHtml, notes, work](std::u16string& line,
                                                                    std::size_t number) {
    if (line.empty()) return;
    TRestoredLine& restored = work->Restored;
    restorer.RestoreLine(line, preserveHtml, work->Scratch, restored);
    if (notes)
      for (TRestoreChoice& choice : restored.Close)
        notes->push_back(
            {number, restored.Text.substr(choice.Begin, choice.Length), std::move(choice)});
    line.swap(restored.Text);
  };
  return [change, preserveHtml](std::string_view block, const TBlockFormat& format,
                                TBlockState& state, std::string& out) {
    return ChangeBlockLines(block, format, preserveHtml, state, out, change);
  };
}

TTextResult RestoreText(const TRestorer& restorer, std::string_view bytes,
                        const TTextOptions& options, bool preserveHtml, std::string& out,
                        std::vector<TRestoreNote>* notes) {
  TTextResult result;
  std::optional<TDocument> doc =
      options.Encoding ? DecodeDocumentAs(bytes, *options.Encoding) : DecodeDocument(bytes);
  if (!doc) {
    const bool utf16 =
        *options.Encoding == TEncoding::Utf16Le || *options.Encoding == TEncoding::Utf16Be;
    result.Status = utf16 ? TTextStatus::InvalidUtf16 : TTextStatus::InvalidUtf8;
    if (!utf16) result.Malformed = FindMalformedUtf8(bytes);
    return result;
  }
  result.Encoding = doc->Format.Encoding;
  result.Malformed = doc->Malformed;
  RestoreLines(restorer, doc->Lines, preserveHtml, notes);
  // Runs after restoring, so positions in `notes` refer to lines before their codes were decoded.
  if (options.DecodeCodes)
    for (std::u16string& line : doc->Lines)
      line = DecodeHexCodes(line, doc->Format.Encoding, preserveHtml);
  // Encoding into a temporary leaves `out` untouched on failure.
  std::string encoded;
  if (const auto bad = EncodeDocumentExactly(*doc, encoded)) {
    result.Status = TTextStatus::Unencodable;
    result.Line = *bad;
    return result;
  }
  out += encoded;
  return result;
}

}  // namespace zelt
