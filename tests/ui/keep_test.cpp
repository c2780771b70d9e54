// What the window keeps: a changed text it drops (New, loading another file,
// closing) goes to the recovery store first and comes back from File →
// Recover Text…; the settings come back at the next start; deleted sources go
// to the trash; the file list follows the disk; Open… and Save As….
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QSignalSpy>
#include <QStatusBar>

#include "files/recovery_store.h"
#include "window_fixture.h"

namespace zelt::test {
namespace {

std::vector<TRecoveredEntry> Kept(const TWindowFixture& w) {
  w.Window->WaitForKeptTexts();
  return ListKeptTexts(std::filesystem::path(w.Homes.Path("XDG_STATE_HOME").toStdString()) /
                       "zelt" / "recovery");
}

QString EditorText(const TWindowFixture& w) {
  return w.Editor()->toPlainText();
}

QAction* Command(const TWindowFixture& w, const char* name) {
  return w.Window->findChild<QAction*>(QLatin1String(name));
}

}  // namespace

class KeepTest : public QObject {
  Q_OBJECT

 private slots:
  void droppedTextIsKept_data() {
    QTest::addColumn<QString>("drop");
    QTest::newRow("File → New") << "new";
    QTest::newRow("loading another file") << "load";
    QTest::newRow("closing the window") << "close";
  }

  // Typed text dropped by New, a load or closing is kept, with the file it
  // came from; a text as loaded or saved is not.
  void droppedTextIsKept() {
    QFETCH(QString, drop);
    TWindowFixture w;
    w.Dir.Write("a.txt", "first\r\n");
    w.Dir.Write("b.txt", "second\r\n");
    QVERIFY(w.Start());
    const auto dropIt = [&] {
      if (drop == "new") {
        w.Window->New1Click();
      } else if (drop == "load") {
        w.NameBox()->setText("b.txt");
        w.Window->FileListBox1DblClick();
      } else {
        w.Window->close();
      }
    };
    w.NameBox()->setText("a.txt");
    w.Window->FileListBox1DblClick();
    dropIt();
    QCOMPARE(Kept(w).size(), 0u);  // as loaded: nothing to keep

    if (drop == "close") QVERIFY(w.ShowActive());
    w.NameBox()->setText("a.txt");
    w.Window->FileListBox1DblClick();
    w.Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.Editor(), "typed");
    dropIt();
    const std::vector<TRecoveredEntry> kept = Kept(w);
    QCOMPARE(kept.size(), 1u);
    QCOMPARE(kept[0].FirstLine, std::string("first"));
    QVERIFY(QString::fromStdString(kept[0].FormerName).endsWith("a.txt"));
    const std::optional<TDocument> doc = LoadKeptText(kept[0].File);
    QVERIFY(doc.has_value());
    QCOMPARE(doc->Lines, (std::vector<std::u16string>{u"first", u"typed"}));

    // Saved, it is no longer at risk.
    if (drop == "close") QVERIFY(w.ShowActive());
    QTest::keyClicks(w.Editor(), "!");
    w.NewName()->setText("c.txt");
    w.SaveButton()->click();
    dropIt();
    QCOMPARE(Kept(w).size(), 1u);
  }

  // File → Recover Text… lists the kept texts newest first and loads the one
  // chosen; the text it replaces is kept in turn.
  void recoverTextLoadsTheChosenOne() {
    TWindowFixture w;
    QVERIFY(w.Start());
    for (const char* text : {"oldest", "middle", "newest"}) {
      QTest::keyClicks(w.Editor(), text);
      w.Window->New1Click();
    }
    QStringList listed;
    w.Window->SetDialogRunner([&](QDialog& dialog) {
      auto* list = dialog.findChild<QListWidget*>(QStringLiteral("RecoverList"));
      for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
      list->setCurrentRow(1);
      return int(QDialog::Accepted);
    });
    QTest::keyClicks(w.Editor(), "current");
    w.Window->WaitForKeptTexts();
    Command(w, "RecoverText1")->trigger();
    QCOMPARE(listed.size(), 3);
    QVERIFY(listed[0].endsWith("newest") && listed[1].endsWith("middle") &&
            listed[2].endsWith("oldest"));
    QCOMPARE(EditorText(w), QStringLiteral("middle"));
    QCOMPARE(Kept(w).front().FirstLine, std::string("current"));

    // Cancelled, nothing changes.
    w.Window->SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    Command(w, "RecoverText1")->trigger();
    QCOMPARE(EditorText(w), QStringLiteral("middle"));
  }

  // A store that cannot be written says so in the status bar; New still clears.
  void aStoreThatFailsNeitherBlocksNorFails() {
    TWindowFixture w;
    w.Dir.Write("state", "a file where the folder should be");
    qputenv("XDG_STATE_HOME", w.Dir.PathOf("state").toLocal8Bit());
    QVERIFY(w.Start());
    QTest::keyClicks(w.Editor(), "typed");
    w.Window->New1Click();
    QCOMPARE(EditorText(w), QString());
    w.Window->WaitForKeptTexts();
    QTRY_COMPARE(w.Window->statusBar()->currentMessage(),
                 QStringLiteral("The text could not be kept for recovery: Not a directory"));
    QVERIFY(w.Recorder->Records.isEmpty());
  }

  // Font, "Use Conv Scheme :", the scheme (by title), "Preserve HTML codes"
  // and the folder come back at the next start; the first start is as designed.
  void settingsComeBack() {
    TWindowFixture w;
    w.Dir.MakeDir("sub");
    QVERIFY(w.Start());
    const QFont designed = w.Editor()->font();
    QVERIFY(!w.UseScheme()->isChecked() && !w.PreserveHtml()->isChecked());
    QCOMPARE(w.Schemes()->currentRow(), -1);

    QFont font = designed;
    font.setPointSize(designed.pointSize() + 5);
    w.Window->SetFontChooser([&](const QFont&) { return std::optional<QFont>(font); });
    w.Window->Font1Click();
    w.UseScheme()->setChecked(true);
    w.PreserveHtml()->setChecked(true);
    w.Schemes()->setCurrentRow(1);
    const QString sub = w.Dir.PathOf("sub");
    w.Folders()->SetDirectory(sub);
    w.Window->close();

    // Started again from where it was started before.
    QVERIFY(QDir::setCurrent(w.Dir.Path()));
    w.Window = std::make_unique<TfrmMain>(QStringList{}, std::make_unique<TRecorder>());
    QCOMPARE(w.Window->findChild<QWidget*>("Memo1")->font().pointSize(), font.pointSize());
    QVERIFY(w.Window->findChild<QCheckBox*>("CheckBox1")->isChecked());
    QVERIFY(w.Window->findChild<QCheckBox*>("HTMLCheckBox")->isChecked());
    QCOMPARE(w.Window->findChild<QListWidget*>("ListBox1")->currentItem()->text(),
             QStringLiteral("Visual"));
    QCOMPARE(w.Window->findChild<TDirectoryListBox*>("DirectoryListBox1")->Directory(), sub);

    // Started with a command line, the folder stays the one it was started in.
    QVERIFY(QDir::setCurrent(w.Dir.Path()));
    w.Window =
        std::make_unique<TfrmMain>(QStringList{"x", "y", "3"}, std::make_unique<TRecorder>());
    QCOMPARE(w.Window->findChild<TDirectoryListBox*>("DirectoryListBox1")->Directory(),
             w.Dir.Path());
  }

  // Sources deleted after concatenating go to the trash where there is one;
  // where none can be made, they are deleted, and nothing strays elsewhere.
  void deletedSourcesGoToTheTrash_data() {
    QTest::addColumn<bool>("trashable");
    QTest::newRow("a trash") << true;
    QTest::newRow("no trash") << false;
  }
  void deletedSourcesGoToTheTrash() {
    QFETCH(bool, trashable);
    TWindowFixture w;
    w.Dir.MakeDir("texts");
    w.Dir.Write("texts/a.txt", "1\r\n");
    w.Dir.Write("texts/b.txt", "2\r\n");
    w.Dir.Write("data", "a file where the folder should be");
    if (!trashable) qputenv("XDG_DATA_HOME", w.Dir.PathOf("data").toLocal8Bit());
    QVERIFY(w.Start({.Schemes = false}));
    w.Folders()->SetDirectory(w.Dir.PathOf("texts"));
    w.Files()->selectAll();
    w.NewName()->setText("ab.txt");
    w.Recorder->Answers = {true};
    w.ConcatButton()->click();
    QCOMPARE(QDir(w.Dir.PathOf("texts")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"ab.txt"});
    QCOMPARE(QDir(w.Dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"data", "texts"}));
    const QDir trash(w.Homes.Path("XDG_DATA_HOME") + "/Trash/files");
    QCOMPARE(trash.entryList(QDir::Files),
             trashable ? (QStringList{"a.txt", "b.txt"}) : QStringList{});
    if (trashable) QCOMPARE(QFile(trash.filePath("a.txt")).size(), 3);
  }

  // Files made, renamed or removed by others show in the list, the selection kept.
  void theFileListFollowsTheDisk() {
    TWindowFixture w;
    w.Dir.Write("a.txt", "a");
    w.Dir.Write("b.txt", "b");
    QVERIFY(w.Start({.Schemes = false}));
    w.Files()->item(1)->setSelected(true);
    w.Dir.Write("c.txt", "c");
    QTRY_COMPARE(Items(w.Files()), (QStringList{"a.txt", "b.txt", "c.txt"}));
    QVERIFY(w.Files()->item(1)->isSelected());
    QVERIFY(QFile::remove(w.Dir.PathOf("a.txt")));
    QTRY_COMPARE(Items(w.Files()), (QStringList{"b.txt", "c.txt"}));
    QVERIFY(w.Files()->item(0)->isSelected());
    QVERIFY(!w.Files()->item(1)->isSelected());
  }

  // Open… loads as a file dropped on the editor; Save As… saves under the
  // name chosen; a cancelled dialog does nothing.
  void openAndSaveAsThroughTheDesktopsDialogs() {
    TWindowFixture w;
    w.Dir.MakeDir("other");
    w.Dir.Write("other/in.txt", "καλή\n");
    QVERIFY(w.Start({.Schemes = false}));
    QString answer = w.Dir.PathOf("other/in.txt");
    QList<bool> asked;
    w.Window->SetFileChooser([&](bool save, const QString&) {
      asked << save;
      return answer;
    });
    Command(w, "Open1")->trigger();
    QCOMPARE(EditorText(w), QStringLiteral("καλή\n"));
    QCOMPARE(w.Folders()->Directory(), w.Dir.PathOf("other"));
    QCOMPARE(w.NewName()->text(), QStringLiteral("in.txt"));

    answer = w.Dir.PathOf("copy.txt");
    Command(w, "SaveAs1")->trigger();
    QCOMPARE(w.Dir.Read("copy.txt"), std::optional<QByteArray>("καλή\n"));
    answer.clear();
    Command(w, "Open1")->trigger();
    QCOMPARE(EditorText(w), QStringLiteral("καλή\n"));
    QCOMPARE(asked, (QList<bool>{false, true, false}));
  }
};

}  // namespace zelt::test

QTEST_MAIN(zelt::test::KeepTest)
#include "keep_test.moc"
