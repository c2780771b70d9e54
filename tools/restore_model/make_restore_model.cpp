// Builds the restorer's model from files:
//
//   zelt-restore-model --out FILE [--unpacked] [--dic el_GR.dic]...
//                      [--pairs GREEK GREEKLISH]... [--sentences GREEK]...
//                      [--mo FILE.mo]... [--html DIR]... [--english WORDS]
//
// The model is written packed, as it is shipped; --unpacked writes it as the
// programs use it instead.
//
// --dic reads a word list in ISO-8859-7 (a first line holding only the count
// is skipped, as is anything after a "/"); --pairs reads two files line by
// line; --sentences reads Greek sentences a line, counted as the pairs'
// Greek side is; --mo reads the translations of a message catalogue as Greek text;
// --html reads the text outside the tags of every .html file under DIR, in
// the order of their paths, as Greek text; --english reads one word a line.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/text_basics.h"
#include "engine/utf8.h"
#include "files/posix_io.h"
#include "restore_model/model_builder.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  return zelt::ReadRegularFile(path, out).Read;
}

// The lines of a source file, whatever its line ends.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  zelt::ForEachTextFileLine(text, [&](std::string_view line) { out.emplace_back(line); });
  return out;
}

char16_t FromIso8859_7(unsigned char b) {
  if (b < 0xA0) return b;
  if (b >= 0xB4 && b != 0xB7 && b != 0xBB && b != 0xBD) return static_cast<char16_t>(0x2D0 + b);
  switch (b) {
    case 0xA1:
      return 0x2018;
    case 0xA2:
      return 0x2019;
    case 0xAF:
      return 0x2015;
    default:
      return b;
  }
}

std::u16string Utf16(const std::string& utf8) {
  return zelt::DecodeUtf8(utf8).value_or(std::u16string());
}

std::uint32_t U32(const std::string& s, std::size_t at, bool swap) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= std::uint32_t(static_cast<unsigned char>(s[at + (swap ? 3 - i : i)])) << (8 * i);
  return v;
}

// The translated strings of a GNU message catalogue, as lines.
bool ReadMo(const std::string& path, std::vector<std::u16string>& out) {
  std::string mo;
  if (!ReadFile(path, mo) || mo.size() < 20) return false;
  bool swap = false;
  if (U32(mo, 0, false) != 0x950412de) {
    if (U32(mo, 0, true) != 0x950412de) return false;
    swap = true;
  }
  const std::uint32_t count = U32(mo, 8, swap), table = U32(mo, 16, swap);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (table + 8ull * i + 8 > mo.size()) return false;
    const std::uint32_t length = U32(mo, table + 8 * i, swap);
    const std::uint32_t offset = U32(mo, table + 8 * i + 4, swap);
    if (std::uint64_t(offset) + length > mo.size()) return false;
    std::string text = mo.substr(offset, length);
    for (char& c : text)
      if (c == '\0') c = '\n';
    for (const std::string& line : Lines(text)) {
      if (line.find("Content-Type:") == 0 || line.find("charset=") != std::string::npos) continue;
      std::u16string u = Utf16(line);
      if (!u.empty()) out.push_back(std::move(u));
    }
  }
  return true;
}

// The text outside the tags of the .html files under `dir` (UTF-8), in path order, as lines.
bool ReadHtmlDir(const std::string& dir, std::vector<std::u16string>& out) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::recursive_directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error))
    if (it->is_regular_file() && it->path().extension() == ".html") files.push_back(it->path());
  if (error) return false;
  std::sort(files.begin(), files.end());
  std::string html;
  for (const auto& file : files) {
    if (!ReadFile(file.string(), html)) return false;
    std::string text;
    bool inTag = false;
    for (char c : html) {
      if (c == '<' || c == '>') {
        inTag = c == '<';
        text.push_back('\n');
      } else if (!inTag) {
        text.push_back(c);
      }
    }
    for (const std::string& line : Lines(text)) {
      std::u16string u = Utf16(line);
      if (!u.empty()) out.push_back(std::move(u));
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zelt::restore::TModelSources sources;
  std::string outPath;
  bool unpacked = false;
  std::string text;
  auto fail = [](const std::string& message) {
    std::cerr << "zelt-restore-model: " << message << "\n";
    return 1;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto need = [&](int n) { return i + n < argc; };
    if (arg == "--out" && need(1)) {
      outPath = argv[++i];
    } else if (arg == "--unpacked") {
      unpacked = true;
    } else if (arg == "--dic" && need(1)) {
      const std::string path = argv[++i];
      if (!ReadFile(path, text)) return fail("cannot read " + path);
      bool first = true;
      for (std::string line : Lines(text)) {
        if (first && line.find_first_not_of("0123456789") == std::string::npos) continue;
        first = false;
        line = line.substr(0, line.find('/'));
        std::u16string word;
        for (unsigned char b : line) word.push_back(FromIso8859_7(b));
        sources.Dictionary.push_back(std::move(word));
      }
    } else if (arg == "--pairs" && need(2)) {
      const std::string greekPath = argv[++i], latinPath = argv[++i];
      std::string latinText;
      if (!ReadFile(greekPath, text)) return fail("cannot read " + greekPath);
      if (!ReadFile(latinPath, latinText)) return fail("cannot read " + latinPath);
      const auto greek = Lines(text), latin = Lines(latinText);
      if (greek.size() != latin.size())
        return fail(
            std::string(greekPath).append(" and ").append(latinPath).append(" differ in lines"));
      for (std::size_t n = 0; n < greek.size(); ++n)
        sources.Pairs.emplace_back(Utf16(greek[n]), Utf16(latin[n]));
    } else if (arg == "--sentences" && need(1)) {
      const std::string path = argv[++i];
      if (!ReadFile(path, text)) return fail("cannot read " + path);
      for (const std::string& line : Lines(text))
        if (!line.empty()) sources.Sentences.push_back(Utf16(line));
    } else if (arg == "--mo" && need(1)) {
      const std::string path = argv[++i];
      if (!ReadMo(path, sources.GreekText)) return fail("cannot read catalogue " + path);
    } else if (arg == "--html" && need(1)) {
      const std::string path = argv[++i];
      if (!ReadHtmlDir(path, sources.GreekText)) return fail("cannot read the pages under " + path);
    } else if (arg == "--english" && need(1)) {
      const std::string path = argv[++i];
      if (!ReadFile(path, text)) return fail("cannot read " + path);
      for (const std::string& line : Lines(text)) sources.English.push_back(line);
    } else {
      return fail("unknown or incomplete argument " + arg);
    }
  }
  if (outPath.empty()) return fail("no --out");
  zelt::restore::TModelBuildReport report;
  const zelt::restore::TModelData data = zelt::restore::BuildModelData(sources, &report);
  const std::string model =
      unpacked ? zelt::restore::SerializeModel(data) : zelt::restore::PackModel(data);
  std::ofstream out(outPath, std::ios::binary);
  out.write(model.data(), static_cast<std::streamsize>(model.size()));
  out.close();
  if (!out) return fail("cannot write " + outPath);
  std::cout << "forms " << report.Forms << ", word pairs " << report.WordPairs << ", aligned words "
            << report.AlignedWords << ", unaligned " << report.UnalignedWords << ", bytes "
            << model.size() << "\n";
  for (const std::string& e : report.UnalignedExamples) std::cout << "unaligned: " << e << "\n";
  return 0;
}
