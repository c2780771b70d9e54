// The Greek interface: every text of the window has a Greek translation, the
// translation follows the locale, and under a Greek locale the window, its
// messages, the Help and the About window speak Greek; under any other
// locale nothing changes.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QXmlStreamReader>

#include "ui/UAbout.h"
#include "ui/UHelp.h"
#include "ui/file_messages.h"
#include "ui/translation.h"
#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;

namespace {

struct TEntry {
  QString Context;
  QString Source;
  QString Translation;
  QString Type;  // "unfinished", "vanished", "obsolete", or empty when done
};

// The messages of a Qt translation file.
std::vector<TEntry> ReadTs(const QString& path) {
  std::vector<TEntry> entries;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  QXmlStreamReader xml(&file);
  QString context;
  TEntry entry;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("message")) {
      entry = {context, {}, {}, {}};
    } else if (xml.name() == QLatin1String("source")) {
      entry.Source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      entry.Type = xml.attributes().value("type").toString();
      entry.Translation = xml.readElementText();
      entries.push_back(entry);
    }
  }
  if (xml.hasError()) qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
  return entries;
}

const QString kTs = QStringLiteral(ZELT_SOURCE_DIR "/translations/zelt_el.ts");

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

  // Every entry translated, keeping its placeholders and its shortcut mark.
  void everyTextTranslated() {
    const std::vector<TEntry> entries = ReadTs(kTs);
    QVERIFY(entries.size() > 100);
    for (const TEntry& e : entries) {
      const QByteArray where = (e.Context + ": " + e.Source).toUtf8();
      QVERIFY2(e.Type.isEmpty(), where.constData());
      QVERIFY2(!e.Translation.isEmpty(), where.constData());
      QVERIFY2(Placeholders(e.Translation) == Placeholders(e.Source), where.constData());
      QVERIFY2(e.Translation.count('&') == e.Source.count('&'), where.constData());
    }
  }

  // The file holds exactly the texts of the sources: a text added to the
  // window without a Greek one, or one left over, fails here.
  void translationFileMatchesTheSources() {
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh.ts");
    QProcess lupdate;
    lupdate.start(QStringLiteral(ZELT_LUPDATE),
                  {"-no-obsolete", "-locations", "none", "-silent", "-I", ZELT_SOURCE_DIR "/src",
                   "-I", ZELT_GENERATED_DIR, ZELT_SOURCE_DIR "/src/ui", "-ts", fresh});
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    QSet<QString> inSources, inFile;
    for (const TEntry& e : ReadTs(fresh)) inSources.insert(e.Context + "|" + e.Source);
    for (const TEntry& e : ReadTs(kTs)) inFile.insert(e.Context + "|" + e.Source);
    QCOMPARE(QSet<QString>(inSources - inFile), QSet<QString>());
    QCOMPARE(QSet<QString>(inFile - inSources), QSet<QString>());
  }

  // Without a Greek locale nothing is installed and the texts stay English
  // (the other window tests pin them all).
  void otherLocalesKeepTheTexts() {
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English), QLocale(QLocale::German)})
      QVERIFY(!InstallTranslation(locale));
    TWindowFixture w;
    QVERIFY(w.Start({.Show = false}));
    QCOMPARE(w.MenuBar()->actions().front()->text(), QStringLiteral("&File"));
    QCOMPARE(w.ByName<QLabel>("Label1")->text(), QStringLiteral("New Name"));
  }

  // Last: the Greek translation stays installed.
  void greekWindow() {
    // As LANG=el_GR.UTF-8 makes the system's locale.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    QVERIFY(InstallTranslation(QLocale()));
    TWindowFixture w;
    QVERIFY(w.Start({.Schemes = false}));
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
    QCOMPARE(w.FileTypes()->itemData(1).toString(), QStringLiteral("*.txt"));
    QCOMPARE(LoadMessage(TLoadStatus::NotExist, "a.txt"),
             QStringLiteral("Το αρχείο a.txt δεν υπάρχει!"));
    QCOMPARE(MakeMessageBox(TMessageKind::Warning, "?", nullptr)->windowTitle(),
             QStringLiteral("Προειδοποίηση"));

    // The Greek captions fit the places the English ones were laid out in.
    for (QAbstractButton* button : w.Window->findChildren<QAbstractButton*>())
      if (!button->text().isEmpty() && button->isVisible())
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    QVERIFY(w.ByName<QLabel>("Label3")->x() >= w.GreeklishButton()->geometry().right());
    QVERIFY(w.ByName<QLabel>("Label4")->x() > w.FindBox()->geometry().right());

    // The status bar counts in Greek.
    w.Editor()->SetLines(std::vector<std::u16string>(1234, u"α"), true);
    w.GreeklishButton()->click();
    QVERIFY(w.Window->statusBar()->currentMessage().startsWith("Μετατράπηκαν 1.234 γραμμές σε "));

    TfrmHelp help(w.Window.get());
    QCOMPARE(help.windowTitle(), QStringLiteral("Βοήθεια"));
    const QStringList lines = help.findChild<QPlainTextEdit*>()->toPlainText().split('\n');
    QCOMPARE(lines.size(), 32);
    QCOMPARE(lines[0],
             QStringLiteral("Το αρχείο ZELT.INI περιέχει τα σχήματα μετατροπής για τη μετατροπή"));
    QVERIFY(lines[2].isEmpty());
    TfrmAbout about(w.Window.get());
    QCOMPARE(about.windowTitle(), QStringLiteral("Σχετικά ..."));
    QCOMPARE(about.findChild<QPushButton*>("btnOK")->text(), QStringLiteral("Εντάξει"));
  }
};

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
