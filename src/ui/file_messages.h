#pragma once
// The window's words for the outcomes of loading and saving.

#include <QString>

#include "files/load_save.h"

namespace zelt {

/// The message for a load outcome; empty for Ok.
QString LoadMessage(TLoadStatus status, const QString& name);

/// The status bar's note after loading a UTF-8 text with malformed
/// sequences: how many, that they are kept and shown as stand-ins, and where
/// the first is.
QString MalformedUtf8Note(const TMalformedUtf8& malformed);

/// The message for a save outcome: the success text for Ok, and for
/// Unencodable the question whether to save as UTF-8 instead.
QString SaveMessage(TSaveStatus status, const QString& name);

}  // namespace zelt
