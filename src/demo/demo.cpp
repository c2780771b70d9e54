// A small demonstration of the conversion core: converts standard input
// (UTF-8) line by line with the built-in tables.
//   zelt-demo [1|2]   1: Greek to Greeklish (default), 2: Greeklish to Greek
#include <iostream>
#include <string>

#include "engine/char_tables.h"
#include "engine/convert.h"
#include "engine/utf8.h"

int main(int argc, char** argv) {
  const int mode =
      argc > 1 && std::string(argv[1]) == "2" ? zelt::cmDefaultToGreek : zelt::cmDefaultToGreeklish;
  const zelt::TCharTables tables;
  const zelt::TConversionContext ctx{tables};
  std::string bytes;
  while (std::getline(std::cin, bytes)) {
    auto line = zelt::DecodeUtf8(bytes);
    if (!line) {
      std::cerr << "zelt-demo: input is not UTF-8\n";
      return 1;
    }
    if (!line->empty()) zelt::ConvertLine(*line, mode, ctx);
    std::cout << zelt::EncodeUtf8(*line) << '\n';
  }
  return 0;
}
