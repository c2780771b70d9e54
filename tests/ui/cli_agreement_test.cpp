// The window's conversion commands and zelt-cli give the same bytes for the
// same input, options and scheme.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include "engine/cp1253.h"
#include "window_fixture.h"

namespace zelt::test {

// Runs each row twice in one temporary directory: the window loads in.txt, converts it and saves
// window.txt, then zelt-cli reads the same in.txt and writes cli.txt. The two outputs are compared
// byte for byte, so no expected text is written down here. The window must start first, because
// its fixture owns the directory that the process works in.
class CliAgreementTest : public QObject {
  Q_OBJECT

 private slots:
  void agree_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("toGreek");
    QTest::addColumn<int>("scheme");  // 0: built-in tables, else its 1-based number
    QTest::addColumn<bool>("html");
    // Inputs end in a line end: saving from the window always ends the last line.
    const QByteArray greekUtf8 =
        QStringLiteral("<p class=\"θ\">Η θάλασσα, Θεέ μου!</p>\nΚαφ#E9 σας\n").toUtf8();
    const QByteArray greeklish = "<p class=\"th\">Thelw thalassa, sas.</p>\r\nCaf#E9\r\n";
    std::string bytes;
    EncodeCp1253(u"<p class=\"θ\">Η θάλασσα, Θεέ μου!</p>\r\nΚαφ#E9 σας\r\n", bytes);
    const QByteArray cp1253(bytes.data(), static_cast<qsizetype>(bytes.size()));
    struct Input {
      const char* name;
      QByteArray bytes;
      bool toGreek;
    };
    const Input inputs[] = {{"windows-1253", cp1253, false},
                            {"utf-8 greek", greekUtf8, false},
                            {"greeklish", greeklish, true}};
    // Every input meets every scheme with and without HTML, which makes 3 x 3 x 2 = 18 rows, such
    // as "greeklish, scheme 2, html".
    for (const Input& in : inputs)
      for (const int scheme : {0, 1, 2})
        for (const bool html : {false, true})
          QTest::newRow(QStringLiteral("%1, scheme %2%3")
                            .arg(in.name)
                            .arg(scheme)
                            .arg(html ? ", html" : "")
                            .toUtf8())
              << in.bytes << in.toGreek << scheme << html;
  }

  void agree() {
    QFETCH(QByteArray, input);
    QFETCH(bool, toGreek);
    QFETCH(int, scheme);
    QFETCH(bool, html);
    TWindowFixture w;
    w.Dir.Write("in.txt", input);
    QVERIFY(w.Start());
    // Drops what starting up recorded, so the later comparison sees just the messages of loading,
    // converting and saving.
    w.Recorder->Records.clear();
    w.NameBox()->setText("in.txt");
    w.Window->FileListBox1DblClick();
    w.PreserveHtml()->setChecked(html);
    w.UseScheme()->setChecked(scheme != 0);
    // List rows count from 0 and the command line from 1: scheme 2 is row 1 here and "-s 2" below.
    if (scheme != 0) w.Schemes()->setCurrentRow(scheme - 1);
    (toGreek ? w.GreekButton() : w.GreeklishButton())->click();
    w.Window->SaveFile("window.txt");
    QCOMPARE(w.Recorder->Records, QStringList{Msg("window.txt succesfully created!")});

    QStringList args = {"-d", "-o", "cli.txt", "in.txt"};
    if (toGreek) args << "-G";
    if (html) args << "-H";
    if (scheme != 0) args << "-s" << QString::number(scheme);
    QProcess cli;
    // The arguments are bare file names, so they resolve only from this directory.
    cli.setWorkingDirectory(w.Dir.Path());
    cli.start(ZELT_CLI, args);
    // False when the program did not start or ran past 30 seconds; the exit code means something
    // only after this.
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(w.Dir.Read("cli.txt"), w.Dir.Read("window.txt"));
  }
};

}  // namespace zelt::test

QTEST_MAIN(zelt::test::CliAgreementTest)
#include "cli_agreement_test.moc"
