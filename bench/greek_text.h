/*
 * Builds repeatable pseudo-random text for the benchmarks: GreekLines draws entries from one fixed
 * word list until the wanted size is reached, and GreekLine joins those lines with spaces. The
 * seed alone decides the sequence, so with the same standard library equal arguments give equal
 * text and runs can be compared. Editing the list changes the input of every caller.
 */
#pragma once
// Realistic Greek test text for the benchmarks, made from a word list of our own.

#include <random>
#include <string>
#include <vector>

namespace zelt::bench {

inline const std::vector<std::u16string>& Words() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Tags, numbers and punctuation are mixed in with the words.
  static const std::vector<std::u16string> words = {
      u"και",      u"το",        u"της",         u"η",         u"ο",
      u"να",       u"που",       u"θα",          u"με",        u"στο",
      u"για",      u"είναι",     u"καλημέρα",    u"θάλασσα",   u"ουρανός",
      u"μπαμπάς",  u"ντομάτα",   u"άγγελος",     u"αγκάθι",    u"ψωμί",
      u"ξένος",    u"χαρά",      u"Θεσσαλονίκη", u"Χανιά",     u"Ψαρά",
      u"Ξάνθη",    u"ευχαριστώ", u"αυτοκίνητο",  u"εισιτήριο", u"οικογένεια",
      u"σπίτι",    u"δρόμος",    u"πόλη",        u"χωριό",     u"βιβλίο",
      u"σχολείο",  u"δάσκαλος",  u"μαθητής",     u"εργασία",   u"ελευθερία",
      u"ΑΘΗΝΑ",    u"Ελλάδα",    u"Πειραιάς",    u"Ηράκλειο",  u"ημέρα",
      u"νύχτα",    u"ώρα",       u"χρόνος",      u"άνθρωπος",  u"γυναίκα",
      u"παιδί",    u"φίλος",     u"αγάπη",       u"ζωή",       u"ήλιος",
      u"φεγγάρι",  u"αστέρι",    u"βουνό",       u"ποτάμι",    u"δέντρο",
      u"λουλούδι", u"τραγούδι",  u"μουσική",     u"ϊνδάλματα", u"προϋπόθεση",
      u"ΐριδα",    u"ΰφος",      u"<b>",         u"</b>",      u"<a href=\"x.htm\">",
      u"</a>",     u"1999",      u"2026,",       u"ναι.",      u"όχι;",
  };
  return words;
}

/// Lines of 40 to 120 characters, about `size` characters in all.
inline std::vector<std::u16string> GreekLines(std::size_t size, unsigned seed = 7) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> pick(0, Words().size() - 1);
  std::uniform_int_distribution<std::size_t> width(40, 120);
  std::vector<std::u16string> lines;
  std::size_t total = 0;
  while (total < size) {
    std::u16string line;
    const std::size_t w = width(rng);
    // The width is a lower bound, checked before a word is added: with a width of 40, a line of 39
    // characters still takes a space and «καλημέρα» and ends at 48.
    while (line.size() < w) {
      if (!line.empty()) line += u' ';
      line += Words()[pick(rng)];
    }
    // The 2 stands for a CR LF, so the size includes line ends that the strings do not hold. The
    // last line may overshoot it; a size of 0 gives no lines.
    total += line.size() + 2;
    lines.push_back(std::move(line));
  }
  return lines;
}

/// The same text as one line without any line end.
inline std::u16string GreekLine(std::size_t size, unsigned seed = 7) {
  std::u16string all;
  for (const auto& l : GreekLines(size, seed)) {
    if (!all.empty()) all += u' ';
    all += l;
  }
  all.resize(size);
  return all;
}

}  // namespace zelt::bench
