#pragma once
// Which word forms the restorer's model holds: the dictionary and the
// sentences it learns from carry forms that Greek spelling does not write
// (a second accent where no enclitic can follow, an accented monosyllable)
// and older forms that modern text replaced (κρίσις for κρίση). Each such
// form is counted as the form that is written instead, or left out.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelt::restore {

/// A lower-case form (Windows-1253 codes) without its accents.
std::string BareForm(std::string_view form);

/// The forms a model may hold, filed by BareForm: how a form finds its relatives.
using TBareIndex = std::unordered_map<std::string, std::vector<std::string>>;

/// Whether `index` holds `form`.
bool IndexHolds(const TBareIndex& index, std::string_view form);

/// The form that `form` (lower case, Windows-1253) is counted as, given the
/// other forms in `index`: `form` itself when it is written so; the unaccented
/// form of an accented monosyllable (ποιός → ποιος; ή, πού, πώς and the ό
/// of ό,τι stay); the
/// modern form of an older one when the index has it (κρίσις → κρίση,
/// κρίσεως → κρίσης); for a form with two accents that is no word plus
/// enclitic (a word accented on its third syllable from the end, with a
/// second accent on its last: θάνατός), the form with one of them when the
/// index has it (ζούγκλά → ζούγκλα). Empty when the form should be left out.
std::string CleanForm(std::string_view form, const TBareIndex& index);

}  // namespace zelt::restore
