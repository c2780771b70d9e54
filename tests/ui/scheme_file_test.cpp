// The scheme file in use: the current folder's, else the user's, else the
// installed example; the list's tip names it, and File → Edit Schemes opens
// it (a copy of the example) in the desktop's editor.
#include <QAction>
#include <QListWidget>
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

// A window whose current folder is "texts" of its work folder, with
// "config/zelt" as the user's folder and "prefix/bin" as the program's, and
// which records the files it opens instead of opening them.
struct TSchemeWindow : TWindowFixture {
  std::vector<QUrl> Opened;

  [[nodiscard]] bool Start() {
    for (const char* d : {"texts", "config/zelt", "prefix/bin", "prefix/share/zelt"})
      Dir.MakeDir(d);
    QDir::setCurrent(Dir.PathOf("texts"));
    if (!TWindowFixture::Start({.Schemes = false})) return false;
    Window->SetSchemeFilePorts({[this] {
                                  return TSchemePlaces{QDir::currentPath().toStdString(),
                                                       Config().toStdString(),
                                                       Dir.PathOf("prefix/bin").toStdString()};
                                },
                                [this](const QUrl& url) {
                                  Opened.push_back(url);
                                  return true;
                                }});
    Recorder->Records.clear();  // what the start's own search found
    return true;
  }
  QString Config() const { return Dir.PathOf("config/zelt"); }
  QString Example() const { return Dir.PathOf("prefix/share/zelt/ZELT.INI"); }
};

}  // namespace

class SchemeFileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { SetApplicationTitle(); }

  void searchOrder() {
    TSchemeWindow w;
    QVERIFY(w.Start());
    const auto reload = [&] {
      w.Recorder->Records.clear();
      w.ReloadIniButton()->click();
    };

    reload();
    QCOMPARE(w.Recorder->Records, QStringList{Msg(kNoIni)});
    QCOMPARE(w.Schemes()->toolTip(), "No scheme file found; looked for " + w.Dir.PathOf("texts") +
                                         "/ZELT.INI, " + w.Config() + "/ZELT.INI or " +
                                         w.Example());
    QVERIFY(!w.Window->SchemeFile().File);

    const struct {
      QString file;
      QString title;
    } steps[] = {
        {"prefix/share/zelt/ZELT.INI", "Example"},
        {"config/zelt/ZELT.INI", "Mine"},
        {"texts/ZELT.INI", "Here"},
    };
    for (const auto& step : steps) {
      w.Dir.Write(step.file, OneScheme(step.title));
      reload();
      QVERIFY(w.Recorder->Records.isEmpty());
      QCOMPARE(Items(w.Schemes()), QStringList{step.title});
      QCOMPARE(w.Schemes()->toolTip(), "Schemes from " + w.Dir.PathOf(step.file));
    }
  }

  // At start the user's folder comes from the environment.
  void startWithTheUsersFile() {
    TWindowFixture w;
    w.Dir.MakeDir("home/zelt");
    w.Dir.Write("home/zelt/ZELT.INI", TwoSchemes());
    w.Dir.MakeDir("texts");
    QDir::setCurrent(w.Dir.PathOf("texts"));
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", w.Dir.PathOf("home").toLocal8Bit());
    const bool started = w.Start({.Schemes = false, .Show = false});
    qputenv("XDG_CONFIG_HOME", before);
    QVERIFY(started);
    QVERIFY(w.Recorder->Records.isEmpty());
    QCOMPARE(Items(w.Schemes()), (QStringList{"Usual", "Visual"}));
    QCOMPARE(w.Schemes()->toolTip(), "Schemes from " + w.Dir.PathOf("home/zelt/ZELT.INI"));
  }

  void editSchemes() {
    TSchemeWindow w;
    QVERIFY(w.Start());
    QAction* edit = w.EditSchemesCommand();

    // None anywhere: said so, nothing opened.
    edit->trigger();
    QCOMPARE(w.Recorder->Records.size(), 1);
    QVERIFY(w.Recorder->Records[0].startsWith(Msg("No scheme file found; looked for ")));
    QVERIFY(w.Opened.empty());

    // The example in use: the user gets a copy of it, which is then in use.
    w.Dir.Write("prefix/share/zelt/ZELT.INI", OneScheme("Example"));
    w.Recorder->Records.clear();
    edit->trigger();
    const QString copy = w.Config() + "/ZELT.INI";
    QCOMPARE(w.Opened, std::vector<QUrl>{QUrl::fromLocalFile(copy)});
    QCOMPARE(w.Dir.Read("config/zelt/ZELT.INI"), std::optional(OneScheme("Example")));
    QCOMPARE(w.Schemes()->toolTip(), "Schemes from " + copy);
    QVERIFY(w.Recorder->Records.isEmpty());

    // The current folder's file opens as it is.
    w.Dir.Write("texts/ZELT.INI", OneScheme("Here"));
    edit->trigger();
    QCOMPARE(w.Opened.back(), QUrl::fromLocalFile(w.Dir.PathOf("texts/ZELT.INI")));
    QCOMPARE(w.Dir.Read("config/zelt/ZELT.INI"), std::optional(OneScheme("Example")));

    // A copy that cannot be made is reported, and nothing opens.
    QVERIFY(QFile::remove(w.Dir.PathOf("texts/ZELT.INI")));
    QVERIFY(QDir(w.Dir.PathOf("config")).removeRecursively());
    w.Dir.Write("config", "a file where the folder should be");
    w.Recorder->Records.clear();
    const std::size_t openedBefore = w.Opened.size();
    edit->trigger();
    QCOMPARE(w.Opened.size(), openedBefore);
    QCOMPARE(w.Recorder->Records.size(), 1);
    QVERIFY(w.Recorder->Records[0].startsWith(Msg("Cannot copy " + w.Example() + " to ")));
  }
};

QTEST_MAIN(SchemeFileTest)
#include "scheme_file_test.moc"
