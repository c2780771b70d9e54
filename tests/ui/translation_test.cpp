// The Greek interface: every text of the window has a Greek translation, the
// translation follows the locale, and under a Greek locale the window, its
// messages, the Help and the About window speak Greek; under any other
// locale the texts stay English. Counts take the plural form of either
// language.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include "ui/about_window.h"
#include "ui/file_messages.h"
#include "ui/help_window.h"
#include "ui/qt_texts.h"
#include "ui/translation.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;

namespace {

// The checks work at two levels: on the translation files themselves and on live windows. ReadTs
// turns a file into entries, which are tested one by one for completeness and then compared with a
// fresh extraction from the sources by lupdate. The window tests set a default locale, start a
// window and read the texts it shows. The default locale and the installed translation belong to
// the whole process, so tests that change them affect the ones after them; Qt Test runs the slots
// in the order of their declaration, which is why the fully Greek test comes at the end.
struct TEntry {
  QString Context;
  QString Source;
  QStringList Forms;  // the translation, or its plural forms
  bool Numerus = false;
  QString Type;  // "unfinished", "vanished", "obsolete", or empty when done
};

// The messages of a Qt translation file.
std::vector<TEntry> ReadTs(const QString& path) {
  std::vector<TEntry> entries;
  QFile file(path);
  // qFatal ends the whole program, so an unreadable file cannot pass for one without entries.
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  QXmlStreamReader xml(&file);
  // The context lives outside the loop because its name is given once, ahead of all the messages
  // that belong to it.
  QString context;
  TEntry entry;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("message")) {
      // Starting a new entry clears the forms of the previous message. The numerus mark is taken
      // here because it is an attribute of the message, and the translation branch needs it later.
      entry = {context, {}, {}, xml.attributes().value("numerus") == QLatin1String("yes"), {}};
    } else if (xml.name() == QLatin1String("source")) {
      entry.Source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      entry.Type = xml.attributes().value("type").toString();
      // A count's translation holds one child element for each plural form. readNextStartElement
      // steps through them and returns false at the end of the translation, so two children give
      // two forms. Plain translations have only text, and readElementText would report an error on
      // a child element.
      if (entry.Numerus) {
        while (xml.readNextStartElement()) entry.Forms << xml.readElementText();
      } else {
        entry.Forms << xml.readElementText();
      }
      // The entry is complete only now, as the translation follows the source within a message.
      entries.push_back(entry);
    }
  }
  // A parse error also ends the loop, so without this check a broken file would return a shortened
  // list.
  if (xml.hasError()) qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
  return entries;
}

const QString kTs = QStringLiteral(ZELT_SOURCE_DIR "/translations/zelt_el.ts");
// The English texts' plural forms.
const QString kPluralTs = QStringLiteral(ZELT_SOURCE_DIR "/translations/zelt_en.ts");

// The texts of `menu`'s entries without the shortcuts shown after a tab.
QStringList EntryTexts(const QMenu& menu) {
  QStringList texts;
  // Qt puts a shortcut after a tab, so "Copy\tCtrl+C" gives "Copy". Disabled entries are listed
  // too.
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text().section('\t', 0, 0);
  return texts;
}

// The entries of the menu that a right click on `widget` opens, read while it
// is open and then closed.
QStringList ContextMenuTexts(QWidget* widget) {
  QStringList texts;
  // The timer must be set before the event is sent: the menu runs its own event loop, and the call
  // does not return until the menu closes. The timer fires inside that loop, reads the entries and
  // closes the menu. If no menu is open by then, the list stays empty.
  QTimer::singleShot(0, [&texts] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      texts = EntryTexts(*menu);
      menu->close();
    }
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                          widget->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(widget, &click);
  return texts;
}

// A set, because a translation may reorder or repeat the placeholders: "%2 of %1" matches "%1:
// %2". The pattern wants a digit after the percent sign, so "%Ln" is not found here and needs its
// own check.
QSet<QString> Placeholders(const QString& text) {
  QSet<QString> found;
  QRegularExpressionMatchIterator it = QRegularExpression("%\\d").globalMatch(text);
  while (it.hasNext()) found.insert(it.next().captured());
  return found;
}

}  // namespace

class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  void everyTextTranslated_data() {
    QTest::addColumn<QString>("ts");
    QTest::addColumn<int>("least");  // entries at least
    // The minimum keeps the test from passing on an empty or badly shortened file, where the loop
    // over the entries would check next to nothing.
    QTest::newRow("Greek") << kTs << 100;
    QTest::newRow("English plural forms") << kPluralTs << 5;
  }

  // Every entry translated, keeping its placeholders and its shortcut mark;
  // a count's every plural form (two in either language) shows the count.
  void everyTextTranslated() {
    QFETCH(QString, ts);
    QFETCH(int, least);
    const std::vector<TEntry> entries = ReadTs(ts);
    QVERIFY(entries.size() >= static_cast<std::size_t>(least));
    for (const TEntry& e : entries) {
      // Names the entry in a failure message. It is a local variable because constData() points
      // into it.
      const QByteArray where = (e.Context + ": " + e.Source).toUtf8();
      // A type is set only on entries that are unfinished or no longer in use, so any type at all
      // fails.
      QVERIFY2(e.Type.isEmpty(), where.constData());
      QCOMPARE(e.Forms.size(), e.Numerus ? 2 : 1);
      for (const QString& form : e.Forms) {
        QVERIFY2(!form.isEmpty(), where.constData());
        QVERIFY2(Placeholders(form) == Placeholders(e.Source), where.constData());
        QVERIFY2(form.count('&') == e.Source.count('&'), where.constData());
        QVERIFY2(form.contains("%Ln") == e.Source.contains("%Ln"), where.constData());
      }
      // Qt puts the number in place of "%Ln", written as the locale writes it; a counted text
      // without it would never show its count.
      QVERIFY2(!e.Numerus || e.Source.contains("%Ln"), where.constData());
    }
  }

  void translationFileMatchesTheSources_data() {
    QTest::addColumn<QString>("ts");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("Greek: every text") << kTs << QStringList();
    // This option makes lupdate keep only the texts with plural forms, which is all the English
    // file has to hold.
    QTest::newRow("English: the texts with plural forms")
        << kPluralTs << QStringList{"-pluralonly"};
  }

  // The file holds exactly the texts of the sources: a text added to the
  // window without a translation, or one left over, fails here.
  void translationFileMatchesTheSources() {
    QFETCH(QString, ts);
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    // Writing to a new file matters, since lupdate merges into an existing one and old entries
    // could then hide a difference.
    const QString fresh = dir.filePath("fresh.ts");
    QProcess lupdate;
    lupdate.start(QStringLiteral(ZELT_LUPDATE),
                  options + QStringList{"-no-obsolete", "-locations", "none", "-silent", "-I",
                                        ZELT_SOURCE_DIR "/src", "-I", ZELT_GENERATED_DIR,
                                        ZELT_SOURCE_DIR "/src/ui", "-ts", fresh});
    // Waits up to one minute. The result is also false when the tool could not be started.
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    // The context is part of the key, so the same words used in two classes count as two texts.
    // Translations are not compared here.
    QSet<QString> inSources, inFile;
    for (const TEntry& e : ReadTs(fresh)) inSources.insert(e.Context + "|" + e.Source);
    for (const TEntry& e : ReadTs(ts)) inFile.insert(e.Context + "|" + e.Source);
    // The first difference holds texts that still lack an entry, the second holds entries whose
    // text is gone. Comparing only the sizes would miss one of each.
    QCOMPARE(QSet<QString>(inSources - inFile), QSet<QString>());
    QCOMPARE(QSet<QString>(inFile - inSources), QSet<QString>());
  }

  void pluralForms_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("status");  // how the status bar's text starts
    const QLocale english = QLocale::c(), greek(QLocale::Greek, QLocale::Greece);
    const struct {
      const char* command;
      const char* english[2];  // 1 line, 2 lines
      const char* greek[2];
    } cases[] = {
        {"load",
         {"Loaded 1 line in ", "Loaded 2 lines in "},
         {"Φορτώθηκε 1 γραμμή σε ", "Φορτώθηκαν 2 γραμμές σε "}},
        {"convert",
         {"Converted 1 line in ", "Converted 2 lines in "},
         {"Μετατράπηκε 1 γραμμή σε ", "Μετατράπηκαν 2 γραμμές σε "}},
        {"replace",
         {"Replaced in 1 line in ", "Replaced in 2 lines in "},
         {"Έγιναν οι αντικαταστάσεις σε 1 γραμμή σε ",
          "Έγιναν οι αντικαταστάσεις σε 2 γραμμές σε "}},
        {"restore",
         {"Restored 1 line in ", "Restored 2 lines in "},
         {"Διορθώθηκε 1 γραμμή σε ", "Διορθώθηκαν 2 γραμμές σε "}},
    };
    for (const auto& c : cases) {
      // Four commands, two counts and two locales make 16 rows. The count picks the text through n
      // - 1, so 1 line reads index 0 and 2 lines read index 1.
      for (const int n : {1, 2}) {
        QTest::addRow("English, %s %d", c.command, n)
            << english << c.command << n << QString::fromUtf8(c.english[n - 1]);
        QTest::addRow("Greek, %s %d", c.command, n)
            << greek << c.command << n << QString::fromUtf8(c.greek[n - 1]);
      }
    }
  }

  // The window's counts in the status bar, "1 line" and "2 lines".
  void pluralForms() {
    QFETCH(QLocale, locale);
    QFETCH(QString, command);
    QFETCH(int, lines);
    QFETCH(QString, status);
    // The locale has to be set before the window starts, as nothing else in this test selects the
    // language.
    QLocale::setDefault(locale);
    TWindowFixture w;
    // The line end after the last line does not begin another one: the first text counts as 1
    // line, the second as 2.
    w.Dir.Write("text.txt", lines == 1 ? "kalimera\r\n" : "kalimera\r\nse olous\r\n");
    QVERIFY(w.Start({.Schemes = false}));
    // Must come before the restore command is triggered, so that it uses the model named by the
    // build.
    w.Window->SetRestorerLoader([] { return LoadRestorer(ZELT_RESTORE_MODEL); });
    QVERIFY(w.Window->LoadFile("text.txt"));
    // "load" needs no branch, because LoadFile has already put its message in the status bar.
    if (command == "convert") {
      w.GreekButton()->click();
    } else if (command == "replace") {
      // "se olous" holds no "a", yet the row for two lines still expects 2: the message counts the
      // lines gone through, not the lines changed.
      w.FindBox()->setText("a");
      w.ReplaceBox()->setText("b");
      w.ReplaceButton()->click();
    } else if (command == "restore") {
      w.RestoreCommand()->trigger();
    }
    const QString shown = w.Window->statusBar()->currentMessage();
    // The locale is put back before the check, because a failing QVERIFY2 leaves the function at
    // once.
    QLocale::setDefault(QLocale::c());
    // Only the start is compared, as the rest of the message varies from run to run.
    QVERIFY2(shown.startsWith(status), qPrintable(shown));
  }

  // The note on malformed UTF-8 after loading, for one sequence and for two.
  void pluralFormsOfTheMalformedNote_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("note");
    const QLocale english = QLocale::c(), greek(QLocale::Greek, QLocale::Greece);
    QTest::newRow("English, 1")
        << english << 1
        << "1 malformed UTF-8 sequence kept as it is (each byte shown as a braille pattern "
           "\u2880-\u28FF), at line 3, byte offset 40";
    QTest::newRow("English, 2")
        << english << 2
        << "2 malformed UTF-8 sequences kept as they are (each byte shown as a braille pattern "
           "\u2880-\u28FF); the first at line 3, byte offset 40";
    QTest::newRow("Greek, 1") << greek << 1
                              << "1 κακοσχηματισμένη ακολουθία UTF-8 κρατήθηκε όπως είναι (κάθε "
                                 "byte φαίνεται ως σύμβολο μπράιγ \u2880-\u28FF), στη γραμμή 3, "
                                 "θέση byte 40";
    QTest::newRow("Greek, 2") << greek << 2
                              << "2 κακοσχηματισμένες ακολουθίες UTF-8 κρατήθηκαν όπως είναι "
                                 "(κάθε byte φαίνεται ως σύμβολο μπράιγ \u2880-\u28FF)· η πρώτη "
                                 "στη γραμμή 3, θέση byte 40";
  }

  void pluralFormsOfTheMalformedNote() {
    QFETCH(QLocale, locale);
    QFETCH(int, count);
    QFETCH(QString, note);
    // No window is started here, so the translation has to be installed by hand.
    InstallTranslation(locale);
    const QString made =
        MalformedUtf8Note({.Count = static_cast<std::size_t>(count), .Offset = 40, .Line = 2});
    // Installing for the C locale brings the English texts back for the tests that follow.
    InstallTranslation(QLocale::c());
    QCOMPARE(made, note);
  }

  // Without a Greek locale nothing is installed and the texts stay English
  // (the other window tests pin them all).
  void otherLocalesKeepTheTexts() {
    // German stands for a locale that has a language of its own but no translation here; it must
    // fall back to English, not to Greek.
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English), QLocale(QLocale::German)})
      QVERIFY(!InstallTranslation(locale));
    TWindowFixture w;
    QVERIFY(w.Start({.Show = false}));
    QCOMPARE(w.MenuBar()->actions().front()->text(), QStringLiteral("&File"));
    QCOMPARE(w.ByName<QLabel>("Label1")->text(), QStringLiteral("New Name"));
  }

  // Qt's own menus and the font dialog speak Greek too: Debian has no Greek
  // translation of Qt, so the program's carries their texts.
  void qtTextsInGreek() {
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    // translate() returns the source itself when it finds no translation, so an equal text means a
    // missing entry. The comment takes part in the lookup and must match as well.
    for (const TQtText& text : QtTexts()) {
      const QString source = QString::fromUtf8(text.Text.Source);
      QVERIFY2(
          QCoreApplication::translate(text.Context, text.Text.Source, text.Text.Comment) != source,
          qPrintable(QStringLiteral("%1: %2").arg(text.Context, source)));
    }

    // Both the editor's menu and the name box's menu must give this list, in this order.
    const QStringList editing{"&Αναίρεση",   "Επα&νάληψη", "Απο&κοπή",    "Αντι&γραφή",
                              "&Επικόλληση", "Διαγραφή",   "Επιλογή όλων"};
    w.Editor()->setPlainText("kalimera");
    w.Editor()->selectAll();
    // The caller owns the menu, so the unique_ptr deletes it. It is never opened, only read.
    std::unique_ptr<QMenu> editorMenu(w.Editor()->CreateContextMenu(QPoint(2, 2)));
    QCOMPARE(EntryTexts(*editorMenu), editing);
    w.NewName()->setText("a.txt");
    w.NewName()->selectAll();
    std::unique_ptr<QMenu> boxMenu(w.NewName()->createStandardContextMenu());
    QCOMPARE(EntryTexts(*boxMenu), editing);
    // The scroll bar builds its menu while handling the right click, so the entries can be read
    // only while that menu is open.
    QCOMPARE(ContextMenuTexts(w.Editor()->verticalScrollBar()),
             (QStringList{"Κύλιση εδώ", "Αρχή", "Τέλος", "Μία σελίδα πάνω", "Μία σελίδα κάτω",
                          "Κύλιση πάνω", "Κύλιση κάτω"}));

    // The dialog is never shown, since its child widgets already exist once it is built.
    QFontDialog fonts(w.Window.get());
    QCOMPARE(fonts.windowTitle(), QStringLiteral("Επιλογή γραμματοσειράς"));
    QStringList captions;
    for (const QLabel* label : fonts.findChildren<QLabel*>())
      if (!label->text().isEmpty()) captions << label->text();
    for (const QGroupBox* group : fonts.findChildren<QGroupBox*>()) captions << group->title();
    for (const QAbstractButton* button : fonts.findChildren<QAbstractButton*>())
      captions << button->text();
    // Both lists are sorted, because the order in which the children are found does not matter
    // here. A missing, extra or untranslated caption still fails.
    captions.sort();
    QStringList expected{
        "&Γραμματοσειρά", "&Στυλ γραμματοσειράς", "&Μέγεθος", "Σύστημα γρα&φής", "Εφέ",
        "&Διαγράμμιση",   "&Υπογράμμιση",         "Δείγμα",   "Εντάξει",         "Ακύρωση"};
    expected.sort();
    QCOMPARE(captions, expected);
    QLocale::setDefault(QLocale::c());
  }

  // Last: the Greek translation stays installed.
  void greekWindow() {
    // As LANG=el_GR.UTF-8 makes the system's locale.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    // QLocale() is the default locale set just above, so this also tests the path where the
    // language comes from the default.
    QVERIFY(InstallTranslation(QLocale()));
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
    // The message comes from the window's start, so the translation must already be in use by
    // then.
    QCOMPARE(w.Recorder->Records,
             QStringList{Msg("Δεν είναι δυνατό το άνοιγμα του αρχείου ZELT.INI. Συνέχεια μόνο με "
                             "τους προεπιλεγμένους πίνακες.")});
    QStringList menus;
    for (const QAction* menu : w.MenuBar()->actions()) menus << menu->text();
    QCOMPARE(menus, (QStringList{"&Αρχείο", "&Επεξεργασία", "&Μετατροπή", "&Βοήθεια"}));
    QCOMPARE(w.UndoCommand()->text(), QStringLiteral("&Αναίρεση"));
    QCOMPARE(w.RestoreCommand()->text(), QStringLiteral("&Διόρθωση σε σωστά ελληνικά"));
    QCOMPARE(w.ByName<QLabel>("Label1")->text(), QStringLiteral("Νέο Όνομα"));
    QCOMPARE(w.GreeklishButton()->toolTip(), QStringLiteral("Μετατροπή σε Greeklish"));
    QCOMPARE(w.PreserveHtml()->text(), QStringLiteral("Διατήρηση HTML"));
    QCOMPARE(w.FileTypes()->itemText(0), QStringLiteral("Όλα τα αρχεία (*.*)"));
    // Only the visible text is translated. The pattern kept as the item's data must stay "*.txt"
    // in every language.
    QCOMPARE(w.FileTypes()->itemData(1).toString(), QStringLiteral("*.txt"));
    QCOMPARE(LoadMessage(TLoadStatus::NotExist, "a.txt"),
             QStringLiteral("Το αρχείο a.txt δεν υπάρχει!"));
    QCOMPARE(MakeMessageBox(TMessageKind::Warning, "?", nullptr)->windowTitle(),
             QStringLiteral("Προειδοποίηση"));

    // The Greek captions fit the places the English ones were laid out in.
    for (QAbstractButton* button : w.Window->findChildren<QAbstractButton*>())
      if (!button->text().isEmpty() && button->isVisible())
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    // These labels stand to the right of a button and a box, and must not overlap them when the
    // captions grow longer.
    QVERIFY(w.ByName<QLabel>("Label3")->x() >= w.GreeklishButton()->geometry().right());
    QVERIFY(w.ByName<QLabel>("Label4")->x() > w.FindBox()->geometry().right());

    // The status bar counts in Greek.
    w.Editor()->SetLines(std::vector<std::u16string>(1234, u"α"), true);
    // The size is chosen for its thousands separator: Greek writes 1234 as "1.234", so the number
    // must follow the locale along with the words.
    w.GreeklishButton()->click();
    QVERIFY(w.Window->statusBar()->currentMessage().startsWith("Μετατράπηκαν 1.234 γραμμές σε "));

    TfrmHelp help(w.Window.get());
    QCOMPARE(help.windowTitle(), QStringLiteral("Βοήθεια"));
    const QStringList lines = help.findChild<QPlainTextEdit*>()->toPlainText().split('\n');
    // The total and the fixed positions below guard the layout of the text: a line added or lost
    // in translation would move the headings away from indexes 33 and 41, which count from zero.
    QCOMPARE(lines.size(), 50);
    QCOMPARE(lines[0],
             QStringLiteral("Το αρχείο ZELT.INI περιέχει τα σχήματα μετατροπής για τη μετατροπή"));
    QVERIFY(lines[2].isEmpty());
    QCOMPARE(lines[33], QStringLiteral("ΔΙΟΡΘΩΣΗ ΣΕ ΣΩΣΤΑ ΕΛΛΗΝΙΚΑ:"));
    QCOMPARE(lines[41], QStringLiteral("ΜΕΤΟΝΟΜΑΣΙΑ ΚΑΙ ΣΥΝΕΝΩΣΗ ΑΡΧΕΙΩΝ:"));
    // Built after the translation was installed, like the Help window above, so its captions are
    // Greek from the start.
    TfrmAbout about(w.Window.get());
    QCOMPARE(about.windowTitle(), QStringLiteral("Σχετικά ..."));
    QCOMPARE(about.findChild<QPushButton*>("btnOK")->text(), QStringLiteral("Εντάξει"));
  }
};

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
