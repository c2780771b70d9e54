#pragma once
// How Greeks type in chats and forums, as tables: shorthand that stands for
// whole words ("gt" = γιατί), laughter ("xaxaxa"), letters held for emphasis
// ("polyyyy"), and the capitals of well-known acronyms ("PAO" = ΠΑΟ).
//
// Shorthand is only offered: its expansions join the word's candidates and
// the line's context chooses, so "m" may stay μ' or become μου.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zelt::restore {

/// The Greek words (lower case, best first) that the lower-case Greeklish
/// `word` may abbreviate; empty when it is no known shorthand.
std::span<const std::u16string_view> ShorthandExpansions(std::string_view word);

/// Whether lower-case `word` is laughter: "xa", "xe", "xi" or "ha"… repeated,
/// twice at least, perhaps with a last "x" ("xaxaxa", "hehe", "xixix").
bool IsLaughter(std::string_view word);

/// The unaccented Greek of laughter ("xaxa" → "χαχα"), lower case.
std::u16string LaughterGreek(std::string_view word);

/// `word` with every run of three or more equal letters cut to one ("polyyyy"
/// → "poly"); `held` receives how many letters the last such run at the very
/// end lost (0 when the word does not end in one).
std::string WithoutHeldLetters(std::string_view word, std::size_t& held);

/// The Greek of a well-known acronym typed in Latin capitals ("PAOK" → ΠΑΟΚ);
/// empty when it is not one.
std::u16string_view KnownAcronym(std::string_view upper);

/// Whether Latin capitals are a foreign acronym that Greek text keeps in
/// Latin letters ("TV", "USB", "NBA").
bool IsForeignAcronym(std::string_view upper);

/// Latin capitals letter by letter as Greek capitals, without digraphs or
/// accents, as acronyms are written ("AEK" → "ΑΕΚ").
std::u16string AcronymLetters(std::string_view upper);

}  // namespace zelt::restore
