#pragma once
// The editor (Memo1): a plain text widget that holds a document's lines
// exactly.
//
// Qt's text document breaks a block at CR, LF, U+2029, U+FDD0 and U+FDD1, so
// a line holding one of these would fall apart, and U+2028 would show as a
// line break inside the line; such characters, and malformed UTF-8 bytes,
// show as the visible stand-ins of engine/shown_text.h, so every line comes
// back exactly as it went in. The text is never read back with
// toPlainText(), which would also turn U+00A0 into a space.

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shown_text.h"
#include "ui/close_words.h"

class QMenu;

namespace zelt {

/// Appends how `line` shows in the editor.
void AppendLineToDisplay(std::u16string_view line, QString& out);

/// How `line` shows in the editor.
QString LineToDisplay(std::u16string_view line);

/// How many characters `line` shows as: LineToDisplay(line).size().
std::size_t DisplayLength(std::u16string_view line);

/// The line that the editor's `shown` text stands for; the inverse of
/// LineToDisplay, and total: any text maps to some line.
std::u16string LineFromDisplay(QStringView shown);

/// A document's lines as the editor holds them.
struct TEditorLines {
  std::vector<std::u16string> Lines;
  /// Whether the text ends in a line break (an empty editor counts as ended).
  bool LastLineEnded = true;
};

/// The editor's raw text (its lines as shown, joined by U+2029) that shows
/// `lines`. Needs no editor, so a worker thread can make it.
QString RawTextOf(std::span<const std::u16string> lines, bool lastLineEnded);

/// The lines that the editor's raw text `raw` stands for; the inverse of
/// RawTextOf. Needs no editor either.
TEditorLines LinesOfRawText(QStringView raw);

class TMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent = nullptr);

  /// Shows `lines`, followed by a line break when `lastLineEnded`; clears the
  /// undo history and shows the text from its top-left corner, the caret at
  /// the start.
  void SetLines(std::span<const std::u16string> lines, bool lastLineEnded);

  /// The editor's lines. An empty line after the last line break is not a
  /// line: an empty editor has none.
  TEditorLines Lines() const;

  /// The editor's raw text (see RawTextOf), for a worker to read.
  QString RawText() const;

  /// Replaces every line by `lines` as one undo step, keeping whether the
  /// text ends in a line break; the caret and the view stay as
  /// ReplaceRawText leaves them. Text that would not change is not rewritten.
  void ReplaceLines(std::span<const std::u16string> lines);

  /// Replaces the whole text by `raw` (see RawTextOf) as one undo step, in
  /// about the time setPlainText takes. The caret and the selection keep
  /// their lines and columns, as far as the new text has them, and the view
  /// stays where it was.
  void ReplaceRawText(const QString& raw);

  /// Undoes (or redoes) the last step, for the editor's keys, its context
  /// menu and the window's Edit menu alike; a step that rewrote the whole
  /// text (a conversion) leaves the caret and the view where they were, as
  /// the rewrite itself did, not at the text's end, and brings back the
  /// underlines the text it returns to had (see SetCloseWords).
  void UndoStep(bool redo);

  /// Empties the editor as one undo step; nothing when it is empty.
  void ClearText();

  /// Puts the caret at the start and shows the text from its top-left corner.
  void ShowStart();

  /// Puts the caret at the end of line `index` and scrolls it into view;
  /// nothing when there is no such line.
  void ShowLineEnd(int index);

  /// Underlines `words` with a wavy line in place of any underlined before.
  /// A word loses its underline once an edit touches its characters or
  /// joins it to a letter; replacing or clearing the text, however it is
  /// done, removes them all. Only the words in and near the view are drawn,
  /// so any number costs an edit or a scroll no more than a few; after an
  /// edit or a scroll they are redrawn once the events in hand are done.
  /// The underlines of a text, as they stand when it is set or when a step
  /// of ReplaceRawText or ClearText replaces the text, are kept with it:
  /// UndoStep back to that very text shows them again (until SetLines).
  void SetCloseWords(std::vector<TCloseWord> words);

  /// The underlined words where they stand now.
  const TCloseWords& CloseWords() const { return notes_; }

  /// The context menu for the viewport point `pos`: the editor's own, headed
  /// by the alternatives of an underlined word there; choosing one replaces
  /// the word as one undo step. The caller owns the menu.
  QMenu* CreateContextMenu(const QPoint& pos);

 signals:
  /// A local file was dropped onto the editor (the first local one, when
  /// several were); the editor itself does not change.
  void fileDropped(const QString& path);

 protected:
  /// Copies the selection as the document's own characters.
  QMimeData* createMimeDataFromSelection() const override;
  /// Pastes plain text: its line breaks start new lines, everything else is
  /// kept within its line.
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  /// Files are taken as a copy, never moved; other drops are the editor's own.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  /// Moves the notes along with an edit of the document and drops those it
  /// touched; only plain data changes here, as the document is mid-edit.
  void MoveNotes(int position, int removed, int added);
  /// Underlines the notes in view, in place of those underlined before.
  void ShowNotes();

  /// Underlines `words` without keeping them.
  void ShowCloseWords(std::vector<TCloseWord> words);
  /// Keeps the underlines with the text as it is now; RecallNotes finds them
  /// by its TextKey. Only the last kKeptNotes texts are kept, and of a large
  /// text's many underlines only as many sets as kKeptWords allows.
  void KeepNotes();
  void RecallNotes();

  /// What tells the text from others: its hash and length.
  struct TTextKey {
    std::size_t Hash = 0;
    qsizetype Length = 0;
    bool operator==(const TTextKey&) const = default;
  };
  TTextKey TextKey() const;

  struct TKeptNotes {
    TTextKey Text;
    std::vector<TCloseWord> Words;
  };
  static constexpr std::size_t kKeptNotes = 16;
  static constexpr std::size_t kKeptWords = 1'000'000;  // some 60 MB
  std::deque<TKeptNotes> keptNotes_;
  TCloseWords notes_;
  bool underlined_ = false;  ///< whether any underline is set
  QTimer notesTimer_;        ///< redraws the underlines once the events in hand are done
};

}  // namespace zelt
