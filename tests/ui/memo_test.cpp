// The editor holds a document's lines exactly: characters Qt would break a
// line at, or change on reading, come back as they went in.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

#include "ui/memo.h"

using zelt::TMemo;
using Lines = std::vector<std::u16string>;

Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(Lines)

namespace {

QString Q(const std::u16string& s) {
  return QString::fromStdU16String(s);
}

// `count` lines of `width` characters, each starting with its number.
Lines NumberedLines(int count, int width, char16_t fill = u'a') {
  Lines lines;
  for (int i = 0; i < count; ++i) {
    std::u16string line = QString::number(i).toStdU16String() + u' ';
    line.resize(static_cast<std::size_t>(width), fill);
    lines.push_back(std::move(line));
  }
  return lines;
}

// The caret, or the anchor, as "line:column".
QString Place(const QTextCursor& c, bool anchor = false) {
  const QTextBlock block = c.document()->findBlock(anchor ? c.anchor() : c.position());
  return QStringLiteral("%1:%2")
      .arg(block.blockNumber())
      .arg((anchor ? c.anchor() : c.position()) - block.position());
}

// The line at the top of the view.
int TopLine(const TMemo& memo) {
  return memo.cursorForPosition(QPoint(0, 0)).blockNumber();
}

// Replaces `removed` characters at `position` by `text`, as typing does.
void EditAt(TMemo& memo, int position, int removed, const QString& text) {
  QTextCursor c(memo.document());
  c.setPosition(position);
  c.setPosition(position + removed, QTextCursor::KeepAnchor);
  if (text.isEmpty())
    c.removeSelectedText();
  else
    c.insertText(text);
}

// The underlined words' positions, after checking that each still stands
// for the text it was underlined as.
QString NotePositions(const TMemo& memo) {
  QStringList out;
  for (const zelt::TCloseWord& w : memo.CloseWords().All()) {
    QTextCursor c(memo.document());
    c.setPosition(w.Position);
    c.setPosition(w.End(), QTextCursor::KeepAnchor);
    if (c.selectedText() != w.Text)
      return QStringLiteral("%1 is not at %2").arg(w.Text).arg(w.Position);
    out << QString::number(w.Position);
  }
  return out.join(QLatin1Char(','));
}

QStringList Underlined(const TMemo& memo) {
  QStringList words;
  for (const QTextEdit::ExtraSelection& s : memo.extraSelections())
    words << QStringLiteral("%1:%2").arg(s.cursor.selectionStart()).arg(s.cursor.selectedText());
  return words;
}

// Two lines with a close word each: "ab word cd" and "ef word" (at 3 and 14).
void ShowTwoNotes(TMemo& memo) {
  memo.SetLines(Lines{u"ab word cd", u"ef word"}, false);
  memo.SetCloseWords({{3, QStringLiteral("word"), {QStringLiteral("ward")}},
                      {14, QStringLiteral("word"), {QStringLiteral("ward")}}});
}

}  // namespace

class MemoTest : public QObject {
  Q_OBJECT

 private slots:
  void lineSurvives_data() {
    QTest::addColumn<std::u16string>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain Greek") << std::u16string(u"Καλημέρα") << QStringLiteral("Καλημέρα");
    QTest::newRow("no-break space stays itself")
        << std::u16string(u"a\u00A0b") << QStringLiteral("a\u00A0b");
    QTest::newRow("lone CR") << std::u16string(u"a\rb") << QStringLiteral("a\u21B5b");
    QTest::newRow("lone LF") << std::u16string(u"a\nb") << QStringLiteral("a\u21B4b");
    QTest::newRow("CR LF inside a line")
        << std::u16string(u"\r\n") << QStringLiteral("\u21B5\u21B4");
    QTest::newRow("line separator") << std::u16string(u"a\u2028b") << QStringLiteral("a\u23CEb");
    QTest::newRow("paragraph separator")
        << std::u16string(u"a\u2029b") << QStringLiteral("a\u204Bb");
    QTest::newRow("frame marks") << std::u16string(u"\uFDD0x\uFDD1")
                                 << QStringLiteral("\u2983x\u2984");
    QTest::newRow("a real stand-in character is escaped")
        << std::u16string(u"a\u21B4b") << QStringLiteral("a\uF8F0\u21B4b");
    QTest::newRow("the escape itself is escaped")
        << std::u16string(u"\uF8F0") << QStringLiteral("\uF8F0\uF8F0");
    QTest::newRow("escape then a stand-in character")
        << std::u16string(u"\uF8F0\u23CE") << QStringLiteral("\uF8F0\uF8F0\uF8F0\u23CE");
    QTest::newRow("undefined Windows-1253 code")
        << std::u16string(u"\uF781") << QStringLiteral("\uF781");
    QTest::newRow("surrogate pair")
        << std::u16string(u"\U0001F600") << QStringLiteral("\U0001F600");
    QTest::newRow("malformed UTF-8 bytes show as the braille pattern of their bits")
        << std::u16string{u'a', char16_t(0xDC80), char16_t(0xDCE1), char16_t(0xDCFF)}
        << QStringLiteral("a\u2880\u28E1\u28FF");
    QTest::newRow("real braille patterns of that range are escaped, others not")
        << std::u16string(u"\u2880\u287F\u28FF")
        << QStringLiteral("\uF8F0\u2880\u287F\uF8F0\u28FF");
    QTest::newRow("lone surrogates outside the range stay as they are")
        << std::u16string{char16_t(0xDC7F), char16_t(0xDD00)}
        << QString::fromUtf16(u"\xDC7F\xDD00", 2);
  }

  void lineSurvives() {
    QFETCH(std::u16string, line);
    QFETCH(QString, shown);
    QCOMPARE(zelt::LineToDisplay(line), shown);
    QCOMPARE(Q(zelt::LineFromDisplay(shown)), Q(line));

    TMemo memo;
    const Lines lines{u"before", line, u"after"};
    memo.SetLines(lines, true);
    QCOMPARE(memo.document()->blockCount(), 4);
    QCOMPARE(memo.document()->findBlockByNumber(1).text(), shown);
    const zelt::TEditorLines back = memo.Lines();
    QCOMPARE(back.Lines, lines);
    QVERIFY(back.LastLineEnded);
  }

  // Every UTF-16 code unit but lone surrogates, in one line.
  void everyCharacterSurvives() {
    std::u16string line;
    for (char32_t c = 0; c < 0x10000; ++c)
      if (c < 0xD800 || c > 0xDFFF) line += static_cast<char16_t>(c);
    line += u"\U0001F600";
    TMemo memo;
    memo.SetLines(Lines{line}, false);
    QCOMPARE(memo.document()->blockCount(), 1);
    const zelt::TEditorLines back = memo.Lines();
    QCOMPARE(back.Lines.size(), std::size_t{1});
    QVERIFY(back.Lines[0] == line);
    QVERIFY(!back.LastLineEnded);
  }

  void lineCounting_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty editor") << Lines{} << true << QString();
    QTest::newRow("one line, no final break") << Lines{u"a"} << false << QStringLiteral("a");
    QTest::newRow("one line and its break") << Lines{u"a"} << true << QStringLiteral("a\u2029");
    QTest::newRow("empty last line kept")
        << Lines{u"a", u""} << true << QStringLiteral("a\u2029\u2029");
    QTest::newRow("two lines, no final break")
        << Lines{u"a", u"b"} << false << QStringLiteral("a\u2029b");
    QTest::newRow("only empty lines") << Lines{u"", u""} << true << QStringLiteral("\u2029\u2029");
  }

  void lineCounting() {
    QFETCH(Lines, lines);
    QFETCH(bool, ended);
    QFETCH(QString, text);
    TMemo memo;
    memo.SetLines(lines, ended);
    QCOMPARE(memo.document()->toRawText(), text);
    const zelt::TEditorLines back = memo.Lines();
    QCOMPARE(back.Lines, lines);
    QCOMPARE(back.LastLineEnded, ended);
  }

  void replaceLinesIsOneUndoStep_data() {
    QTest::addColumn<bool>("ended");
    QTest::newRow("text ends in a line break") << true;
    QTest::newRow("text ends without a line break") << false;
  }

  void replaceLinesIsOneUndoStep() {
    QFETCH(bool, ended);
    TMemo memo;
    const Lines before{u"πρώτη", u"a\rb", u"τρίτη"};
    const Lines after{u"prwth", u"A\nB", u"trith"};
    memo.SetLines(before, ended);
    QVERIFY(!memo.document()->isUndoAvailable());
    QTextCursor caret(memo.document()->findBlockByNumber(1));
    caret.setPosition(caret.position() + 2);
    memo.setTextCursor(caret);

    memo.ReplaceLines(after);
    QCOMPARE(memo.Lines().Lines, after);
    QCOMPARE(memo.Lines().LastLineEnded, ended);
    QCOMPARE(Place(memo.textCursor()), QStringLiteral("1:2"));  // where it was

    memo.undo();
    QCOMPARE(memo.Lines().Lines, before);
    QCOMPARE(memo.Lines().LastLineEnded, ended);
    QVERIFY(!memo.document()->isUndoAvailable());
    memo.redo();
    QCOMPARE(memo.Lines().Lines, after);
  }

  void unchangedTextIsNotRewritten() {
    TMemo memo;
    const Lines lines{u"a", u"b"};
    memo.SetLines(lines, true);
    memo.moveCursor(QTextCursor::Right);
    memo.ReplaceLines(lines);
    QVERIFY(!memo.document()->isUndoAvailable());
    QCOMPARE(memo.textCursor().position(), 1);
  }

  // A whole-text rewrite (a conversion) leaves the caret, the selection and
  // the view where they were, as far as the new text has them.
  void replaceLinesKeepsTheCaretAndTheView_data() {
    QTest::addColumn<Lines>("after");
    QTest::addColumn<QString>("caret");  // line:column afterwards
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<bool>("sameView");
    QTest::newRow("every line as long as before") << NumberedLines(400, 200, u'b') << "250:120"
                                                  << "250:100" << true;
    QTest::newRow("the caret's line is shorter now") << NumberedLines(400, 110, u'b') << "250:110"
                                                     << "250:100" << true;
    // The text ends in a line break: its last line is the empty one after it.
    QTest::newRow("fewer lines than the caret's") << NumberedLines(200, 200, u'b') << "200:0"
                                                  << "200:0" << false;
  }

  void replaceLinesKeepsTheCaretAndTheView() {
    QFETCH(Lines, after);
    QFETCH(QString, caret);
    QFETCH(QString, anchor);
    QFETCH(bool, sameView);
    TMemo memo;
    memo.resize(400, 300);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.SetLines(NumberedLines(400, 200), true);
    QTextCursor c(memo.document()->findBlockByNumber(250));
    const int line = c.position();
    c.setPosition(line + 100);
    c.setPosition(line + 120, QTextCursor::KeepAnchor);
    memo.setTextCursor(c);
    memo.verticalScrollBar()->setValue(240);
    memo.horizontalScrollBar()->setValue(memo.horizontalScrollBar()->maximum() / 2);
    QVERIFY(memo.horizontalScrollBar()->value() > 0);
    const int top = memo.verticalScrollBar()->value();
    const int left = memo.horizontalScrollBar()->value();

    memo.ReplaceLines(after);
    QCOMPARE(memo.Lines().Lines, after);
    QCOMPARE(Place(memo.textCursor()), caret);
    QCOMPARE(Place(memo.textCursor(), true), anchor);
    if (sameView) {
      QCOMPARE(memo.verticalScrollBar()->value(), top);
      // As far as the new text is wide.
      QCOMPARE(memo.horizontalScrollBar()->value(),
               std::min(left, memo.horizontalScrollBar()->maximum()));
      QCOMPARE(TopLine(memo), top);
    }

    // Undone by its key and redone, the rewrite leaves them where they are
    // too, not at the end of the text.
    const QString caretNow = Place(memo.textCursor()), anchorNow = Place(memo.textCursor(), true);
    const int topNow = memo.verticalScrollBar()->value();
    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo.Lines().Lines, NumberedLines(400, 200));
    QCOMPARE(Place(memo.textCursor()), caretNow);
    QCOMPARE(Place(memo.textCursor(), true), anchorNow);
    QCOMPARE(memo.verticalScrollBar()->value(), topNow);
    memo.UndoStep(true);
    QCOMPARE(memo.Lines().Lines, after);
    QCOMPARE(Place(memo.textCursor()), caretNow);
    QCOMPARE(memo.verticalScrollBar()->value(), topNow);
    // The context menu's Undo likewise.
    std::unique_ptr<QMenu> menu(memo.CreateContextMenu(QPoint(5, 5)));
    QAction* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
    QVERIFY(undo);
    undo->trigger();
    QCOMPARE(memo.Lines().Lines, NumberedLines(400, 200));
    QCOMPARE(Place(memo.textCursor()), caretNow);
    QCOMPARE(memo.verticalScrollBar()->value(), topNow);
  }

  // Whatever scrolled the view before, a text that is shown anew starts at
  // its top-left corner, however long its lines.
  void setLinesShowsTheTopLeft() {
    TMemo memo;
    memo.resize(400, 300);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.SetLines(NumberedLines(300, 150), true);
    memo.ShowLineEnd(200);
    QVERIFY(memo.horizontalScrollBar()->value() > 0);
    QVERIFY(memo.verticalScrollBar()->value() > 0);

    memo.SetLines(NumberedLines(1119, 130), true);
    QCOMPARE(memo.textCursor().position(), 0);
    QCOMPARE(memo.horizontalScrollBar()->value(), 0);
    QCOMPARE(memo.verticalScrollBar()->value(), 0);
    QCOMPARE(TopLine(memo), 0);
  }

  void clearTextIsOneUndoStep() {
    TMemo memo;
    memo.ClearText();
    QVERIFY(!memo.document()->isUndoAvailable());  // nothing to clear, no step
    const Lines lines{u"a", u"b"};
    memo.SetLines(lines, false);
    memo.ClearText();
    QCOMPARE(memo.Lines().Lines, Lines{});
    memo.undo();
    QCOMPARE(memo.Lines().Lines, lines);
    QVERIFY(!memo.document()->isUndoAvailable());
    memo.redo();
    QCOMPARE(memo.Lines().Lines, Lines{});
  }

  // An underlined word keeps its underline while edits leave its characters
  // alone and it stands on its own; later words move along with the text.
  void notesFollowEdits_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notes");  // their positions afterwards
    // "ab word cd" / "ef word": the words at 3 and 14.
    QTest::newRow("typing before both moves both") << 0 << 0 << "xy"
                                                   << "5,16";
    QTest::newRow("a space right before a word moves it") << 3 << 0 << " "
                                                          << "4,15";
    QTest::newRow("a letter right before a word joins it") << 3 << 0 << "x"
                                                           << "15";
    QTest::newRow("typing inside a word") << 5 << 0 << "x"
                                          << "15";
    QTest::newRow("a letter right after a word joins it") << 7 << 0 << "s"
                                                          << "15";
    QTest::newRow("a comma right after a word") << 7 << 0 << ","
                                                << "3,15";
    QTest::newRow("deleting a letter of a word") << 4 << 1 << ""
                                                 << "13";
    QTest::newRow("retyping a word as it was") << 3 << 4 << "word"
                                               << "14";
    QTest::newRow("deleting the space before a word joins it") << 2 << 1 << ""
                                                               << "13";
    QTest::newRow("deleting the space after a word joins it") << 7 << 1 << ""
                                                              << "13";
    QTest::newRow("replacing text between the words") << 8 << 2 << "xyz"
                                                      << "3,15";
    QTest::newRow("joining the lines") << 10 << 1 << ""
                                       << "3,13";
    QTest::newRow("a selection over both words") << 5 << 11 << "z"
                                                 << "";
    QTest::newRow("typing at the end of the text") << 18 << 0 << "!"
                                                   << "3,14";
    QTest::newRow("deleting before the first word") << 0 << 2 << ""
                                                    << "1,12";
  }

  void notesFollowEdits() {
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, typed);
    QFETCH(QString, notes);
    TMemo memo;
    ShowTwoNotes(memo);
    QCOMPARE(NotePositions(memo), QStringLiteral("3,14"));
    EditAt(memo, position, removed, typed);
    QCOMPARE(NotePositions(memo), notes);
    // The underlines drawn are the notes left.
    QStringList drawn;
    for (const QString& n : notes.split(QLatin1Char(','), Qt::SkipEmptyParts))
      drawn << n + QStringLiteral(":word");
    QTRY_COMPARE(Underlined(memo), drawn);
  }

  // However the whole text goes (some of these free every block the
  // underlines pointed into, and scroll the view while doing it), the notes
  // go with it and typing goes on.
  void notesGoWithTheWholeText_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"clear", "setPlainText", "SetLines", "ReplaceLines", "ClearText",
                            "undo", "document clear", "select all and type"})
      QTest::newRow(how) << how;
  }

  void notesGoWithTheWholeText() {
    QFETCH(QString, how);
    TMemo memo;
    memo.resize(400, 300);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const Lines lines(300, u"ab word cd");
    memo.SetLines(Lines{u"first"}, false);
    memo.ReplaceLines(lines);
    std::vector<zelt::TCloseWord> words;
    for (int i = 0; i < 300; ++i) words.push_back({i * 11 + 3, QStringLiteral("word"), {}});
    memo.SetCloseWords(words);
    memo.verticalScrollBar()->setValue(150);
    QTRY_VERIFY(Underlined(memo).size() > 5);

    if (how == "clear") memo.clear();
    if (how == "setPlainText") memo.setPlainText(QStringLiteral("other word"));
    if (how == "SetLines") memo.SetLines(Lines{u"other word"}, false);
    if (how == "ReplaceLines") memo.ReplaceLines(Lines(300, u"ab ward cd"));
    if (how == "ClearText") memo.ClearText();
    if (how == "undo") memo.undo();
    if (how == "document clear") memo.document()->clear();
    if (how == "select all and type") {
      memo.selectAll();
      QTest::keyClicks(&memo, QStringLiteral("x"));
    }
    QCOMPARE(NotePositions(memo), QString());
    QTRY_COMPARE(Underlined(memo), QStringList());
    for (int i = 0; i < 3; ++i) QTest::keyClicks(&memo, QStringLiteral("abc def "));
    memo.undo();
    memo.redo();
    QCOMPARE(NotePositions(memo), QString());
  }

  // Undoing or redoing a whole-text step back to a text that had underlines
  // shows them again where they stood on it, and only on that very text.
  void notesComeBackWithTheirText() {
    TMemo memo;
    memo.SetLines(Lines{u"gia sena word"}, false);
    memo.ReplaceLines(Lines{u"για σένα word"});  // as a restore does, then its notes
    memo.SetCloseWords(
        {{0, QStringLiteral("για"), {QStringLiteral("γεια")}}, {9, QStringLiteral("word"), {}}});
    const auto step = [&](bool redo, const char16_t* text, const char* notes) {
      memo.UndoStep(redo);
      QCOMPARE(memo.Lines().Lines, Lines{text});
      QCOMPARE(NotePositions(memo), QString::fromLatin1(notes));
    };
    step(false, u"gia sena word", "");
    step(true, u"για σένα word", "0,9");

    // Moved by typing, then replaced by a conversion: undoing the
    // conversion gives them back as they had moved.
    EditAt(memo, 0, 0, QStringLiteral("ω "));
    QCOMPARE(NotePositions(memo), QStringLiteral("2,11"));
    memo.ReplaceLines(Lines{u"o gia sena word"});
    QCOMPARE(NotePositions(memo), QString());
    step(false, u"ω για σένα word", "2,11");
    step(false, u"για σένα word", "0,9");  // the typing undone moves them back
    step(false, u"gia sena word", "");
    step(true, u"για σένα word", "0,9");

    // Emptied and filled again by undo.
    memo.ClearText();
    step(false, u"για σένα word", "0,9");

    // Another file: its history starts afresh, and so do the underlines.
    memo.SetLines(Lines{u"για σένα word"}, false);
    memo.ReplaceLines(Lines{u"gia sena word"});
    step(false, u"για σένα word", "");
  }

  // Only the words in and near the view are drawn, and scrolling draws those
  // it brings into view.
  void onlyWordsInViewAreUnderlined() {
    TMemo memo;
    memo.resize(400, 300);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const int count = 5000;
    memo.SetLines(Lines(static_cast<std::size_t>(count), u"xx word"), true);
    std::vector<zelt::TCloseWord> words;
    for (int i = 0; i < count; ++i) words.push_back({i * 8 + 3, QStringLiteral("word"), {}});
    memo.SetCloseWords(words);
    QCOMPARE(memo.CloseWords().Size(), std::size_t(count));

    // The lines underlined, or an empty list when an underline is misplaced.
    const auto drawnLines = [&memo] {
      QList<int> lines;
      for (const QTextEdit::ExtraSelection& s : memo.extraSelections()) {
        if (s.cursor.selectedText() != QStringLiteral("word")) return QList<int>{};
        lines << s.cursor.blockNumber();
      }
      return lines;
    };
    // Every line in view is underlined, and a few screens' worth at most.
    const auto drawnAroundTheView = [&](int top) {
      const int bottom =
          memo.cursorForPosition(QPoint(0, memo.viewport()->height() - 1)).blockNumber();
      const QList<int> lines = drawnLines();
      if (TopLine(memo) != top || lines.size() > 4 * (bottom - top + 1)) return false;
      for (int line = top; line <= bottom; ++line)
        if (!lines.contains(line)) return false;
      return true;
    };
    QVERIFY(drawnAroundTheView(0));
    const auto inView = drawnLines().size();

    memo.verticalScrollBar()->setValue(3000);
    QTRY_VERIFY(drawnAroundTheView(3000));

    memo.resize(400, 600);
    QTRY_VERIFY(drawnLines().size() > inView && drawnAroundTheView(3000));
  }

  void showLineEnd() {
    TMemo memo;
    memo.SetLines(Lines{u"abc", u"de"}, true);
    memo.ShowLineEnd(0);
    QCOMPARE(memo.textCursor().position(), 3);
    memo.ShowLineEnd(7);  // no such line: the caret stays
    QCOMPARE(memo.textCursor().position(), 3);
  }

  // Copy gives the document's own characters; pasting starts new lines only
  // at line breaks and shows everything else within its line.
  void clipboard() {
    TMemo memo;
    memo.SetLines(Lines{u"x\u00A0y\u21B4z", u"\u2028"}, false);
    memo.selectAll();
    memo.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("x\u00A0y\u21B4z\n\u2028"));

    memo.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("a\u2028b\r\nc\rd\ne\u00A0"));
    memo.paste();
    QCOMPARE(memo.Lines().Lines, (Lines{u"a\u2028b", u"c", u"d", u"e\u00A0"}));
  }
};

QTEST_MAIN(MemoTest)
#include "memo_test.moc"
