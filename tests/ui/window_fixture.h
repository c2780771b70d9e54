#pragma once
// What the window tests share: a recorder in place of the message boxes, a
// working directory of their own, the window started in it, and access to
// the window's controls.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "ui/main_window.h"
#include "ui/memo.h"
#include "ui/messages.h"
#include "ui/translation.h"
#include "window_controls.h"

namespace zelt::test {

inline QString KindName(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Plain:
      return QStringLiteral("message");
    case TMessageKind::Warning:
      return QStringLiteral("warning");
    case TMessageKind::Confirmation:
      return QStringLiteral("confirm");
  }
  return {};
}

/// Records every message and question as "kind: text"; answers questions from
/// `Answers` in order, and No (as closing the box would) when none is left.
class TRecorder : public TMessages {
 public:
  QStringList Records;
  std::deque<bool> Answers;

  void Message(const QString& text) override { Add(TMessageKind::Plain, text); }
  bool WarningYesNo(const QString& text) override {
    Add(TMessageKind::Warning, text);
    return Answer();
  }
  bool ConfirmYesNo(const QString& text) override {
    Add(TMessageKind::Confirmation, text);
    return Answer();
  }

 private:
  void Add(TMessageKind kind, const QString& text) { Records << KindName(kind) + ": " + text; }
  bool Answer() {
    if (Answers.empty()) return false;
    const bool yes = Answers.front();
    Answers.pop_front();
    return yes;
  }
};

inline QString Msg(const QString& text) {
  return QStringLiteral("message: ") + text;
}
inline QString Warn(const QString& text) {
  return QStringLiteral("warning: ") + text;
}

/// A fresh directory that is the current directory while the object lives.
class TWorkDir {
 public:
  TWorkDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
  ~TWorkDir() { QDir::setCurrent(previous_); }
  TWorkDir(const TWorkDir&) = delete;
  TWorkDir& operator=(const TWorkDir&) = delete;

  QString Path() const { return QDir(dir_.path()).canonicalPath(); }
  QString PathOf(const QString& name) const { return Path() + "/" + name; }

  void Write(const QString& name, const QByteArray& bytes) const {
    QFile file(PathOf(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
  }

  /// The file's bytes, or nothing when there is no such file.
  std::optional<QByteArray> Read(const QString& name) const {
    QFile file(PathOf(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
  }

  void MakeDir(const QString& name) const { QVERIFY(QDir(Path()).mkpath(name)); }

 private:
  QTemporaryDir dir_;
  QString previous_;
};

/// The user's own folders ($XDG_CONFIG_HOME, $XDG_STATE_HOME, $XDG_DATA_HOME)
/// in a fresh place while the object lives, so that no test reads settings,
/// kept texts or a trash that another test (or the user) left.
class TUserHomes {
 public:
  TUserHomes() {
    for (const char* name : kNames) {
      previous_.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                          : std::nullopt);
      qputenv(name, QDir(dir_.path()).filePath(QString::fromLatin1(name)).toLocal8Bit());
    }
  }
  ~TUserHomes() {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      previous_[i] ? qputenv(kNames[i], *previous_[i]) : qunsetenv(kNames[i]);
  }
  TUserHomes(const TUserHomes&) = delete;
  TUserHomes& operator=(const TUserHomes&) = delete;

  /// The folder that $`name` names now.
  QString Path(const char* name) const {
    return QDir(dir_.path()).filePath(QString::fromLatin1(name));
  }

 private:
  static constexpr const char* kNames[] = {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"};
  QTemporaryDir dir_;
  std::vector<std::optional<QByteArray>> previous_;
};

/// A scheme file of two schemes: "Usual" (the built-in letters with the
/// pairs θ-th and th-θ) and "Visual" (θ as 8).
inline QByteArray TwoSchemes() {
  return QStringLiteral(
             "Schemes for the tests\r\n"
             "[*]Usual\r\n"
             "[1]ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv\r\n"
             "[2]ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ\r\n"
             "[3]θ-th Θ-Th\r\n"
             "[4]th-θ Th-Θ\r\n"
             "[*]Visual\r\n"
             "[1]ABGDEZH8IKLMN3OPRSTYFXCWabgdezh8iklmn3oprstyfxcw\r\n"
             "[2]ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ\r\n"
             "[3]\r\n"
             "[4]8-θ\r\n")
      .toUtf8();
}

/// How a window test starts; see TWindowFixture::Start.
struct TStart {
  bool Schemes = true;         ///< TwoSchemes() as ZELT.INI in the work folder
  QStringList Arguments = {};  ///< the window's command line
  bool Show = true;            ///< shown and active before the test goes on
};

/// Every window test's setting: a fresh work folder that is the current
/// directory, and in it the window with a recorder for its messages. Files
/// the window should find at its start go into `Dir` before Start(); the
/// controls are reached through the accessors of TWindowControls:
///
///   TWindowFixture w;
///   w.Dir.Write("a.txt", "...");
///   QVERIFY(w.Start());
///   w.NewName()->setText("b.txt");
///   w.SaveButton()->click();
class TWindowFixture : public TWindowControls {
 public:
  TUserHomes Homes;
  TWorkDir Dir;
  TRecorder* Recorder = nullptr;
  std::unique_ptr<TfrmMain> Window;

  TWindowFixture() = default;
  TWindowFixture(const TWindowFixture&) = delete;
  TWindowFixture& operator=(const TWindowFixture&) = delete;

  /// Writes the scheme file (unless `start.Schemes` is false), installs the
  /// texts for the default locale as the program does, creates the window
  /// and, unless `start.Show` is false, shows it; true once it is the active
  /// window (or created, when not shown).
  [[nodiscard]] bool Start(const TStart& start = {}) {
    if (start.Schemes) Dir.Write(QStringLiteral("ZELT.INI"), TwoSchemes());
    InstallTranslation(QLocale());
    auto messages = std::make_unique<TRecorder>();
    Recorder = messages.get();
    Window = std::make_unique<TfrmMain>(start.Arguments, std::move(messages));
    root_ = Window.get();
    return !start.Show || ShowActive();
  }

  /// Shows the window and waits until it is the active one.
  [[nodiscard]] bool ShowActive() const {
    Window->show();
    Window->activateWindow();
    return QTest::qWaitForWindowActive(Window.get());
  }
};

/// The texts of a list's entries, in order.
inline QStringList Items(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

/// Chooses `text` in a drop-down list the way the keyboard does.
inline void Choose(QComboBox* box, const QString& text) {
  const int target = box->findText(text);
  QVERIFY(target >= 0);
  while (box->currentIndex() < target) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > target) QTest::keyClick(box, Qt::Key_Up);
}

}  // namespace zelt::test
