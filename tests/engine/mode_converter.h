#pragma once
// The four conversions the window offers, each made into the converter the
// window builds for it.

#include <ostream>

#include "engine/converter.h"

namespace zelt::test {

/// A direction, with the built-in tables or with a scheme.
struct TMode {
  TDirection Direction;
  bool Scheme;  ///< the scheme's letters and pairs instead of the built-in tables
};

inline constexpr TMode cmDefaultToGreeklish{TDirection::ToGreeklish, false};
inline constexpr TMode cmDefaultToGreek{TDirection::ToGreek, false};
inline constexpr TMode cmSchemeToGreeklish{TDirection::ToGreeklish, true};
inline constexpr TMode cmSchemeToGreek{TDirection::ToGreek, true};

/// The four, in the order random tests and fuzz inputs pick them by number.
inline constexpr TMode kModes[] = {cmDefaultToGreeklish, cmDefaultToGreek, cmSchemeToGreeklish,
                                   cmSchemeToGreek};

inline std::ostream& operator<<(std::ostream& out, TMode mode) {
  return out << (mode.Scheme ? "scheme" : "built-in") << " to "
             << (mode.Direction == TDirection::ToGreek ? "Greek" : "Greeklish");
}

inline TConverter ConverterFor(TMode mode, const TConvScheme& scheme, bool preserveHtml) {
  if (mode.Scheme) return TConverter(mode.Direction, scheme, preserveHtml);
  return TConverter(mode.Direction, preserveHtml);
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
