/*
 * Rebuilds a line in one left-to-right pass: the text between codes is copied in blocks, and each
 * three-character code gives way to one character. A "#" that is refused needs no work of its own,
 * as it stays in the block still to be copied.
 */
#include "engine/hex_codes.h"

#include <cstdint>
#include <vector>

#include "engine/cp1253.h"
#include "engine/number_text.h"
#include "engine/passes.h"

namespace zelt {

std::u16string DecodeHexCodes(std::u16string_view line, TEncoding encoding, bool preserveHtml) {
  std::u16string out;
  std::size_t hash = line.find(u'#');
  if (hash == std::u16string_view::npos) return std::u16string(line);
  const std::vector<bool> inTag = preserveHtml ? TagMask(line) : std::vector<bool>();
  out.reserve(line.size());
  std::size_t copied = 0;  // line[copied, hash) is still to be copied
  for (; hash != std::u16string_view::npos; hash = line.find(u'#', hash + 1)) {
    if (preserveHtml && (inTag[hash] || (hash > 0 && line[hash - 1] == u'&'))) continue;
    // The length test comes first so that both digit reads stay inside the line: in "a#4", 1 + 2
    // reaches the size 3.
    if (hash + 2 >= line.size() || HexDigitValue(line[hash + 1]) < 0 ||
        HexDigitValue(line[hash + 2]) < 0)
      continue;
    const auto code = static_cast<std::uint8_t>(HexStrToInt(line.substr(hash + 1, 2)));
    if (encoding != TEncoding::Windows1253 && IsUndefinedCp1253(code)) continue;
    out.append(line, copied, hash - copied);
    out.push_back(Cp1253ToUnicode(code));
    copied = hash + 3;
    hash += 2;  // the digits belong to this code, so the search goes on after them
  }
  out.append(line, copied);
  return out;
}

}  // namespace zelt
