// Scores the Greek-spelling restorer on aligned Greeklish/Greek sets:
//
//   restore_score MODEL SET_PREFIX... [--capitals-unaccented SET_PREFIX]...
//                 [--speed TEXT]... [--tune CHANNEL,LANGUAGE,KEEP[,SHORTHAND]] [--dump DIR]
//
// For every SET_PREFIX (a path without ".greeklish"/".greek") it prints the
// word error rate three ways (letter case ignored, exact, and accents ignored
// with ς folded into σ) for the restorer and for letter-by-letter conversion.
// Words are runs of letters and digits; WER = word-level edit distance / words
// of the reference, summed over the set. Then the model's load time, the
// speed in MB/s of Greeklish input on one core (each --speed file, else the
// sets themselves, restored with a fresh cache, best of three) and the peak memory.
// A set given with --capitals-unaccented is one whose text never accents a
// capital first letter: that accent is not compared there.
// --dump writes each set's restored lines to DIR/<set name>.restored.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/char_tables.h"
#include "engine/converter.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"
#include "files/posix_io.h"
#include "restore/greek_letters.h"
#include "restore/model_format.h"
#include "restore/restorer.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
  std::string bytes;
  if (!zelt::ReadRegularFile(path, bytes).Read) {
    std::cerr << "cannot read " << path << "\n";
    std::exit(2);
  }
  return bytes;
}

std::vector<std::u16string> Lines(std::string_view text) {
  std::vector<std::u16string> out;
  zelt::ForEachTextFileLine(
      text, [&](std::string_view line) { out.push_back(zelt::DecodeUtf8(line).value_or(u"")); });
  return out;
}

bool IsWordChar(char16_t c) {
  if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
  return zelt::restore::IsGreekLetter(c) ||
         (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7 && !(c >= 0x0370 && c < 0x0400));
}

enum class TFold { Exact, Caseless, Accentless };

std::u16string Fold(char16_t c, TFold fold) {
  if (fold == TFold::Exact) return std::u16string(1, c);
  if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  c = zelt::restore::GreekToLower(c);
  if (fold == TFold::Accentless) {
    c = zelt::restore::StripTonos(c);
    if (c == u'ς') c = u'σ';
    if (c == u'ϊ') c = u'ι';
    if (c == u'ϋ') c = u'υ';
  }
  return std::u16string(1, c);
}

// With `capitalAccents` false the tonos of a capital first letter is not
// compared, for sets whose text never writes it ("Οχι" for "Όχι").
std::vector<std::u16string> Words(std::u16string_view line, TFold fold, bool capitalAccents) {
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < line.size();) {
    if (!IsWordChar(line[i])) {
      ++i;
      continue;
    }
    std::u16string w;
    if (!capitalAccents && zelt::restore::GreekToLower(line[i]) != line[i]) {
      w += Fold(zelt::restore::StripTonos(line[i]), fold);
      ++i;
    }
    while (i < line.size() && IsWordChar(line[i])) w += Fold(line[i++], fold);
    out.push_back(std::move(w));
  }
  return out;
}

std::size_t EditDistance(const std::vector<std::u16string>& a,
                         const std::vector<std::u16string>& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diag = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

struct TWer {
  std::size_t ErrorCount[3] = {0, 0, 0};
  std::size_t WordCount[3] = {0, 0, 0};
  bool CapitalAccents = true;
  void Add(std::u16string_view output, std::u16string_view reference) {
    const TFold folds[3] = {TFold::Caseless, TFold::Exact, TFold::Accentless};
    for (int f = 0; f < 3; ++f) {
      const auto ref = Words(reference, folds[f], CapitalAccents);
      ErrorCount[f] += EditDistance(Words(output, folds[f], CapitalAccents), ref);
      WordCount[f] += ref.size();
    }
  }
  void Print(const char* what) const {
    std::printf("  %-22s WER case ignored %6.2f %%   exact %6.2f %%   accents ignored %6.2f %%\n",
                what, 100.0 * ErrorCount[0] / WordCount[0], 100.0 * ErrorCount[1] / WordCount[1],
                100.0 * ErrorCount[2] / WordCount[2]);
  }
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: restore_score MODEL SET_PREFIX... [--speed TEXT]...\n";
    return 2;
  }
  std::vector<std::string> sets, speedFiles, capitalsUnaccented;
  std::optional<zelt::TRestoreTuning> tuning;
  std::string dumpDir;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--speed" && i + 1 < argc) {
      speedFiles.push_back(argv[++i]);
    } else if (std::string(argv[i]) == "--capitals-unaccented" && i + 1 < argc) {
      capitalsUnaccented.push_back(argv[++i]);
      sets.push_back(capitalsUnaccented.back());
    } else if (std::string(argv[i]) == "--dump" && i + 1 < argc) {
      dumpDir = argv[++i];
    } else if (std::string(argv[i]) == "--tune" && i + 1 < argc) {
      tuning.emplace();
      std::sscanf(argv[++i], "%f,%f,%zu,%f", &tuning->ChannelWeight, &tuning->LanguageWeight,
                  &tuning->CandidatesPerWord, &tuning->ShorthandCost);
    } else {
      sets.push_back(argv[i]);
    }
  }
  std::string bytes = ReadFile(argv[1]);
  std::string error;
  // A packed model, as the tools write it, is unpacked as the programs do
  // when they first meet it; that is not part of loading.
  if (bytes.starts_with(zelt::restore::kPackedModelMagic))
    bytes = zelt::restore::UnpackModel(bytes, &error);
  const long rssBefore = PeakRssKb();
  const auto t0 = Clock::now();
  const double cpu0 = CpuSeconds();
  auto restorer = zelt::TRestorer::FromModel(bytes, &error);
  const double loadSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double loadCpu = CpuSeconds() - cpu0;
  if (!restorer) {
    std::cerr << "model: " << error << "\n";
    return 1;
  }
  if (tuning) restorer->SetTuning(*tuning);
  std::printf("model: %zu bytes, %zu forms, loaded in %.3f s (%.3f s of CPU), %.1f MB in memory\n",
              bytes.size(), restorer->FormCount(), loadSeconds, loadCpu,
              restorer->MemoryBytes() / 1e6);

  zelt::TConverter letterByLetter(zelt::TDirection::ToGreek);
  for (const std::string& set : sets) {
    const auto latin = Lines(ReadFile(set + ".greeklish"));
    const auto greek = Lines(ReadFile(set + ".greek"));
    if (latin.size() != greek.size()) {
      std::cerr << set << ": line counts differ\n";
      return 2;
    }
    TWer restored, letters;
    restored.CapitalAccents = letters.CapitalAccents =
        std::find(capitalsUnaccented.begin(), capitalsUnaccented.end(), set) ==
        capitalsUnaccented.end();
    zelt::TRestoreScratch scratch;
    zelt::TRestoredLine out;
    std::size_t close = 0, words = 0;
    std::ofstream dump;
    if (!dumpDir.empty())
      dump.open(dumpDir + "/" + set.substr(set.rfind('/') + 1) + ".restored", std::ios::binary);
    for (std::size_t n = 0; n < latin.size(); ++n) {
      restorer->RestoreLine(latin[n], false, scratch, out);
      restored.Add(out.Text, greek[n]);
      if (dump.is_open()) dump << zelt::EncodeUtf8(out.Text) << "\n";
      close += out.Close.size();
      words += Words(greek[n], TFold::Exact, true).size();
      std::u16string converted = latin[n];
      letterByLetter.ConvertLine(converted);
      letters.Add(converted, greek[n]);
    }
    std::printf("%s (%zu lines)\n", set.c_str(), latin.size());
    restored.Print("restorer");
    letters.Print("letter by letter");
    std::printf("  words with close alternatives: %.1f %%\n", 100.0 * close / words);
  }

  if (speedFiles.empty())
    for (const std::string& set : sets) speedFiles.push_back(set + ".greeklish");
  for (const std::string& file : speedFiles) {
    const std::string text = ReadFile(file);
    const auto lines = Lines(text);
    // Best of three runs, each with a fresh cache: the machine may be shared.
    double seconds = 1e9, cpu = 1e9;
    std::size_t sink = 0;
    for (int run = 0; run < 3; ++run) {
      zelt::TRestoreScratch scratch;
      zelt::TRestoredLine out;
      const auto start = Clock::now();
      const double cpuStart = CpuSeconds();
      for (const auto& line : lines) {
        restorer->RestoreLine(line, false, scratch, out);
        sink += out.Text.size();
      }
      seconds = std::min(seconds, std::chrono::duration<double>(Clock::now() - start).count());
      cpu = std::min(cpu, CpuSeconds() - cpuStart);
    }
    std::printf("speed: %s: %.2f MB in %.3f s = %.1f MB/s; %.3f s of CPU = %.1f MB/s (best of 3)\n",
                file.c_str(), text.size() / 1e6, seconds, text.size() / 1e6 / seconds, cpu,
                text.size() / 1e6 / cpu);
    (void)sink;
  }
  std::printf("peak memory (RSS): %.1f MB (%.1f MB before loading, model bytes included)\n",
              PeakRssKb() / 1024.0, rssBefore / 1024.0);
  return 0;
}
