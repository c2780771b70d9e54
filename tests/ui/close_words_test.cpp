// The close words' positions through edits. The list keeps the shift of the
// words after an edit pending for a whole tail and drops words by marking
// them, so it is checked against a plain list that moves every word at once.
#include <QTest>
#include <random>

#include "ui/close_words.h"

using zelt::TCloseWord;
using zelt::TCloseWords;

namespace {

struct TPlainWord {
  int Position;
  int Length;
};

// The same rule as the list's, kept plainly: drop what the removed
// characters held, move what follows, ask about the words next to the edit.
void PlainEdit(std::vector<TPlainWord>& words, int position, int removed, int added,
               const std::function<bool(int position, int length)>& keep) {
  std::vector<TPlainWord> kept;
  for (TPlainWord w : words) {
    const int end = w.Position + w.Length;
    if (end < position || (end == position && w.Position < position)) {
      if (end == position && !keep(w.Position, w.Length)) continue;
    } else if (w.Position >= position + removed) {
      const bool next = w.Position == position + removed;
      w.Position += added - removed;
      if (next && !keep(w.Position, w.Length)) continue;
    } else {
      continue;
    }
    kept.push_back(w);
  }
  words = std::move(kept);
}

QString Positions(const std::vector<TPlainWord>& words) {
  QStringList out;
  for (const TPlainWord& w : words) out << QString::number(w.Position);
  return out.join(QLatin1Char(','));
}

QString Positions(const std::vector<TCloseWord>& words) {
  QStringList out;
  for (const TCloseWord& w : words) out << QString::number(w.Position);
  return out.join(QLatin1Char(','));
}

}  // namespace

class CloseWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void assignKeepsOrderAndLeavesOutOverlaps() {
    TCloseWords words;
    words.Assign({{20, "ccc", {}}, {0, "aa", {}}, {1, "x", {}}, {5, "", {}}, {10, "bb", {}}});
    QCOMPARE(Positions(words.All()), QStringLiteral("0,10,20"));
    QCOMPARE(words.Size(), std::size_t{3});
    QCOMPARE(words.At(11)->Text, QStringLiteral("bb"));
    QCOMPARE(words.At(12)->Position, 10);  // the end counts: a click just after the word
    QVERIFY(!words.At(13));
  }

  // Edits clustered in one place and edits far apart, on many words: every
  // way the pending shift is moved, settled and compacted.
  void manyEditsAgreeWithAPlainList_data() {
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("spread");  // how far apart successive edits may be
    QTest::newRow("typing in one place") << 1 << 8;
    QTest::newRow("edits all over the text") << 2 << 100000;
    QTest::newRow("edits here and there") << 3 << 600;
  }

  void manyEditsAgreeWithAPlainList() {
    QFETCH(int, seed);
    QFETCH(int, spread);
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::vector<TCloseWord> start;
    std::vector<TPlainWord> plain;
    for (int i = 0; i < 400; ++i) {
      const int length = 1 + static_cast<int>(rng() % 6);
      start.push_back({i * 10, QString(length, QLatin1Char('w')), {}});
      plain.push_back({i * 10, length});
    }
    TCloseWords words;
    words.Assign(start);
    int length = 4000;
    int at = 2000;
    // Keeps every word next to an edit whose position is not a multiple of 3.
    const auto keep = [](int position, int) { return position % 3 != 0; };
    for (int step = 0; step < 3000 && !plain.empty(); ++step) {
      at = std::clamp(at + static_cast<int>(rng() % (2 * spread + 1)) - spread, 0, length);
      const int removed = std::min(static_cast<int>(rng() % 4 == 0 ? rng() % 12 : 0), length - at);
      const int added = static_cast<int>(rng() % 3);
      words.Edit(at, removed, added,
                 [&](const TCloseWord& w) { return keep(w.Position, int(w.Text.size())); });
      PlainEdit(plain, at, removed, added, keep);
      length += added - removed;
      QCOMPARE(Positions(words.All()), Positions(plain));
      QCOMPARE(words.Size(), plain.size());
      const int probe = static_cast<int>(rng() % static_cast<unsigned>(length + 1));
      const auto hit = std::find_if(plain.begin(), plain.end(), [probe](const TPlainWord& w) {
        return w.Position <= probe && probe <= w.Position + w.Length;
      });
      const std::optional<TCloseWord> found = words.At(probe);
      QCOMPARE(found.has_value(), hit != plain.end());
      if (found) QCOMPARE(found->Position, hit->Position);
      int inView = 0;
      words.ForEachIn(probe, probe + 50, [&](const TCloseWord&) { ++inView; });
      QCOMPARE(inView, static_cast<int>(std::count_if(plain.begin(), plain.end(), [&](auto& w) {
                 return w.Position < probe + 50 && w.Position + w.Length > probe;
               })));
    }
  }

  void replacingEverythingDropsEverything() {
    TCloseWords words;
    words.Assign({{3, "abc", {}}, {10, "de", {}}});
    words.Edit(0, 20, 5, [](const TCloseWord&) { return true; });
    QVERIFY(words.Empty());
    QCOMPARE(words.All().size(), std::size_t{0});
  }
};

QTEST_MAIN(CloseWordsTest)
#include "close_words_test.moc"
