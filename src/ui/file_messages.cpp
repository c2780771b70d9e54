/*
 * Turns load and save outcomes, and the record of malformed UTF-8, into translated text that the
 * functions return to the caller without showing or storing it.
 */
#include "ui/file_messages.h"

#include <QCoreApplication>

#include "ui/plural.h"

namespace zelt {

// The name is filled in after translation, so a translated text has to keep its %1.
QString LoadMessage(TLoadStatus status, const QString& name) {
  switch (status) {
    case TLoadStatus::Ok:
      return {};
    case TLoadStatus::NotExist:
      return QCoreApplication::translate("zelt::TFileMessages", "File %1 does not Exist!")
          .arg(name);
    case TLoadStatus::CannotOpen:
      return QCoreApplication::translate("zelt::TFileMessages", "Cannot open %1").arg(name);
    case TLoadStatus::CannotClose:
      return QCoreApplication::translate("zelt::TFileMessages", "Cannot Close File %1").arg(name);
  }
  // Reached when no case matches; the caller then gets the same empty text as for Ok.
  return {};
}

QString SaveMessage(TSaveStatus status, const QString& name) {
  switch (status) {
    case TSaveStatus::Ok:
      return QCoreApplication::translate("zelt::TFileMessages", "%1 succesfully created!")
          .arg(name);
    case TSaveStatus::CannotCreate:
      return QCoreApplication::translate("zelt::TFileMessages", "Cannot create %1").arg(name);
    case TSaveStatus::CannotWrite:
      return QCoreApplication::translate("zelt::TFileMessages", "Cannot write to file.");
    case TSaveStatus::CannotClose:
      return QCoreApplication::translate("zelt::TFileMessages", "Cannot close file.");
    case TSaveStatus::Unencodable:
      return QCoreApplication::translate(
          "zelt::TFileMessages",
          "The text holds characters that Windows-1253 cannot store. Save it as UTF-8?");
  }
  return {};
}

QString MalformedUtf8Note(const TMalformedUtf8& malformed) {
  return QCoreApplication::translate(
             "zelt::TFileMessages",
             "%Ln malformed UTF-8 sequence(s) kept as they are (each byte shown as a braille "
             "pattern \u2880-\u28FF); the first at line %1, byte offset %2",
             nullptr, PluralCount(malformed.Count))
      .arg(malformed.Line + 1)
      .arg(malformed.Offset);
}

}  // namespace zelt
