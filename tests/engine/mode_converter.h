#pragma once
// The four conversion modes as the tests' tables number them, each made into
// the converter the window builds for it.

#include "engine/converter.h"

namespace zelt::test {

enum TMode : int {
  cmDefaultToGreeklish = 1,  ///< built-in table, Greek to Greeklish
  cmDefaultToGreek = 2,      ///< built-in table, Greeklish to Greek
  cmSchemeToGreeklish = 3,   ///< `scheme`, Greek to Greeklish
  cmSchemeToGreek = 4,       ///< `scheme`, Greeklish to Greek
};

inline TConverter ConverterFor(int mode, const TConvScheme& scheme, bool preserveHtml) {
  const TDirection direction = mode % 2 == 1 ? TDirection::ToGreeklish : TDirection::ToGreek;
  if (mode >= cmSchemeToGreeklish) return TConverter(direction, scheme, preserveHtml);
  return TConverter(direction, preserveHtml);
}

}  // namespace zelt::test
