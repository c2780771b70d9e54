#pragma once
// The window in the user's language: Greek under a Greek locale, English
// (the texts as written, with their plural forms) under any other.

#include <QLocale>

namespace zelt {

/// Installs into the application the window's texts for `locale`, in place
/// of what an earlier call installed. A language with a translation (built
/// into the program) gets it, and Qt's own for its standard dialogs when the
/// system has one; any other gets the English texts, whose counts need
/// their plural forms ("1 line", "2 lines") from a translation too. True
/// when the texts are translated; false when they stay English.
bool InstallTranslation(const QLocale& locale);

}  // namespace zelt
