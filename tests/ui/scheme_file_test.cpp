// The scheme file in use: the current folder's, else the user's, else the
// installed example; the list's tip names it, and File → Edit Schemes opens
// it (a copy of the example) in the desktop's editor.
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "window_fixture.h"

using namespace zelt;
using namespace zelt::test;

namespace {

const QString kNoIni = QStringLiteral("Cannot open ZELT.INI file. Proceeding with defaults only.");

// A scheme file of one scheme titled `title`.
QByteArray OneScheme(const QString& title) {
  const QByteArray two = TwoSchemes();
  const qsizetype from = two.indexOf("[1]"), to = two.indexOf("[*]Visual");
  return "[*]" + title.toUtf8() + "\r\n" + two.mid(from, to - from);
}

// Folders standing for the user's configuration folder and an installation.
struct TPlaces {
  TWorkDir dir;  // the current folder, with "texts", "config/zelt", "prefix/bin"
  std::vector<QUrl> opened;

  TPlaces() {
    for (const char* d : {"texts", "config/zelt", "prefix/bin", "prefix/share/zelt"})
      dir.MakeDir(d);
    QDir::setCurrent(dir.PathOf("texts"));
  }
  QString Config() const { return dir.PathOf("config/zelt"); }
  QString Example() const { return dir.PathOf("prefix/share/zelt/ZELT.INI"); }

  void Use(TfrmMain& window) {
    window.SetSchemeFilePorts({[this] {
                                 return TSchemePlaces{QDir::currentPath().toStdString(),
                                                      Config().toStdString(),
                                                      dir.PathOf("prefix/bin").toStdString()};
                               },
                               [this](const QUrl& url) {
                                 opened.push_back(url);
                                 return true;
                               }});
  }
};

}  // namespace

class SchemeFileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  void searchOrder() {
    TPlaces places;
    TWindow w;
    places.Use(*w.window);
    auto* list = w.operator()<QListWidget>("ListBox1");
    const auto reload = [&] {
      w.recorder->records.clear();
      w.operator()<QPushButton>("btnReloadINI")->click();
    };

    reload();
    QCOMPARE(w.recorder->records, QStringList{Msg(kNoIni)});
    QCOMPARE(list->toolTip(), "No scheme file found; looked for " + places.dir.PathOf("texts") +
                                  "/ZELT.INI, " + places.Config() + "/ZELT.INI or " +
                                  places.Example());
    QVERIFY(!w.window->SchemeFile().File);

    const struct {
      QString file;
      QString title;
    } steps[] = {
        {"prefix/share/zelt/ZELT.INI", "Example"},
        {"config/zelt/ZELT.INI", "Mine"},
        {"texts/ZELT.INI", "Here"},
    };
    for (const auto& step : steps) {
      places.dir.Write(step.file, OneScheme(step.title));
      reload();
      QVERIFY(w.recorder->records.isEmpty());
      QCOMPARE(Items(list), QStringList{step.title});
      QCOMPARE(list->toolTip(), "Schemes from " + places.dir.PathOf(step.file));
    }
  }

  // At start the user's folder comes from the environment.
  void startWithTheUsersFile() {
    TWorkDir dir;
    dir.MakeDir("home/zelt");
    dir.Write("home/zelt/ZELT.INI", TwoSchemes());
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.PathOf("home").toLocal8Bit());
    dir.MakeDir("texts");
    QDir::setCurrent(dir.PathOf("texts"));
    TWindow w;
    qputenv("XDG_CONFIG_HOME", before);
    QVERIFY(w.recorder->records.isEmpty());
    QCOMPARE(Items(w.operator()<QListWidget>("ListBox1")), (QStringList{"Usual", "Visual"}));
    QCOMPARE(w.operator()<QListWidget>("ListBox1")->toolTip(),
             "Schemes from " + dir.PathOf("home/zelt/ZELT.INI"));
  }

  void editSchemes() {
    TPlaces places;
    TWindow w;
    places.Use(*w.window);
    auto* edit = w.operator()<QAction>("EditSchemes1");
    w.recorder->records.clear();  // the start's own search found nothing

    // None anywhere: said so, nothing opened.
    edit->trigger();
    QCOMPARE(w.recorder->records.size(), 1);
    QVERIFY(w.recorder->records[0].startsWith(Msg("No scheme file found; looked for ")));
    QVERIFY(places.opened.empty());

    // The example in use: the user gets a copy of it, which is then in use.
    places.dir.Write("prefix/share/zelt/ZELT.INI", OneScheme("Example"));
    w.recorder->records.clear();
    edit->trigger();
    const QString copy = places.Config() + "/ZELT.INI";
    QCOMPARE(places.opened, std::vector<QUrl>{QUrl::fromLocalFile(copy)});
    QCOMPARE(places.dir.Read("config/zelt/ZELT.INI"), std::optional(OneScheme("Example")));
    QCOMPARE(w.operator()<QListWidget>("ListBox1")->toolTip(), "Schemes from " + copy);
    QVERIFY(w.recorder->records.isEmpty());

    // The current folder's file opens as it is.
    places.dir.Write("texts/ZELT.INI", OneScheme("Here"));
    edit->trigger();
    QCOMPARE(places.opened.back(), QUrl::fromLocalFile(places.dir.PathOf("texts/ZELT.INI")));
    QCOMPARE(places.dir.Read("config/zelt/ZELT.INI"), std::optional(OneScheme("Example")));

    // A copy that cannot be made is reported, and nothing opens.
    QVERIFY(QFile::remove(places.dir.PathOf("texts/ZELT.INI")));
    QVERIFY(QFile::remove(copy));
    QVERIFY(QDir(places.dir.PathOf("config")).removeRecursively());
    places.dir.Write("config", "a file where the folder should be");
    w.recorder->records.clear();
    const std::size_t openedBefore = places.opened.size();
    edit->trigger();
    QCOMPARE(places.opened.size(), openedBefore);
    QCOMPARE(w.recorder->records.size(), 1);
    QVERIFY(w.recorder->records[0].startsWith(Msg("Cannot copy " + places.Example() + " to ")));
  }
};

QTEST_MAIN(SchemeFileTest)
#include "scheme_file_test.moc"
