// Edit → Undo and Redo: they act on the editor whichever control has the
// focus, are offered only when there is a step to take, and a loaded file
// starts a new history.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ui/memo.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;
using Lines = std::vector<std::u16string>;

Q_DECLARE_METATYPE(Lines)

namespace {

const Lines kLoaded{u"Καλή μέρα", u"θάλασσα"};
const Lines kConverted{u"Kalh mera", u"ualassa"};

}  // namespace

class UndoRedoTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  void keysFromAnyControl_data() {
    QTest::addColumn<QString>("focus");  // where the keys are pressed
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
    TWorkDir dir;
    dir.Write("a.txt", QStringLiteral("Καλή μέρα\r\nθάλασσα\r\n").toUtf8());
    TWindow w;
    QVERIFY(w.ShowActive());
    QVERIFY(w.window->LoadFile("a.txt"));
    auto* undo = w.operator()<QAction>("Undo1");
    auto* redo = w.operator()<QAction>("Redo1");
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    auto* button = w.operator()<QPushButton>("btnGreeklish");
    button->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(Memo(w)->Lines().Lines, kConverted);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    auto* target = w.operator()<QWidget>(focus.toLatin1().constData());
    QString boxText;
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
      box->setText("typed");
      boxText = box->text();
    }
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Memo(w)->Lines().Lines, kLoaded);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    // Nothing left to undo: a second Ctrl+Z changes nothing, here or in a box.
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Memo(w)->Lines().Lines, kLoaded);

    const Qt::KeyboardModifiers redoModifiers =
        redoKey == Qt::Key_Y ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier;
    QTest::keyClick(target, Qt::Key(redoKey), redoModifiers);
    QCOMPARE(Memo(w)->Lines().Lines, kConverted);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    if (auto* box = qobject_cast<QLineEdit*>(target)) QCOMPARE(box->text(), boxText);
  }

  // The menu entries, and a load that starts a new history.
  void menuAndNewHistory() {
    TWorkDir dir;
    dir.Write("a.txt", QStringLiteral("Καλή μέρα\r\nθάλασσα\r\n").toUtf8());
    dir.Write("b.txt", "other\r\n");
    TWindow w;
    QVERIFY(w.ShowActive());
    QVERIFY(w.window->LoadFile("a.txt"));
    auto* undo = w.operator()<QAction>("Undo1");
    auto* redo = w.operator()<QAction>("Redo1");
    QCOMPARE(redo->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));

    w.operator()<QPushButton>("btnGreeklish")->click();
    undo->trigger();
    QCOMPARE(Memo(w)->Lines().Lines, kLoaded);
    redo->trigger();
    QCOMPARE(Memo(w)->Lines().Lines, kConverted);
    undo->trigger();
    QVERIFY(redo->isEnabled());

    QVERIFY(w.window->LoadFile("b.txt"));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QTest::keyClick(w.operator()<QLineEdit>("Edit2"), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Memo(w), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Memo(w)->Lines().Lines, Lines{u"other"});
  }
};

QTEST_MAIN(UndoRedoTest)
#include "undo_redo_test.moc"
