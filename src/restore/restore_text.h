#pragma once
// Restoring a document's lines or a whole text given as bytes, as the
// converter converts them: the text is read as loading reads it and written
// back in its own encoding, line ends and byte-order mark.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/converter.h"
#include "restore/restorer.h"

namespace zelt {

/// A restored word whose form was a close choice, and the line it is on.
struct TRestoreNote {
  std::size_t Line = 0;   ///< 0-based
  std::u16string Chosen;  ///< the form chosen, as it stands in the line
  TRestoreChoice Choice;
};

/// Restores every line in place; the close choices go to `notes` when given.
void RestoreLines(const TRestorer& restorer, std::span<std::u16string> lines, bool preserveHtml,
                  std::vector<TRestoreNote>* notes = nullptr);

/// The same with the working memory of an earlier call, so that words
/// already seen are not looked up again (one scratch per thread).
void RestoreLines(const TRestorer& restorer, std::span<std::u16string> lines, bool preserveHtml,
                  TRestoreScratch& scratch, std::vector<TRestoreNote>* notes);

/// Restores the Greeklish of a whole text and appends the result to `out`,
/// as TConverter::ConvertText does with a conversion (the same encodings,
/// failures and «#xx» decoding); the close choices go to `notes` when given.
TTextResult RestoreText(const TRestorer& restorer, std::string_view bytes,
                        const TTextOptions& options, bool preserveHtml, std::string& out,
                        std::vector<TRestoreNote>* notes = nullptr);

}  // namespace zelt
