#pragma once
// The multi-letter pass's working buffers. Only the engine's own sources
// include this; everyone else holds a TPassScratch through a converter.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/passes.h"

namespace zelt {

struct TPassScratch {
  std::u16string Out;
  std::u16string Pending;
  std::vector<std::uint8_t> Inside;
  std::vector<std::int8_t> Claims;        ///< per character: the pair replacing it
  const TMultiPairs* Analysed = nullptr;  ///< the pair list `Independent` was found for
  bool AnalysedHtml = false;              ///< ... with "Preserve HTML codes" as here
  bool Independent = false;
};

}  // namespace zelt
