#include "restore/fallback.h"

#include <array>
#include <optional>
#include <utility>

#include "restore/greek_letters.h"

namespace zelt::restore {
namespace {

constexpr std::array<std::pair<std::string_view, std::u16string_view>, 12> kDigraphs = {{
    {"th", u"θ"},
    {"ch", u"χ"},
    {"kh", u"χ"},
    {"ph", u"φ"},
    {"ps", u"ψ"},
    {"ks", u"ξ"},
    {"ou", u"ου"},
    {"oy", u"ου"},
    {"mp", u"μπ"},
    {"mb", u"μπ"},
    {"nt", u"ντ"},
    {"gk", u"γκ"},
}};

// a-z in order.
constexpr std::u16string_view kSingles[26] = {
    u"α", u"μπ", u"κ", u"δ", u"ε", u"φ", u"γ", u"η",  u"ι", u"τζ", u"κ", u"λ", u"μ",
    u"ν", u"ο",  u"π", u"κ", u"ρ", u"σ", u"τ", u"ου", u"β", u"ω",  u"χ", u"υ", u"ζ"};

// Endings of Greek surnames with their spelling and accent, which letter by
// letter would miss ("-idis" is -ίδης, not -ίδις; -όπουλος is accented three
// syllables from the end). Longer endings first.
constexpr std::array<std::pair<std::string_view, std::u16string_view>, 14> kNameEndings = {{
    {"ogiannis", u"ογιάννης"},
    {"opoulos", u"όπουλος"},
    {"opoulou", u"οπούλου"},
    {"iadis", u"ιάδης"},
    {"iadhs", u"ιάδης"},
    {"oulis", u"ούλης"},
    {"oulhs", u"ούλης"},
    {"oglou", u"όγλου"},
    {"idis", u"ίδης"},
    {"idhs", u"ίδης"},
    {"idou", u"ίδου"},
    {"akis", u"άκης"},
    {"akhs", u"άκης"},
    {"akos", u"άκος"},
}};

std::u16string Letters(std::string_view word) {
  std::u16string out;
  for (std::size_t i = 0; i < word.size();) {
    bool done = false;
    for (const auto& [latin, greek] : kDigraphs)
      if (word.substr(i, 2) == latin) {
        out.append(greek);
        i += 2;
        done = true;
        break;
      }
    if (done) continue;
    const char c = word[i++];
    // Greek hardly puts a vowel after η but often after χ ("hioni" = χιόνι); ηυ is the exception.
    const char next = i < word.size() ? word[i] : '\0';
    if (c == 'h' && next != '\0' && std::string_view("aeiow").find(next) != std::string_view::npos)
      out.push_back(u'χ');
    else if (c >= 'a' && c <= 'z')
      out.append(kSingles[c - 'a']);
    else if (c == '8')
      out.push_back(u'θ');
    else if (c == '3')
      out.push_back(u'ξ');
    else if (c == '4')
      out.push_back(u'ψ');
    else
      out.push_back(static_cast<char16_t>(c));
  }
  return out;
}

}  // namespace

// The genitive and accusative of the surnames above, and women's surnames
// (Μπακογιάννη), which common words share as their own endings (-άκι,
// -ίδι, -ούλι). Longer endings first.
constexpr std::array<std::pair<std::string_view, std::u16string_view>, 10> kNameOnlyEndings = {{
    {"ogianni", u"ογιάννη"},
    {"ogiannh", u"ογιάννη"},
    {"iadi", u"ιάδη"},
    {"iadh", u"ιάδη"},
    {"ouli", u"ούλη"},
    {"oulh", u"ούλη"},
    {"aki", u"άκη"},
    {"akh", u"άκη"},
    {"idi", u"ίδη"},
    {"idh", u"ίδη"},
}};

std::u16string TransliterateWord(std::string_view word, bool name, const TAccentEndings& endings) {
  const auto withEnding = [&](const auto& endings) -> std::optional<std::u16string> {
    for (const auto& [latin, greek] : endings) {
      // A stem of two letters at least, so that the ending is an ending.
      if (word.size() >= latin.size() + 2 && word.ends_with(latin)) {
        std::u16string out = Letters(word.substr(0, word.size() - latin.size()));
        return out.append(greek);
      }
    }
    return std::nullopt;
  };
  if (std::optional<std::u16string> out = withEnding(kNameEndings)) return *out;
  if (name)
    if (std::optional<std::u16string> out = withEnding(kNameOnlyEndings)) return *out;
  std::u16string out = Letters(word);
  // A Greek word that ends in -ις after a consonant is rare and archaic; an
  // unknown one is most often a name in -ης ("Fortounis").
  if (word.size() >= 4 && word.ends_with("is") &&
      std::string_view("aeiouyw").find(word[word.size() - 3]) == std::string_view::npos &&
      out.ends_with(u"ισ"))
    out[out.size() - 2] = u'η';
  if (!PutAccent(out, endings.PlaceFor(out))) PutAccent(out, UsualAccentPlace(out));
  if (!out.empty() && out.back() == u'σ') out.back() = u'ς';
  return out;
}

}  // namespace zelt::restore
