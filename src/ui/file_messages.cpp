#include "ui/file_messages.h"

namespace zelt {

QString LoadMessage(TLoadStatus status, const QString& name) {
  switch (status) {
    case TLoadStatus::Ok:
      return {};
    case TLoadStatus::NotExist:
      return QStringLiteral("File ") + name + QStringLiteral(" does not Exist!");
    case TLoadStatus::CannotOpen:
      return QStringLiteral("Cannot open ") + name;
    case TLoadStatus::CannotClose:
      return QStringLiteral("Cannot Close File ") + name;
  }
  return {};
}

QString SaveMessage(TSaveStatus status, const QString& name) {
  switch (status) {
    case TSaveStatus::Ok:
      return name + QStringLiteral(" succesfully created!");
    case TSaveStatus::CannotCreate:
      return QStringLiteral("Cannot create ") + name;
    case TSaveStatus::CannotWrite:
      return QStringLiteral("Cannot write to file.");
    case TSaveStatus::CannotClose:
      return QStringLiteral("Cannot close file.");
    case TSaveStatus::Unencodable:
      return QStringLiteral(
          "The text holds characters that Windows-1253 cannot store. Save it as UTF-8?");
  }
  return {};
}

QString MalformedUtf8Note(const TMalformedUtf8& malformed) {
  return QStringLiteral(
             "%1 malformed UTF-8 sequence(s) kept as they are (each byte shown as a braille "
             "pattern \u2880-\u28FF); the first at line %2, byte offset %3")
      .arg(malformed.Count)
      .arg(malformed.Line + 1)
      .arg(malformed.Offset);
}

}  // namespace zelt
