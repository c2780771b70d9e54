#include "ui/memo.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace zelt {
namespace {

// Splits `text` at `separator` and calls `f` with each piece, the last one too.
template <typename F>
void ForEachPiece(QStringView text, QChar separator, F f) {
  qsizetype start = 0;
  for (;;) {
    const qsizetype end = text.indexOf(separator, start);
    if (end < 0) {
      f(text.mid(start));
      return;
    }
    f(text.mid(start, end - start));
    start = end + 1;
  }
}

QString DisplayText(std::span<const std::u16string> lines, QChar separator, bool lastLineEnded) {
  qsizetype size = 0;
  for (const auto& l : lines) size += static_cast<qsizetype>(l.size()) + 1;
  QString text;
  text.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += separator;
    AppendLineToDisplay(lines[i], text);
  }
  if (lastLineEnded && !lines.empty()) text += separator;
  return text;
}

// Whether `c` can be part of a word, so that a note next to it is no longer
// a word of its own.
bool IsWordCharacter(QChar c) {
  return c.isLetterOrNumber() || c.isMark();
}

// The caret or the anchor of a selection as a line and a column, which a
// rewrite of the whole text leaves meaningful.
struct TLineColumn {
  int Line = 0;
  int Column = 0;
};

TLineColumn LineColumnOf(const QTextDocument& document, int position) {
  const QTextBlock block = document.findBlock(position);
  return {block.blockNumber(), position - block.position()};
}

// The position of `place`, or the nearest one the document has.
int PositionOf(const QTextDocument& document, TLineColumn place) {
  QTextBlock block = document.findBlockByNumber(place.Line);
  if (!block.isValid()) block = document.lastBlock();
  return block.position() + std::min(place.Column, block.length() - 1);
}

// Where the caret, the selection and the view stand, by lines and columns:
// what a rewrite of the whole text can keep.
struct TViewPlace {
  TLineColumn Anchor, Position;
  int Top = 0, Left = 0;
};

// The first local file of a drop, or nothing when it holds none.
std::optional<QString> DroppedFile(const QMimeData* data) {
  if (!data) return std::nullopt;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return std::nullopt;
}

// Accepts a drag or drop of a local file as a copy: a move would let the file
// manager delete the file.
bool AcceptFileDrop(QDropEvent* event) {
  if (!DroppedFile(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) return false;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

}  // namespace

void AppendLineToDisplay(std::u16string_view line, QString& out) {
  if (ShowsAsItIs(line)) {
    out.append(QStringView(line.data(), static_cast<qsizetype>(line.size())));
    return;
  }
  std::u16string shown;
  AppendShownLine(line, shown);
  out.append(QStringView(shown.data(), static_cast<qsizetype>(shown.size())));
}

std::size_t DisplayLength(std::u16string_view line) {
  return ShownLength(line);
}

QString LineToDisplay(std::u16string_view line) {
  QString out;
  out.reserve(static_cast<qsizetype>(line.size()));
  AppendLineToDisplay(line, out);
  return out;
}

std::u16string LineFromDisplay(QStringView shown) {
  std::u16string line;
  AppendLineFromShown(std::u16string_view(reinterpret_cast<const char16_t*>(shown.data()),
                                          static_cast<std::size_t>(shown.size())),
                      line);
  return line;
}

QString RawTextOf(std::span<const std::u16string> lines, bool lastLineEnded) {
  return DisplayText(lines, QChar::ParagraphSeparator, lastLineEnded);
}

TEditorLines LinesOfRawText(QStringView raw) {
  // The raw text joins the blocks with U+2029, which no block can hold.
  TEditorLines result;
  ForEachPiece(raw, QChar::ParagraphSeparator,
               [&](QStringView piece) { result.Lines.push_back(LineFromDisplay(piece)); });
  result.LastLineEnded = result.Lines.back().empty();
  if (result.LastLineEnded) result.Lines.pop_back();
  return result;
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(document(), &QTextDocument::contentsChange, this, &TMemo::MoveNotes);
  // These come from inside the document's own work too (clear() lays out
  // and scrolls halfway through), where replacing the underlines' cursors
  // would leave the document holding freed ones: the underlines are redrawn
  // once the events in hand are done.
  notesTimer_.setSingleShot(true);
  notesTimer_.setInterval(0);
  connect(&notesTimer_, &QTimer::timeout, this, &TMemo::ShowNotes);
  const auto later = [this] {
    if (!notes_.Empty() || underlined_) notesTimer_.start();
  };
  connect(this, &QPlainTextEdit::textChanged, this, later);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, later);
}

void TMemo::SetLines(std::span<const std::u16string> lines, bool lastLineEnded) {
  keptNotes_.clear();  // a new text: no step leads back to the old ones
  setPlainText(DisplayText(lines, QLatin1Char('\n'), lastLineEnded));
  ShowStart();
}

TEditorLines TMemo::Lines() const {
  return LinesOfRawText(document()->toRawText());
}

QString TMemo::RawText() const {
  return document()->toRawText();
}

void TMemo::ReplaceLines(std::span<const std::u16string> lines) {
  QString text;
  {
    const QString raw = document()->toRawText();
    const bool ended = raw.isEmpty() || raw.back() == QChar::ParagraphSeparator;
    text = RawTextOf(lines, ended);
    if (text == raw) return;
  }
  ReplaceRawText(text);
}

namespace {

TViewPlace PlaceOf(const QPlainTextEdit& edit) {
  const QTextCursor caret = edit.textCursor();
  return {LineColumnOf(*edit.document(), caret.anchor()),
          LineColumnOf(*edit.document(), caret.position()), edit.verticalScrollBar()->value(),
          edit.horizontalScrollBar()->value()};
}

// Puts the caret, the selection and the view back at `place`, as far as the text has it.
void Restore(QPlainTextEdit& edit, const TViewPlace& place) {
  QTextCursor restored(edit.document());
  restored.setPosition(PositionOf(*edit.document(), place.Anchor));
  restored.setPosition(PositionOf(*edit.document(), place.Position), QTextCursor::KeepAnchor);
  edit.setTextCursor(restored);
  edit.verticalScrollBar()->setValue(place.Top);
  edit.horizontalScrollBar()->setValue(place.Left);
}

}  // namespace

void TMemo::ReplaceRawText(const QString& raw) {
  const TViewPlace place = PlaceOf(*this);
  KeepNotes();
  {
    // Everything removed, then the new text inserted, as one undo step.
    QTextCursor all(document());
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    all.endEditBlock();
    // The layout forgets the old text's widest line only when it sees the
    // document empty; told of the whole change at once, it would keep the
    // line's number and later measure every line of the new text.
    all.joinPreviousEditBlock();
    all.insertText(raw);
    all.endEditBlock();
  }
  Restore(*this, place);
}

void TMemo::UndoStep(bool redo) {
  const TViewPlace place = PlaceOf(*this);
  // A step that rewrote the whole text changes it from its start to its end.
  bool whole = false;
  const QMetaObject::Connection watch =
      connect(document(), &QTextDocument::contentsChange, this, [&](int at, int, int added) {
        whole = whole || (at == 0 && added >= document()->characterCount() - 1);
      });
  if (redo)
    QPlainTextEdit::redo();
  else
    QPlainTextEdit::undo();
  disconnect(watch);
  if (whole && !document()->isEmpty()) {
    Restore(*this, place);
    RecallNotes();
  }
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly() && (event == QKeySequence::Undo || event == QKeySequence::Redo)) {
    UndoStep(event == QKeySequence::Redo);
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TMemo::ClearText() {
  if (document()->isEmpty()) return;
  KeepNotes();
  QTextCursor all(document());
  all.beginEditBlock();
  all.select(QTextCursor::Document);
  all.removeSelectedText();
  all.endEditBlock();
}

void TMemo::ShowStart() {
  moveCursor(QTextCursor::Start);
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
}

void TMemo::ShowLineEnd(int index) {
  if (index < 0) return;
  const QTextBlock block = document()->findBlockByNumber(index);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock);
  setTextCursor(cursor);
  ensureCursorVisible();
}

QMimeData* TMemo::createMimeDataFromSelection() const {
  const QString selected = textCursor().selectedText();
  QString text;
  text.reserve(selected.size());
  bool first = true;
  ForEachPiece(selected, QChar::ParagraphSeparator, [&](QStringView piece) {
    if (!first) text += QLatin1Char('\n');
    first = false;
    const std::u16string line = LineFromDisplay(piece);
    text.append(QStringView(line.data(), static_cast<qsizetype>(line.size())));
  });
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText();
}

void TMemo::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  const QString pasted = source->text();
  QString shown;
  shown.reserve(pasted.size());
  std::u16string line;
  const auto flush = [&] {
    AppendLineToDisplay(line, shown);
    line.clear();
  };
  for (qsizetype i = 0; i < pasted.size(); ++i) {
    const char16_t c = pasted[i].unicode();
    if (c == u'\r' || c == u'\n' || c == u'\u2029') {
      if (c == u'\r' && i + 1 < pasted.size() && pasted[i + 1] == QLatin1Char('\n')) ++i;
      flush();
      shown += QLatin1Char('\n');
    } else {
      line += c;
    }
  }
  flush();
  insertPlainText(shown);
}

void TMemo::dragEnterEvent(QDragEnterEvent* event) {
  if (!AcceptFileDrop(event)) QPlainTextEdit::dragEnterEvent(event);
}

void TMemo::dragMoveEvent(QDragMoveEvent* event) {
  if (!AcceptFileDrop(event)) QPlainTextEdit::dragMoveEvent(event);
}

void TMemo::dropEvent(QDropEvent* event) {
  if (!AcceptFileDrop(event)) return QPlainTextEdit::dropEvent(event);
  emit fileDropped(*DroppedFile(event->mimeData()));
}

void TMemo::SetCloseWords(std::vector<TCloseWord> words) {
  ShowCloseWords(std::move(words));
  KeepNotes();
}

TMemo::TTextKey TMemo::TextKey() const {
  const QString raw = document()->toRawText();
  return {qHash(raw), raw.size()};
}

void TMemo::KeepNotes() {
  if (notes_.Empty()) return;
  const TTextKey key = TextKey();
  std::erase_if(keptNotes_, [&](const TKeptNotes& k) { return k.Text == key; });
  keptNotes_.push_back({key, notes_.All()});
  std::size_t words = 0;
  for (const TKeptNotes& k : keptNotes_) words += k.Words.size();
  // The newest set stays: it is the one the next undo needs.
  while (keptNotes_.size() > 1 && (keptNotes_.size() > kKeptNotes || words > kKeptWords)) {
    words -= keptNotes_.front().Words.size();
    keptNotes_.pop_front();
  }
}

void TMemo::RecallNotes() {
  if (keptNotes_.empty()) return;
  const TTextKey key = TextKey();
  const auto kept = std::find_if(keptNotes_.rbegin(), keptNotes_.rend(),
                                 [&](const TKeptNotes& k) { return k.Text == key; });
  if (kept != keptNotes_.rend()) ShowCloseWords(kept->Words);
}

void TMemo::ShowCloseWords(std::vector<TCloseWord> words) {
  // Words past the end of the text would have no place to be drawn.
  const int length = document()->characterCount() - 1;
  std::erase_if(words,
                [length](const TCloseWord& w) { return w.Position < 0 || w.End() > length; });
  notes_.Assign(std::move(words));
  ShowNotes();
}

void TMemo::MoveNotes(int position, int removed, int added) {
  // Runs inside the document's edit, even inside clear(): it must not make
  // or drop a QTextCursor, nor set the underlines.
  const QTextDocument* doc = document();
  notes_.Edit(position, removed, added, [doc](const TCloseWord& word) {
    return !IsWordCharacter(doc->characterAt(word.Position - 1)) &&
           !IsWordCharacter(doc->characterAt(word.End()));
  });
}

void TMemo::ShowNotes() {
  notesTimer_.stop();
  if (notes_.Empty() && !underlined_) return;
  QList<QTextEdit::ExtraSelection> selections;
  // The lines in view, and as many again above and below them, so that a
  // short scroll shows its underlines before they are redrawn.
  QTextBlock block = firstVisibleBlock();
  QTextBlock first = block;
  const qreal height = viewport()->height();
  int lines = 0;
  int to = block.position();
  for (qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
       block.isValid() && top <= 2 * height; block = block.next(), ++lines) {
    to = block.position() + block.length();
    top += blockBoundingRect(block).height();
  }
  for (int i = 0; i < lines / 2 && first.previous().isValid(); ++i) first = first.previous();
  const int length = document()->characterCount() - 1;
  notes_.ForEachIn(first.position(), to, [&](const TCloseWord& word) {
    if (word.End() > length) return;
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(document());
    s.cursor.setPosition(word.Position);
    s.cursor.setPosition(word.End(), QTextCursor::KeepAnchor);
    s.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    s.format.setUnderlineColor(Qt::red);
    selections.push_back(s);
  });
  underlined_ = !selections.isEmpty();
  setExtraSelections(selections);
}

void TMemo::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  if (!notes_.Empty()) notesTimer_.start();
}

void TMemo::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  // Another font puts another number of lines in view.
  if (event->type() == QEvent::FontChange && !notes_.Empty()) notesTimer_.start();
}

QMenu* TMemo::CreateContextMenu(const QPoint& pos) {
  QMenu* menu = createStandardContextMenu(pos);
  // Its Undo and Redo keep the caret and the view as Ctrl+Z does.
  for (QAction* action : menu->actions()) {
    const bool undo = action->objectName() == QLatin1String("edit-undo");
    if (!undo && action->objectName() != QLatin1String("edit-redo")) continue;
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this, [this, undo] { UndoStep(!undo); });
  }
  const std::optional<TCloseWord> note = notes_.At(cursorForPosition(pos).position());
  if (!note) return menu;
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
  for (const QString& alternative : note->Alternatives) {
    auto* action = new QAction(alternative, menu);
    action->setObjectName(QStringLiteral("Alternative"));
    connect(action, &QAction::triggered, this, [this, word = *note, alternative] {
      // The text may have changed while the menu was open.
      QTextCursor cursor(document());
      cursor.setPosition(std::min(word.Position, document()->characterCount() - 1));
      cursor.setPosition(std::min(word.End(), document()->characterCount() - 1),
                         QTextCursor::KeepAnchor);
      if (cursor.selectedText() != word.Text) return;
      cursor.beginEditBlock();
      cursor.insertText(alternative);
      cursor.endEditBlock();
      setTextCursor(cursor);
    });
    menu->insertAction(first, action);
  }
  if (first) menu->insertSeparator(first);
  return menu;
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace zelt
