#pragma once
// How Greeks type in chats and forums, as tables: shorthand that stands for
// whole words ("gt" = γιατί), laughter ("xaxaxa"), letters held for emphasis
// ("polyyyy"), the capitals of well-known acronyms ("PAO" = ΠΑΟ), and the
// Latin words chats keep as they are ("lol", "fb").
//
// Shorthand is only offered: its expansions join the word's candidates and
// the line's context chooses, so "m" may stay μ' or become μου.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelt::restore {

/// The Greek words (lower case, best first) that the lower-case Greeklish
/// `word` may abbreviate; empty when it is no known shorthand.
std::span<const std::u16string_view> ShorthandExpansions(std::string_view word);

/// Whether lower-case `word` is laughter: "xa", "xe", "xi" or "ha"… repeated,
/// twice at least, perhaps with a last "x" ("xaxaxa", "hehe", "xixix").
bool IsLaughter(std::string_view word);

/// The unaccented Greek of laughter ("xaxa" → "χαχα"), lower case.
std::u16string LaughterGreek(std::string_view word);

/// A letter held for emphasis: the `Occurrence`-th run (from 0) of `Letter`
/// in the word without its held letters, and how many more times it was typed.
struct THeldLetter {
  char Letter = 0;
  std::uint8_t Occurrence = 0;
  std::uint8_t Extra = 0;
  bool Last = false;  ///< the run ends the word
};

/// `word` with every run of three or more equal letters cut to one
/// ("paaaaara" → "para"), the runs cut in `held`.
std::string WithoutHeldLetters(std::string_view word, std::vector<THeldLetter>& held);

/// Writes the held letters into the lower-case Greek of the word without them
/// ("πάρα" → "πάααααρα"): each after the Greek letter that its Latin letter
/// spells there; one whose letter is not found is added at the end when it
/// ended the word.
void RestoreHeldLetters(std::span<const THeldLetter> held, std::u16string& greek);

/// The Greek of a well-known acronym typed in Latin capitals ("PAOK" → ΠΑΟΚ);
/// empty when it is not one.
std::u16string_view KnownAcronym(std::string_view upper);

/// Whether Latin capitals are a foreign acronym that Greek text keeps in
/// Latin letters ("TV", "USB", "NBA").
bool IsForeignAcronym(std::string_view upper);

/// Whether the lower-case Latin `lower` is a word Greek chats keep in Latin
/// letters however it is typed: chat abbreviations ("lol", "fb", "thx"),
/// tech acronyms ("pc", "usb") and names of services ("youtube").
bool IsKeptLatin(std::string_view lower);

/// Whether the lower-case Latin `lower` is an English word that chats never
/// type for its Greek reading ("for" φορ, "and" αντ, "this" θεις), so that
/// it stays English in a Greek line too ("for real? den to pisteuw"). Not
/// "is" or "go", which Greeklish types for εις and 'γω.
bool IsEnglishFirst(std::string_view lower);

/// Whether the lower-case Latin `lower`, though an English word, is Greeklish
/// whenever a chat types it ("re" ρε, "den" δεν), so that no line with it
/// is taken for English ("re file nice").
bool IsGreeklishFirst(std::string_view lower);

/// Latin capitals letter by letter as Greek capitals, without digraphs or
/// accents, as acronyms are written ("AEK" → "ΑΕΚ").
std::u16string AcronymLetters(std::string_view upper);

}  // namespace zelt::restore
