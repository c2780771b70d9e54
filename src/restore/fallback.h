#pragma once
// Letter-by-letter Greek for a Greeklish word the lexicon does not know.

#include <string>
#include <string_view>

#include "restore/accent_endings.h"

namespace zelt::restore {

/// Lower-case Greek for lower-case Greeklish (a-z, 3, 4, 8): common digraphs
/// first (th, ch, ps, ks, ou, mp, nt, ...), then single letters; a tonos
/// where `endings` put it for the word's ending (on the last vowel but one
/// without them) on a word of two or more syllables; final ς. A `name`
/// (typed with a capital) takes the endings only surnames have in the
/// genitive ("Arvanitaki" Αρβανιτάκη, while "kafedaki" is -άκι).
std::u16string TransliterateWord(std::string_view word, bool name = false,
                                 const TAccentEndings& endings = TAccentEndings());

}  // namespace zelt::restore
