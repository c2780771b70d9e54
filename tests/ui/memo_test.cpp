// The editor holds a document's lines exactly: characters Qt would break a
// line at, or change on reading, come back as they went in.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>

#include "ui/memo.h"

using zelt::TMemo;
using Lines = std::vector<std::u16string>;

Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(Lines)

namespace {

QString Q(const std::u16string& s) {
  return QString::fromStdU16String(s);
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

    memo.ReplaceLines(after);
    QCOMPARE(memo.Lines().Lines, after);
    QCOMPARE(memo.Lines().LastLineEnded, ended);
    // The caret ends at the end of the last line written.
    QCOMPARE(memo.textCursor().blockNumber(), 2);
    QVERIFY(memo.textCursor().atBlockEnd());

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
    memo.ReplaceLines(lines);
    QVERIFY(!memo.document()->isUndoAvailable());
    QCOMPARE(memo.textCursor().blockNumber(), 1);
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
