#pragma once
// The multi-letter pass's working buffers. Only the engine's own sources
// include this; everyone else holds a TPassScratch through a converter.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/passes.h"

namespace zelt {

struct TPassScratch {
  std::u16string out;
  std::u16string pending;
  std::vector<std::uint8_t> inside;
  std::vector<std::int8_t> claims;        ///< per character: the pair replacing it
  const TMultiPairs* analysed = nullptr;  ///< the pair list `independent` was found for
  bool analysedHtml = false;              ///< ... with "Preserve HTML codes" as here
  bool independent = false;
};

}  // namespace zelt
