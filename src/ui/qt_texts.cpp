/*
 * Keeps a constant table of source texts that Qt itself shows in its context menus, scroll bars,
 * font dialog and standard buttons, each paired with the translation context it belongs to, and
 * hands it out as a read-only view. The marker macros make lupdate collect these texts into the
 * program's own translation files, though they come from Qt's classes. At run time a macro leaves
 * just the text, without its context, which is why each row spells the context again as its first
 * value. Nothing here translates: the rows are source texts, and a caller has to look them up.
 */
#include "ui/qt_texts.h"

#include <QtGlobal>
#include <iterator>

namespace zelt {
namespace {

// Each context twice: once for lupdate, which reads the macro, and once for
// the program.
constexpr TQtText kQtTexts[] = {
    // The editor's and the help text's menu.
    {"QWidgetTextControl", {QT_TRANSLATE_NOOP("QWidgetTextControl", "&Undo")}},
    {"QWidgetTextControl", {QT_TRANSLATE_NOOP("QWidgetTextControl", "&Redo")}},
    {"QWidgetTextControl", {QT_TRANSLATE_NOOP("QWidgetTextControl", "Cu&t")}},
    {"QWidgetTextControl", {QT_TRANSLATE_NOOP("QWidgetTextControl", "&Copy")}},
    {"QWidgetTextControl", {QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste")}},
    {"QWidgetTextControl", {QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete")}},
    {"QWidgetTextControl", {QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All")}},
    // The edit boxes' menu.
    {"QLineEdit", {QT_TRANSLATE_NOOP("QLineEdit", "&Undo")}},
    {"QLineEdit", {QT_TRANSLATE_NOOP("QLineEdit", "&Redo")}},
    {"QLineEdit", {QT_TRANSLATE_NOOP("QLineEdit", "Cu&t")}},
    {"QLineEdit", {QT_TRANSLATE_NOOP("QLineEdit", "&Copy")}},
    {"QLineEdit", {QT_TRANSLATE_NOOP("QLineEdit", "&Paste")}},
    {"QLineEdit", {QT_TRANSLATE_NOOP("QLineEdit", "Delete")}},
    {"QLineEdit", {QT_TRANSLATE_NOOP("QLineEdit", "Select All")}},
    // The scroll bars' menu.
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Scroll here")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Left edge")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Top")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Right edge")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Bottom")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Page left")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Page up")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Page right")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Page down")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Scroll left")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Scroll up")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Scroll right")}},
    {"QScrollBar", {QT_TRANSLATE_NOOP("QScrollBar", "Scroll down")}},
    // The font dialog.
    {"QFontDialog", {QT_TRANSLATE_NOOP("QFontDialog", "Select Font")}},
    {"QFontDialog", {QT_TRANSLATE_NOOP("QFontDialog", "&Font")}},
    {"QFontDialog", {QT_TRANSLATE_NOOP("QFontDialog", "Font st&yle")}},
    {"QFontDialog", {QT_TRANSLATE_NOOP("QFontDialog", "&Size")}},
    {"QFontDialog", {QT_TRANSLATE_NOOP("QFontDialog", "Effects")}},
    {"QFontDialog", {QT_TRANSLATE_NOOP("QFontDialog", "Stri&keout")}},
    {"QFontDialog", {QT_TRANSLATE_NOOP("QFontDialog", "&Underline")}},
    {"QFontDialog", {QT_TRANSLATE_NOOP("QFontDialog", "Sample")}},
    {"QFontDialog", {QT_TRANSLATE_NOOP("QFontDialog", "Wr&iting System")}},
    // The font dialog's styles and writing systems.
    {"QFontDatabase",
     QT_TRANSLATE_NOOP3("QFontDatabase", "Normal", "The Normal or Regular font weight")},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Italic")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Oblique")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Any")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Latin")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Greek")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Cyrillic")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Armenian")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Hebrew")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Arabic")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Syriac")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Thaana")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Devanagari")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Bengali")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Gurmukhi")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Gujarati")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Oriya")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Tamil")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Telugu")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Kannada")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Malayalam")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Sinhala")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Thai")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Lao")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Tibetan")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Myanmar")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Georgian")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Khmer")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Simplified Chinese")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Traditional Chinese")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Japanese")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Korean")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Vietnamese")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Symbol")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Ogham")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "Runic")}},
    {"QFontDatabase", {QT_TRANSLATE_NOOP("QFontDatabase", "N'Ko")}},
    // The standard buttons of the font dialog and of the messages: the
    // generic desktop's, and GNOME's own.
    {"QPlatformTheme", {QT_TRANSLATE_NOOP("QPlatformTheme", "OK")}},
    {"QPlatformTheme", {QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel")}},
    {"QGnomeTheme", {QT_TRANSLATE_NOOP("QGnomeTheme", "&OK")}},
    {"QGnomeTheme", {QT_TRANSLATE_NOOP("QGnomeTheme", "&Cancel")}},
};

}  // namespace

// Gives a view of the whole table without copying it. The table is constexpr with static storage,
// so the view stays valid for the life of the program and can be taken even while other static
// objects are being initialised. A row is identified by context and text together, not by text
// alone: "&Undo" stands under both QWidgetTextControl and QLineEdit, and each needs its own
// translation. Qt finds a translation by the exact source text, so the ampersands matter as well:
// "OK" under QPlatformTheme and "&OK" under QGnomeTheme are two different entries.
std::span<const TQtText> QtTexts() {
  // The array converts to a span that takes its length from the array type, so a new row is
  // included with no count to update. In a new row the two context strings must agree: lupdate
  // files the text under the one in the macro, while the program sees the other. A text with a
  // disambiguating remark uses QT_TRANSLATE_NOOP3, as "Normal" does; that macro expands to its own
  // braces holding text and remark, so the row adds none around it.
  return kQtTexts;
}

}  // namespace zelt
