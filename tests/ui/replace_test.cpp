// "Make all replacements" driven through the window: the replacements, the
// caret on the first line, one undo step, and the line that is left
// unfinished when a replacement keeps making new matches.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;
using Lines = std::vector<std::u16string>;

// Lets QVariant carry Lines, which addColumn and QFETCH need for the input and expected columns.
Q_DECLARE_METATYPE(Lines)

namespace {

// Types the boxes and presses the button.
void Replace(const TWindowFixture& w, const QString& find, const QString& replace) {
  // Both boxes are filled before the click, and setText overwrites what an earlier call left in
  // them.
  w.FindBox()->setText(find);
  w.ReplaceBox()->setText(replace);
  w.ReplaceButton()->click();
}

// An empty first line passes too, since its start is also its end.
bool CaretAtEndOfFirstLine(const TMemo* memo) {
  return memo->textCursor().blockNumber() == 0 && memo->textCursor().atBlockEnd();
}

}  // namespace

class ReplaceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  void replace_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<Lines>("input");
    QTest::addColumn<Lines>("expected");

    // In "aaa" the first two letters match and the third is left over, giving "ba"; a scan from
    // the right would give "ab".
    QTest::newRow("«aa» by «b», left to right")
        << "aa"
        << "b" << Lines{u"aaaa", u"aaa"} << Lines{u"bb", u"ba"};
    QTest::newRow("an empty replacement deletes")
        << "an"
        << "" << Lines{u"banana", u"ananas"} << Lines{u"ba", u"as"};
    // Each result is matched again: "abbb" becomes "abb", then "ab", then "a", three replacements
    // in one press.
    QTest::newRow("text a replacement makes matches again") << "ab"
                                                            << "a" << Lines{u"abbb"} << Lines{u"a"};
    // The "a" inside an inserted "ab" must not match again, or the line would grow without end.
    QTest::newRow("a replacement that contains the text: each occurrence once")
        << "a"
        << "ab" << Lines{u"aa", u"b"} << Lines{u"abab", u"b"};
    QTest::newRow("matches never span lines")
        << "ab"
        << "X" << Lines{u"a", u"b", u"cab"} << Lines{u"a", u"b", u"cX"};
    QTest::newRow("case-sensitive, Greek too")
        << "Σα"
        << "σα" << Lines{u"Σας σας ΣΑΣ"} << Lines{u"σας σας ΣΑΣ"};
    QTest::newRow("a match far into a long line")
        << "end"
        << "END" << Lines{std::u16string(100'000, u'x') + u"end"}
        << Lines{std::u16string(100'000, u'x') + u"END"};
    QTest::newRow("empty lines stay") << "a"
                                      << "b" << Lines{u"", u"a", u""} << Lines{u"", u"b", u""};
    // Equal input and expected lines send this row down the early return in replace(), where no
    // undo step may exist.
    QTest::newRow("nothing found") << "q"
                                   << "x" << Lines{u"abc", u"def"} << Lines{u"abc", u"def"};
    QTest::newRow("an empty Find does nothing") << ""
                                                << "x" << Lines{u"abc"} << Lines{u"abc"};
    QTest::newRow("an empty editor") << "a"
                                     << "b" << Lines{} << Lines{};
  }

  void replace() {
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(Lines, input);
    QFETCH(Lines, expected);
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    // Emptied before the replacement, so that the later isEmpty check covers only messages the
    // replacement itself causes.
    w.Recorder->Records.clear();  // no scheme file here
    TMemo* memo = w.Editor();
    memo->SetLines(input, true);
    // Starts the caret away from the first line, so the caret check below cannot pass just because
    // nothing moved it.
    memo->moveCursor(QTextCursor::End);

    Replace(w, find, replace);
    QCOMPARE(memo->Lines().Lines, expected);
    QVERIFY(memo->Lines().LastLineEnded);
    QVERIFY(w.Recorder->Records.isEmpty());
    // The first line is rewritten whether anything was replaced or not.
    if (!find.isEmpty() && !input.empty()) QVERIFY(CaretAtEndOfFirstLine(memo));
    if (expected == input) {
      QVERIFY2(!memo->document()->isUndoAvailable(), "nothing changed, nothing to undo");
      return;
    }
    // A single undo has to bring back every line, however many matches were replaced.
    memo->undo();
    QCOMPARE(memo->Lines().Lines, input);
    QVERIFY2(!memo->document()->isUndoAvailable(), "the replacements were one step");
  }

  // A replacement that makes ever more matches («aab» → «abbaa» → ...) stops
  // at a bound; the line is named, and the other lines are done.
  void runaway() {
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    w.Recorder->Records.clear();
    TMemo* memo = w.Editor();
    // Each "a" ahead of the "b" at least doubles the b's as they pass it, so finishing this line
    // would take over 33 million of them (2 to the 25th).
    const std::u16string growing = std::u16string(25, u'a') + u"b";
    memo->SetLines(Lines{u"x", growing, u"xab"}, false);

    Replace(w, "ab", "bbaa");
    QCOMPARE(w.Recorder->Records,
             QStringList{
                 Msg("Line 2 was left unfinished: the replacement keeps producing new matches.")});
    const Lines after = memo->Lines().Lines;
    QCOMPARE(after.size(), std::size_t{3});
    QCOMPARE(after[0], std::u16string(u"x"));
    // The unfinished line keeps the replacements made so far: it has grown, yet still holds an
    // "ab".
    QVERIFY(after[1].size() > growing.size());
    QVERIFY(after[1].find(u"ab") != std::u16string::npos);
    // One replacement is enough here, as "xbbaa" has no "ab" left; it also shows that work
    // continues past the unfinished line.
    QCOMPARE(after[2], std::u16string(u"xbbaa"));
    QVERIFY(CaretAtEndOfFirstLine(memo));
    memo->undo();
    QCOMPARE(memo->Lines().Lines, (Lines{u"x", growing, u"xab"}));
  }
};

QTEST_MAIN(ReplaceTest)
#include "replace_test.moc"
