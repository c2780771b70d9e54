// "Restore Greek" in the window: the whole text or exactly the selection, as
// one step of undo; the close choices underlined, with their alternatives in
// the context menu; Cancel; and a model that cannot be loaded.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <memory>

#include "data/installed_data.h"
#include "ui/busy.h"
#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;
using Lines = std::vector<std::u16string>;

Q_DECLARE_METATYPE(Lines)

namespace {

// A window whose restorer is made from the build tree's model.
struct TRestoreWindow : TWindowFixture {
  TRestoreWindow() {
    if (!Start()) qFatal("the window did not start");
    Window->SetRestorerLoader([] { return LoadRestorer(ZELT_RESTORE_MODEL); });
  }

  void Show(const Lines& lines) const { Editor()->SetLines(lines, false); }
  Lines Text() const { return Editor()->Lines().Lines; }

  /// Selects from `from` to `to` (document positions).
  void Select(int from, int to) const {
    QTextCursor c(Editor()->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(c);
  }
};

QString Underlined(const TMemo* memo) {
  QStringList words;
  for (const QTextEdit::ExtraSelection& s : memo->extraSelections())
    if (s.format.underlineStyle() == QTextCharFormat::WaveUnderline)
      words << s.cursor.selectedText();
  return words.join(QLatin1Char('|'));
}

// The viewport point in the middle of the characters at [position, position + 1).
QPoint PointAt(TMemo* memo, int position) {
  QTextCursor c(memo->document());
  c.setPosition(position);
  return memo->cursorRect(c).center() + QPoint(2, 0);
}

}  // namespace

class RestoreWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void restoresTheWholeTextOrExactlyTheSelectionAsOneUndoStep_data() {
    QTest::addColumn<Lines>("text");
    QTest::addColumn<int>("from");  // -1: nothing selected
    QTest::addColumn<int>("to");
    QTest::addColumn<Lines>("restored");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("selected");  // afterwards, lines joined by U+2029
    QTest::newRow("whole text") << Lines{u"kalimera se olous", u"thelo na pame sto spiti"} << -1
                                << -1 << Lines{u"καλημέρα σε όλους", u"θέλω να πάμε στο σπίτι"}
                                << "Restored 2 lines in " << QString();
    // From "se" in the first line to "thelo" in the second: nothing outside.
    QTest::newRow("selection across lines")
        << Lines{u"kalimera se olous", u"thelo na pame sto spiti"} << 9 << 23
        << Lines{u"kalimera σε όλους", u"θέλω na pame sto spiti"} << "Restored 2 lines in "
        << QStringLiteral("σε όλους\u2029θέλω");
    QTest::newRow("selection inside a line")
        << Lines{u"kalimera se olous"} << 0 << 8 << Lines{u"καλημέρα se olous"}
        << "Restored 1 line in " << QStringLiteral("καλημέρα");
  }
  void restoresTheWholeTextOrExactlyTheSelectionAsOneUndoStep() {
    QFETCH(Lines, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Lines, restored);
    QFETCH(QString, status);
    QFETCH(QString, selected);
    TRestoreWindow w;
    w.Show(text);
    if (from >= 0) w.Select(from, to);
    QTest::keyClick(w.Editor(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(w.Text(), restored);
    QVERIFY2(w.Window->statusBar()->currentMessage().startsWith(status),
             qPrintable(w.Window->statusBar()->currentMessage()));
    QCOMPARE(w.Editor()->textCursor().selectedText(), selected);  // the restored part
    w.UndoCommand()->trigger();
    QCOMPARE(w.Text(), text);
    QVERIFY(w.Recorder->Records.isEmpty());
  }

  // With the button too, and tags kept with "Preserve HTML codes".
  void preserveHtmlKeepsTags() {
    TRestoreWindow w;
    w.Show({u"<b>kalimera</b>"});
    w.PreserveHtml()->setChecked(true);
    w.ByName<QPushButton>("btnRestore")->click();
    QCOMPARE(w.Text(), Lines{u"<b>καλημέρα</b>"});
  }

  // "Pote" is "Ποτέ" by a short margin over "Πότε".
  void aCloseWordIsUnderlinedAndItsAlternativeReplacesIt() {
    TRestoreWindow w;
    w.Show({u"kalimera", u"Pote"});
    w.RestoreCommand()->trigger();
    QCOMPARE(w.Text(), (Lines{u"καλημέρα", u"Ποτέ"}));
    QCOMPARE(Underlined(w.Editor()), QStringLiteral("Ποτέ"));

    const int word = w.Editor()->document()->findBlockByNumber(1).position();
    // Away from the word the menu is the editor's own.
    std::unique_ptr<QMenu> plain(w.Editor()->CreateContextMenu(PointAt(w.Editor(), 2)));
    QVERIFY(plain->findChildren<QAction*>(QStringLiteral("Alternative")).isEmpty());

    std::unique_ptr<QMenu> menu(w.Editor()->CreateContextMenu(PointAt(w.Editor(), word + 1)));
    QAction* first = menu->actions().value(0);
    QVERIFY(first);
    QCOMPARE(first->objectName(), QStringLiteral("Alternative"));
    QCOMPARE(first->text(), QStringLiteral("Πότε"));
    first->trigger();
    QCOMPARE(w.Text(), (Lines{u"καλημέρα", u"Πότε"}));
    QTRY_COMPARE(Underlined(w.Editor()), QString());
    w.UndoCommand()->trigger();  // one step back to the chosen form
    QCOMPARE(w.Text(), (Lines{u"καλημέρα", u"Ποτέ"}));
  }

  // A long text is restored in parts on every processor; each close word
  // still lands on its own line, in order.
  void closeWordsOfALongTextKeepTheirLines() {
    TRestoreWindow w;
    Lines text(10'000, u"kalimera");
    for (std::size_t i = 500; i < text.size(); i += 1000) text[i] = u"Pote";
    w.Show(text);
    w.RestoreCommand()->trigger();
    QCOMPARE(w.Editor()->CloseWords().Size(), std::size_t{10});
    for (int line = 500; line < 10'000; line += 1000) {
      const int at = w.Editor()->document()->findBlockByNumber(line).position();
      const std::optional<TCloseWord> word = w.Editor()->CloseWords().At(at + 1);
      QVERIFY2(word && word->Position == at, qPrintable(QString::number(line)));
      QCOMPARE(word->Text, QStringLiteral("Ποτέ"));
    }
  }

  void anUnderlineGoesWhenItsWordIsEditedOrTheTextReplaced() {
    TRestoreWindow w;
    w.Show({u"Pote", u"Pote"});
    w.RestoreCommand()->trigger();
    QCOMPARE(Underlined(w.Editor()), QStringLiteral("Ποτέ|Ποτέ"));
    // Typing elsewhere moves the underlines along with their words.
    QTextCursor c(w.Editor()->document());
    c.insertText(QStringLiteral("x "));
    QCOMPARE(Underlined(w.Editor()), QStringLiteral("Ποτέ|Ποτέ"));
    // Typing into the second word takes its underline away, not the first's.
    c.setPosition(w.Editor()->document()->findBlockByNumber(1).position() + 2);
    c.insertText(QStringLiteral("y"));
    QTRY_COMPARE(Underlined(w.Editor()), QStringLiteral("Ποτέ"));
    w.Show({u"other text"});
    QTRY_COMPARE(Underlined(w.Editor()), QString());
  }

  // As a user found it: restoring, File → New and typing, again and again.
  // File → New used to free the underlines' cursors while the document was
  // still clearing, which the next keystroke wrote through.
  void restoreNewAndTypeRepeatedly() {
    TRestoreWindow w;
    w.Show({});
    w.Editor()->setFocus();
    for (int round = 0; round < 10; ++round) {
      QTest::keyClicks(w.Editor(), QStringLiteral("pote tha ertheis alla"));
      QTest::keyClick(w.Editor(), Qt::Key_R, Qt::ControlModifier);
      QVERIFY(!Underlined(w.Editor()).isEmpty());
      QTest::keyClick(w.Editor(), Qt::Key_N, Qt::ControlModifier);
      QCOMPARE(w.Text(), Lines{});
      QTest::keyClicks(w.Editor(), QStringLiteral("abc def"));
      QCOMPARE(w.Text(), Lines{u"abc def"});
    }
  }

  // The underlines must go, and typing go on, however the restored text is
  // replaced: File → New and loading free every block the underlines pointed
  // into. Undo and redo back to the restored text bring its underlines back.
  // Each sequence runs a few times, as a user would repeat it.
  void aRestoredTextReplacedThenEdited_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("underlined");  // after the replacing
    QTest::addColumn<Lines>("text");          // after that and typing "abc def"
    QTest::newRow("File → New") << "new" << QString() << Lines{u"abc def"};
    QTest::newRow("loading a file, then undo") << "load" << QString() << Lines{u"abc defloaded"};
    QTest::newRow("undo, then redo")
        << "undo" << QStringLiteral("αλλά") << Lines{u"abc defπότε θα έρθεις αλλά"};
    QTest::newRow("a conversion, then undo")
        << "convert" << QStringLiteral("αλλά") << Lines{u"abc defπότε θα έρθεις αλλά"};
  }

  void aRestoredTextReplacedThenEdited() {
    QFETCH(QString, how);
    QFETCH(QString, underlined);
    QFETCH(Lines, text);
    TRestoreWindow w;
    w.Dir.Write(QStringLiteral("a.txt"), "loaded\r\n");
    for (int round = 0; round < 3; ++round) {
      w.Show({});
      QTest::keyClicks(w.Editor(), QStringLiteral("pote tha ertheis alla"));
      QTest::keyClick(w.Editor(), Qt::Key_R, Qt::ControlModifier);
      QCOMPARE(w.Text(), Lines{u"πότε θα έρθεις αλλά"});
      QVERIFY(!Underlined(w.Editor()).isEmpty());
      if (how == "new") {
        QTest::keyClick(w.Editor(), Qt::Key_N, Qt::ControlModifier);
      } else if (how == "load") {
        w.NameBox()->setText(QStringLiteral("a.txt"));
        w.Window->FileListBox1DblClick();
        QTest::keyClick(w.Editor(), Qt::Key_Z, Qt::ControlModifier);
      } else if (how == "undo") {
        QTest::keyClick(w.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(w.Editor(), Qt::Key_Y, Qt::ControlModifier);
      } else if (how == "convert") {
        w.GreeklishButton()->click();
        QTest::keyClick(w.Editor(), Qt::Key_Z, Qt::ControlModifier);
      }
      QTRY_COMPARE(Underlined(w.Editor()), underlined);
      QCOMPARE(w.Editor()->CloseWords().Size(), std::size_t{underlined.isEmpty() ? 0u : 1u});
      w.Editor()->setFocus();
      w.Editor()->moveCursor(QTextCursor::Start);
      QTest::keyClicks(w.Editor(), QStringLiteral("abc def"));
      QCOMPARE(w.Text(), text);
    }
  }

  void cancelLeavesTheTextAsItWas() {
    TRestoreWindow w;
    w.Show({u"kalimera"});
    w.RestoreCommand()->trigger();  // the model is loaded now
    const Lines text{u"thelo na pame sto spiti"};
    w.Show(text);
    TBusy& busy = w.Window->Busy();
    busy.SetWorkerGate([&busy] {
      QMetaObject::invokeMethod(&busy, &TBusy::Cancel, Qt::BlockingQueuedConnection);
    });
    w.RestoreCommand()->trigger();
    busy.SetWorkerGate({});
    QCOMPARE(w.Text(), text);
    QCOMPARE(w.Window->statusBar()->currentMessage(), QStringLiteral("Restoring cancelled"));
    QVERIFY(!w.UndoCommand()->isEnabled());
  }

  // The message names the file and the reason; nothing changes, and the next
  // try loads again.
  void aModelThatCannotBeLoadedIsNamed() {
    TRestoreWindow w;
    const QString missing = w.Dir.PathOf(QStringLiteral("none/restore.model"));
    w.Window->SetRestorerLoader([missing] { return LoadRestorer(missing.toStdString()); });
    w.Show({u"kalimera"});
    w.RestoreCommand()->trigger();
    QCOMPARE(w.Text(), Lines{u"kalimera"});
    QCOMPARE(w.Recorder->Records.size(), 1);
    QVERIFY2(w.Recorder->Records[0].startsWith(
                 Msg(QStringLiteral("Cannot load the restore model %1: ").arg(missing))),
             qPrintable(w.Recorder->Records[0]));
    QVERIFY2(w.Recorder->Records[0].contains(QStringLiteral("No such file")),
             qPrintable(w.Recorder->Records[0]));

    w.Dir.Write(QStringLiteral("bad.model"), "not a model");
    const QString bad = w.Dir.PathOf(QStringLiteral("bad.model"));
    w.Window->SetRestorerLoader([bad] { return LoadRestorer(bad.toStdString()); });
    w.RestoreCommand()->trigger();
    QCOMPARE(w.Recorder->Records.size(), 2);
    QVERIFY(w.Recorder->Records[1].startsWith(
        Msg(QStringLiteral("Cannot load the restore model %1: ").arg(bad))));
    QCOMPARE(w.Text(), Lines{u"kalimera"});
  }
};

QTEST_MAIN(RestoreWindowTest)
#include "restore_window_test.moc"
