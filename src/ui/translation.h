#pragma once
// The window in the user's language: Greek under a Greek locale, English
// (the texts as written) under any other.

#include <QLocale>

namespace zelt {

/// Installs into the application the translation of the window's texts for
/// `locale` (built into the program), and Qt's own for its standard dialogs
/// when the system has one. True when the window's texts are translated;
/// false, and nothing installed, for a language without a translation.
bool InstallTranslation(const QLocale& locale);

}  // namespace zelt
