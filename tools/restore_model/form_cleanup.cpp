#include "restore_model/form_cleanup.h"

#include <algorithm>

#include "restore/greek_letters.h"

namespace zelt::restore {
namespace {

std::u16string Decoded(std::string_view form) {
  std::u16string out;
  AppendDecodedGreek(form, out);
  return out;
}

std::string Encoded(std::u16string_view word) {
  std::string out;
  EncodeGreekWord(word, out);
  return out;
}

bool HasTonos(char16_t c) {
  return StripTonos(c) != c;
}

// Second letters that make one vowel sound with the letter before (αι, ει, ου, αυ, ...).
bool JoinsPrevious(char16_t previous, char16_t c) {
  if (HasTonos(previous) || c == u'ϊ' || c == u'ϋ' || c == u'ΐ' || c == u'ΰ') return false;
  const char16_t p = StripTonos(previous), b = StripTonos(c);
  if (b == u'ι') return p == u'α' || p == u'ε' || p == u'ο' || p == u'υ';
  if (b == u'υ') return p == u'α' || p == u'ε' || p == u'ο' || p == u'η';
  return false;
}

// Per syllable of the written word (a vowel or a pair that sounds as one),
// whether it carries a tonos.
std::vector<bool> SyllableAccents(std::u16string_view word) {
  std::vector<bool> out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (!IsGreekVowel(word[i])) continue;
    if (i > 0 && IsGreekVowel(word[i - 1]) && JoinsPrevious(word[i - 1], word[i]))
      out.back() = out.back() || HasTonos(word[i]);
    else
      out.push_back(HasTonos(word[i]));
  }
  return out;
}

// One run of vowels whose last letter has the tonos, that letter sounding
// with the one before it (τρείς) or after an ι or υ that only glides into
// it (ποιός, γειά, μιά): a monosyllable as spoken, not a word of two (μία,
// δύο, ζωή, θεός).
bool AccentedMonosyllable(std::u16string_view word) {
  std::size_t runs = 0, accents = 0, at = word.size();
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (!IsGreekVowel(word[i])) continue;
    runs += i == 0 || !IsGreekVowel(word[i - 1]);
    if (HasTonos(word[i])) ++accents, at = i;
  }
  if (runs != 1 || accents != 1 || (at + 1 < word.size() && IsGreekVowel(word[at + 1])))
    return false;
  if (at == 0 || !IsGreekVowel(word[at - 1])) return true;
  const char16_t before = word[at - 1];
  return JoinsPrevious(before, word[at]) || before == u'ι' || before == u'υ';
}

std::u16string WithoutTonos(std::u16string word) {
  for (char16_t& c : word) c = StripTonos(c);
  return word;
}

// The modern form of an older ending (-σις, -σιν, -σεως after σ, ξ or ψ), or empty.
std::string ModernForm(std::u16string_view word, const TBareIndex& index) {
  const std::u16string bare = WithoutTonos(std::u16string(word));
  static constexpr std::pair<std::u16string_view, std::u16string_view> kEndings[] = {
      {u"ις", u"η"}, {u"ιν", u"η"}, {u"εως", u"ης"}};
  for (const auto& [old, modern] : kEndings) {
    if (bare.size() < old.size() + 2 || !bare.ends_with(old)) continue;
    const char16_t before = bare[bare.size() - old.size() - 1];
    if (before != u'σ' && before != u'ξ' && before != u'ψ') continue;
    const std::u16string stem = bare.substr(0, bare.size() - old.size());
    const auto found = index.find(Encoded(stem + std::u16string(modern)));
    if (found == index.end()) return {};
    // Where several forms share the letters, the one accented as the old form.
    if (found->second.size() == 1) return found->second.front();
    const std::u16string same =
        std::u16string(word.substr(0, stem.size())) + std::u16string(modern);
    return IndexHolds(index, Encoded(same)) ? Encoded(same) : std::string();
  }
  return {};
}

}  // namespace

std::string BareForm(std::string_view form) {
  return Encoded(WithoutTonos(Decoded(form)));
}

bool IndexHolds(const TBareIndex& index, std::string_view form) {
  const auto found = index.find(BareForm(form));
  return found != index.end() &&
         std::find(found->second.begin(), found->second.end(), form) != found->second.end();
}

std::string CleanForm(std::string_view form, const TBareIndex& index) {
  const std::u16string word = Decoded(form);
  if (AccentedMonosyllable(word))
    return word == u"ή" || word == u"πού" || word == u"πώς" || word == u"ό"
               ? std::string(form)
               : Encoded(WithoutTonos(word));
  const std::vector<bool> accents = SyllableAccents(word);
  const auto count = std::count(accents.begin(), accents.end(), true);
  if (count >= 2) {
    std::size_t last = word.size(), first = word.size();
    for (std::size_t i = 0; i < word.size(); ++i)
      if (HasTonos(word[i])) (first == word.size() ? first : last) = i;
    std::u16string withoutLast = word, withoutFirst = word;
    withoutLast[last] = StripTonos(word[last]);
    withoutFirst[first] = StripTonos(word[first]);
    const std::size_t n = accents.size();
    const bool enclitic = count == 2 && n >= 3 && accents[n - 1] && accents[n - 3];
    const std::string base = Encoded(withoutLast);
    if (enclitic && IndexHolds(index, base))
      return CleanForm(base, index) == base ? std::string(form) : std::string();
    if (IndexHolds(index, base)) return CleanForm(base, index);
    const std::string other = Encoded(withoutFirst);
    return IndexHolds(index, other) ? CleanForm(other, index) : std::string();
  }
  const std::string modern = ModernForm(word, index);
  return modern.empty() ? std::string(form) : modern;
}

}  // namespace zelt::restore
