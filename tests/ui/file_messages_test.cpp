// The window's words for loading and saving outcomes.
#include <QTest>

#include "ui/file_messages.h"

namespace zelt {

// Pins the wording of LoadMessage and SaveMessage, status by status, for the one name x.txt. The
// functions are called directly and need no window, so the test runs under the main without a GUI.
class FileMessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void AreWordedExactly() {
    const QString n = QStringLiteral("x.txt");
    // A load that succeeds has nothing to say, while a successful save is announced.
    QCOMPARE(LoadMessage(TLoadStatus::Ok, n), QString());
    QCOMPARE(LoadMessage(TLoadStatus::NotExist, n), QStringLiteral("File x.txt does not Exist!"));
    QCOMPARE(LoadMessage(TLoadStatus::CannotOpen, n), QStringLiteral("Cannot open x.txt"));
    QCOMPARE(LoadMessage(TLoadStatus::CannotClose, n), QStringLiteral("Cannot Close File x.txt"));
    QCOMPARE(SaveMessage(TSaveStatus::Ok, n), QStringLiteral("x.txt succesfully created!"));
    QCOMPARE(SaveMessage(TSaveStatus::CannotCreate, n), QStringLiteral("Cannot create x.txt"));
    // Failures to write or close while saving leave the file's name out.
    QCOMPARE(SaveMessage(TSaveStatus::CannotWrite, n), QStringLiteral("Cannot write to file."));
    QCOMPARE(SaveMessage(TSaveStatus::CannotClose, n), QStringLiteral("Cannot close file."));
    QCOMPARE(SaveMessage(TSaveStatus::Unencodable, n),
             QStringLiteral(
                 "The text holds characters that Windows-1253 cannot store. Save it as UTF-8?"));
  }
};

}  // namespace zelt

QTEST_GUILESS_MAIN(zelt::FileMessagesTest)
#include "file_messages_test.moc"
