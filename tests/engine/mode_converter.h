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

/// A scheme whose letters and pairs meet every case the agreement tests look
/// for: a letter Windows-1253 lacks ("B" to ё), a pair that makes a tag, a
/// pair that makes a «#» code; and its letters alone without pairs, one of
/// them a three-byte UTF-8 character ("Α" to €).
struct TAgreementSchemes {
  TConvScheme Scheme;
  TConvScheme Letters;
};

inline TAgreementSchemes AgreementSchemes() {
  TAgreementSchemes s;
  s.Scheme.GreekLetters = kDefaultGreekLetters;
  s.Scheme.LatinLetters = u"ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ";
  s.Scheme.LatinLetters[1] = u'ё';
  s.Scheme.MultiToGreeklish[0] = {u"θ", u"th"};
  s.Scheme.MultiToGreeklish[1] = {u"<", u"<θ"};
  s.Scheme.MultiToGreek[0] = {u"th", u"θ"};
  s.Scheme.MultiToGreek[1] = {u"s", u"σ#"};
  s.Letters = s.Scheme;
  s.Letters.MultiToGreeklish = {};
  s.Letters.MultiToGreek = {};
  s.Letters.GreekLetters[0] = u'\u20AC';
  return s;
}

}  // namespace zelt::test
