// Edit → Undo and Redo: they act on the editor whichever control has the
// focus, are offered only when there is a step to take, and a loaded file
// starts a new history.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;
using Lines = std::vector<std::u16string>;

namespace {

const QByteArray kGreek = QStringLiteral("Καλή μέρα\r\nθάλασσα\r\n").toUtf8();
const Lines kLoaded{u"Καλή μέρα", u"θάλασσα"};
const Lines kConverted{u"Kalh mera", u"ualassa"};

}  // namespace

class UndoRedoTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  void keysFromAnyControl_data() {
    QTest::addColumn<QString>("focus");  // the object name of where the keys are pressed
    QTest::addColumn<int>("redoKey");    // with Ctrl: Y, or Z with Shift
    QTest::newRow("the button just clicked") << "btnGreeklish" << int(Qt::Key_Y);
    QTest::newRow("New Name") << "Edit2" << int(Qt::Key_Z);
    QTest::newRow("Find") << "Edit4" << int(Qt::Key_Y);
    QTest::newRow("the name box") << "Edit1" << int(Qt::Key_Z);
    QTest::newRow("the file list") << "FileListBox1" << int(Qt::Key_Y);
    QTest::newRow("the scheme list") << "ListBox1" << int(Qt::Key_Z);
    QTest::newRow("the editor") << "Memo1" << int(Qt::Key_Y);
  }

  void keysFromAnyControl() {
    QFETCH(QString, focus);
    QFETCH(int, redoKey);
    TWindowFixture w;
    w.Dir.Write("a.txt", kGreek);
    QVERIFY(w.Start());
    QVERIFY(w.Window->LoadFile("a.txt"));
    QAction* undo = w.UndoCommand();
    QAction* redo = w.RedoCommand();
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    w.GreeklishButton()->setFocus();
    QTest::mouseClick(w.GreeklishButton(), Qt::LeftButton);
    QCOMPARE(w.Editor()->Lines().Lines, kConverted);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    auto* target = w.ByName<QWidget>(focus);
    QString boxText;
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
      box->setText("typed");
      boxText = box->text();
    }
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Editor()->Lines().Lines, kLoaded);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    // Nothing left to undo: a second Ctrl+Z changes nothing, here or in a box.
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Editor()->Lines().Lines, kLoaded);

    const Qt::KeyboardModifiers redoModifiers =
        redoKey == Qt::Key_Y ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier;
    QTest::keyClick(target, Qt::Key(redoKey), redoModifiers);
    QCOMPARE(w.Editor()->Lines().Lines, kConverted);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    if (auto* box = qobject_cast<QLineEdit*>(target)) QCOMPARE(box->text(), boxText);
  }

  // The menu entries, and a load that starts a new history.
  void menuAndNewHistory() {
    TWindowFixture w;
    w.Dir.Write("a.txt", kGreek);
    w.Dir.Write("b.txt", "other\r\n");
    QVERIFY(w.Start());
    QVERIFY(w.Window->LoadFile("a.txt"));
    QAction* undo = w.UndoCommand();
    QAction* redo = w.RedoCommand();
    QCOMPARE(redo->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));

    w.GreeklishButton()->click();
    undo->trigger();
    QCOMPARE(w.Editor()->Lines().Lines, kLoaded);
    redo->trigger();
    QCOMPARE(w.Editor()->Lines().Lines, kConverted);
    undo->trigger();
    QVERIFY(redo->isEnabled());

    QVERIFY(w.Window->LoadFile("b.txt"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QTest::keyClick(w.NewName(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.Editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Editor()->Lines().Lines, Lines{u"other"});
  }
};

QTEST_MAIN(UndoRedoTest)
#include "undo_redo_test.moc"
