// "Restore Greek": Greeklish as people write it to spelled, accented Greek,
// over the selection or the whole text, with the close choices underlined.
#include <QCheckBox>
#include <QFile>
#include <QTextCursor>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "restore/restore_text.h"
#include "ui/busy.h"
#include "ui/main_window.h"
#include "ui/memo.h"
#include "ui/plural.h"

namespace zelt {
namespace {

// The lines a span of the editor's shown text stands for.
std::vector<std::u16string> LinesFromDisplay(const QString& shown) {
  std::vector<std::u16string> lines;
  qsizetype start = 0;
  for (;;) {
    const qsizetype end = shown.indexOf(QChar::ParagraphSeparator, start);
    lines.push_back(LineFromDisplay(QStringView(shown).mid(start, end < 0 ? -1 : end - start)));
    if (end < 0) return lines;
    start = end + 1;
  }
}

// Restores `lines` in chunks on every processor, counting progress; the
// close choices come back in order, their lines counted from the first of `lines`.
std::vector<TRestoreNote> RestoreInChunks(const TRestorer& restorer,
                                          std::span<std::u16string> lines, bool preserveHtml,
                                          TProgress& progress) {
  std::vector<std::vector<TRestoreNote>> notesOf(ChunkCount(lines.size()));
  const unsigned workers = ChunkWorkers(notesOf.size());
  // One per thread, each keeping the words it has seen.
  std::vector<TRestoreScratch> scratch(workers);
  ForEachChunkInParallel(
      lines.size(), progress, workers,
      [&](unsigned worker, std::size_t index, std::size_t first, std::size_t count) {
        std::vector<TRestoreNote>& notes = notesOf[index];
        RestoreLines(restorer, lines.subspan(first, count), preserveHtml, scratch[worker], &notes);
        for (TRestoreNote& note : notes) note.Line += first;
      });
  std::size_t total = 0;
  for (const auto& notes : notesOf) total += notes.size();
  std::vector<TRestoreNote> all;
  all.reserve(total);
  for (auto& notes : notesOf) std::move(notes.begin(), notes.end(), std::back_inserter(all));
  return all;
}

// The close words of `lines` shown from document position `start`, one line
// per block. A line whose shown form differs in length (escaped stand-ins)
// would put the underline elsewhere, so its words are left out.
std::vector<TCloseWord> CloseWords(std::span<const std::u16string> lines, int start,
                                   const std::vector<TRestoreNote>& notes) {
  std::vector<TCloseWord> words;
  words.reserve(notes.size());
  std::vector<int> lineStart(lines.size());
  std::vector<bool> lineExact(lines.size());
  int position = start;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t shown = DisplayLength(lines[i]);
    lineStart[i] = position;
    lineExact[i] = shown == lines[i].size();
    position += static_cast<int>(shown) + 1;
  }
  for (const TRestoreNote& note : notes) {
    if (note.Line >= lines.size() || !lineExact[note.Line]) continue;
    const std::u16string& line = lines[note.Line];
    if (note.Choice.Begin + note.Choice.Length > line.size()) continue;
    TCloseWord word;
    word.Position = lineStart[note.Line] + static_cast<int>(note.Choice.Begin);
    word.Text = QString::fromStdU16String(line.substr(note.Choice.Begin, note.Choice.Length));
    for (const std::u16string& alternative : note.Choice.Alternatives)
      word.Alternatives << QString::fromStdU16String(alternative);
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace

const TRestorer* TfrmMain::Restorer() {
  if (restorer_) return &*restorer_;
  busy_->Begin(tr("Loading the restore model…"));
  TRestorerLoad load;
  // Reading the model cannot be stopped halfway, and it is short.
  busy_->Run([&](TProgress&) { load = restorerLoader_(); }, false);
  busy_->End(QString());
  if (!load.Restorer) {
    Message(tr("Cannot load the restore model %1: %2")
                .arg(QFile::decodeName(QByteArray::fromStdString(load.File.string())),
                     QString::fromStdString(load.Error)));
    return nullptr;
  }
  restorer_ = std::move(load.Restorer);
  return &*restorer_;
}

void TfrmMain::Restore1Click() {
  const TRestorer* restorer = Restorer();
  if (!restorer) return;
  const bool preserveHtml = HTMLCheckBox->isChecked();
  QTextCursor selection = Memo1->textCursor();

  busy_->Begin(tr("Restoring Greek…"));
  std::size_t count = 0;
  std::vector<TCloseWord> words;
  // On the worker: the restoring and where its close choices will stand.
  const auto restore = [&](std::vector<std::u16string>& lines, int start, TProgress& progress) {
    count = lines.size();
    const std::vector<TRestoreNote> notes =
        RestoreInChunks(*restorer, lines, preserveHtml, progress);
    if (!progress.Cancelled) words = CloseWords(lines, start, notes);
  };
  bool done = false;
  if (!selection.hasSelection()) {
    done = EditWholeText([&](std::vector<std::u16string>& lines, TProgress& progress) {
      restore(lines, 0, progress);
    });
  } else {
    const int start = selection.selectionStart();
    const QString before = selection.selectedText();
    QString after;
    done = busy_->Run(
        [&](TProgress& progress) {
          std::vector<std::u16string> lines = LinesFromDisplay(before);
          restore(lines, start, progress);
          if (!progress.Cancelled) after = RawTextOf(lines, false);
        },
        true);
    if (done) {
      selection.beginEditBlock();
      selection.insertText(after);
      selection.endEditBlock();
      // The restored text stays selected, as the text it replaced was.
      selection.setPosition(start, QTextCursor::KeepAnchor);
      Memo1->setTextCursor(selection);
    }
  }
  if (!done) {
    busy_->End(tr("Restoring cancelled"));
    return;
  }
  Memo1->SetCloseWords(std::move(words));
  busy_->End(tr("Restored %Ln line(s) in %1 s", nullptr, PluralCount(count))
                 .arg(SecondsText(busy_->Seconds())));
}

}  // namespace zelt
