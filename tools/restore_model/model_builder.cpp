#include "restore_model/model_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/utf8.h"
#include "restore/accent_endings.h"
#include "restore/greek_letters.h"
#include "restore/language_model.h"
#include "restore/line_tokens.h"
#include "restore/model_format.h"
#include "restore/skeleton.h"
#include "restore_model/form_cleanup.h"

namespace zelt::restore {
namespace {

/// An ending's accent place is kept when this many forms end so, and at
/// least this share of them have the place.
constexpr std::size_t kAccentEndingForms = 3;
constexpr double kAccentEndingShare = 0.5;

/// Discount of the unigram and pair estimates (absolute discounting).
constexpr double kUnigramDiscount = 0.5;
constexpr double kPairDiscount = 0.75;
/// Share of the word costs that more running Greek text has, when there is
/// some: small, as it is other kinds of text than the sentences.
constexpr double kGreekTextWeight = 0.02;
/// Channel smoothing: pseudo-count of every spelling, and the number of spellings assumed.
constexpr double kChannelPrior = 0.5;
constexpr double kChannelSpellings = 20;
/// Forms after which the ending of the next word is modelled, and the weight of
/// the overall ending distribution in each of their estimates.
constexpr std::size_t kSuffixContexts = 512;
constexpr double kSuffixPrior = 1000;

struct TGreekToken {
  std::string Form;     // Windows-1253, lower case; empty when not a usable Greek word
  bool Breaks = false;  // ends the chain of word pairs
};

bool IsAsciiAlnum(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Runs of Greek letters, Latin letters or digits; every run is one token.
std::vector<TGreekToken> GreekTokens(std::u16string_view line) {
  std::vector<TGreekToken> out;
  for (std::size_t i = 0; i < line.size();) {
    const bool greek = IsGreekLetter(line[i]);
    if (!greek && !IsAsciiAlnum(line[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    bool digitsOnly = true;
    std::size_t upper = 0;
    while (j < line.size() && (IsGreekLetter(line[j]) || IsAsciiAlnum(line[j]))) {
      digitsOnly &= IsDigit(line[j]);
      upper += IsGreekLetter(line[j]) && GreekToLower(line[j]) != line[j];
      ++j;
    }
    TGreekToken tok;
    const std::u16string_view run = line.substr(i, j - i);
    const bool allCaps = upper >= 2 && upper == run.size();
    if (digitsOnly) {
      i = j;
      continue;  // numbers neither count nor break the chain, as in the restorer
    }
    if (allCaps || !EncodeGreekWord(run, tok.Form)) {
      tok.Form.clear();
      tok.Breaks = true;
    }
    out.push_back(std::move(tok));
    i = j;
  }
  return out;
}

// Runs of letters and digits of any script: how the two sides of a pair line up.
std::vector<std::u16string_view> AlignmentWords(std::u16string_view line) {
  std::vector<std::u16string_view> out;
  for (std::size_t i = 0; i < line.size();) {
    if (!IsGreekLetter(line[i]) && !IsAsciiAlnum(line[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < line.size() && (IsGreekLetter(line[j]) || IsAsciiAlnum(line[j]))) ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

bool LowerGreeklish(std::u16string_view word, std::string& out) {
  out.clear();
  bool letter = false;
  for (char16_t c : word) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c >= u'a' && c <= u'z')
      letter = true;
    else if (c != u'3' && c != u'4' && c != u'8')
      return false;
    out.push_back(static_cast<char>(c));
  }
  return letter;
}

// One tonos on a word of two or more vowel groups, at most one on a shorter word.
bool WrittenAsGreek(std::string_view form) {
  int accents = 0, groups = 0;
  bool inVowels = false;
  for (char c : form) {
    const TGreekLetterInfo& info = GreekLetterInfo(static_cast<std::uint8_t>(c));
    accents += info.Accent;
    const bool vowel = IsGreekVowel(kGreekCodeChars[static_cast<std::uint8_t>(c)]);
    groups += vowel && !inVowels;
    inVowels = vowel;
  }
  return groups >= 2 ? accents == 1 : accents <= 1;
}

// Finds the cheapest Greeklish segmentation whose key is the Greek key.
class TAligner final : public TKeySink {
 public:
  TAligner(const TSkeleton& greek, const std::vector<double>& costs)
      : greek_(greek), costs_(costs), target_(KeyHash(greek.KeyText())) {}

  bool Key(const TSkeleton& latin, std::uint64_t keyHash) override {
    if (keyHash != target_ || latin.KeyText() != greek_.KeyText()) return true;
    double cost = 0;
    for (std::size_t k = 0; k < latin.Size; ++k)
      cost += costs_[std::size_t(greek_.Greek[k]) * kLatinSegmentCount + latin.Latin[k]];
    if (!found_ || cost < bestCost_) {
      found_ = true;
      bestCost_ = cost;
      std::copy(latin.Latin, latin.Latin + latin.Size, best_);
    }
    return true;
  }

  bool found() const { return found_; }
  const std::uint16_t* best() const { return best_; }

 private:
  const TSkeleton& greek_;
  const std::vector<double>& costs_;
  std::uint64_t target_;
  bool found_ = false;
  double bestCost_ = 0;
  std::uint16_t best_[kMaxKeyLength];
};

std::string Utf8(std::u16string_view s) {
  return EncodeUtf8(s);
}

// The accent endings' records (accent_endings.h) of `forms`, each ended by
// '\n': per ending, the place most of its forms have; shorter endings first,
// so that an ending is kept only where it tells more than the one a letter
// shorter.
std::vector<std::uint8_t> LearnAccentEndings(std::string_view forms) {
  std::map<std::string, std::map<std::pair<std::uint8_t, std::uint8_t>, std::size_t>> counts;
  std::u16string word;
  for (std::size_t at = 0; at < forms.size();) {
    const std::size_t end = forms.find('\n', at);
    word.clear();
    AppendDecodedGreek(forms.substr(at, end - at), word);
    at = end + 1;
    const std::optional<TAccentPlace> place = AccentPlaceOf(word);
    if (!place) continue;
    for (std::size_t length = kAccentEndingMin; length <= kAccentEndingMax; ++length) {
      const std::string key = AccentEndingKey(word, length);
      if (!key.empty()) ++counts[key][{place->Group, place->Letter}];
    }
  }
  // What the records give each ending: its own place, or its shorter ending's.
  std::map<std::string, TAccentPlace> given;
  std::vector<std::pair<std::string, TAccentPlace>> kept;
  for (std::size_t length = kAccentEndingMin; length <= kAccentEndingMax; ++length)
    for (const auto& [key, places] : counts) {
      if (key.size() != length) continue;
      std::size_t total = 0, most = 0;
      TAccentPlace best;
      for (const auto& [place, n] : places) {
        total += n;
        if (n > most) most = n, best = {place.first, place.second};
      }
      const auto shorter = given.find(key.substr(1));
      const bool own = total >= kAccentEndingForms && most >= kAccentEndingShare * total;
      if (own && (shorter == given.end() || !(shorter->second == best)))
        kept.emplace_back(key, best);
      if (own)
        given[key] = best;
      else if (shorter != given.end())
        given[key] = shorter->second;
    }
  std::sort(kept.begin(), kept.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::uint8_t> records;
  for (const auto& [key, place] : kept) {
    const std::size_t at = records.size();
    records.resize(at + kAccentEndingRecord, 0);
    std::copy(key.begin(), key.end(), records.begin() + at);
    records[at + kAccentEndingMax] = place.Group;
    records[at + kAccentEndingMax + 1] = place.Letter;
  }
  return records;
}

std::vector<std::uint8_t> LearnChannel(const TModelSources& sources, TModelBuildReport& report) {
  struct TWordPair {
    TSkeleton Skeleton;  // of the Greek word
    std::string Latin;
    std::u16string_view Text;
  };
  std::vector<TWordPair> words;
  std::string greekForm, latin;
  for (const auto& [greekLine, latinLine] : sources.Pairs) {
    const auto g = AlignmentWords(greekLine);
    const auto l = AlignmentWords(latinLine);
    if (g.size() != l.size()) continue;
    for (std::size_t i = 0; i < g.size(); ++i) {
      if (!EncodeGreekWord(g[i], greekForm) || !LowerGreeklish(l[i], latin)) continue;
      TWordPair w;
      if (!GreekSkeleton(greekForm, w.Skeleton)) continue;
      w.Latin = latin;
      w.Text = g[i];
      words.push_back(std::move(w));
    }
  }
  const std::size_t cells = std::size_t(kGreekSegmentCount) * kLatinSegmentCount;
  std::vector<double> costs(cells, 0.0);
  std::vector<double> counts;
  // Two rounds: the first takes the first matching segmentation, the second the cheapest.
  for (int round = 0; round < 2; ++round) {
    counts.assign(cells, 0.0);
    report.AlignedWords = report.UnalignedWords = 0;
    report.UnalignedExamples.clear();
    for (const TWordPair& w : words) {
      TAligner aligner(w.Skeleton, costs);
      ExpandGreeklish(w.Latin, 4096, aligner);
      if (!aligner.found()) {
        ++report.UnalignedWords;
        if (report.UnalignedExamples.size() < 200)
          report.UnalignedExamples.push_back(Utf8(w.Text) + " " + w.Latin);
        continue;
      }
      ++report.AlignedWords;
      for (std::size_t k = 0; k < w.Skeleton.Size; ++k)
        counts[std::size_t(w.Skeleton.Greek[k]) * kLatinSegmentCount + aligner.best()[k]] += 1;
    }
    for (int g = 0; g < kGreekSegmentCount; ++g) {
      double total = 0;
      for (int l = 0; l < kLatinSegmentCount; ++l) total += counts[g * kLatinSegmentCount + l];
      for (int l = 0; l < kLatinSegmentCount; ++l) {
        const double p = (counts[g * kLatinSegmentCount + l] + kChannelPrior) /
                         (total + kChannelPrior * kChannelSpellings);
        costs[g * kLatinSegmentCount + l] = -std::log(p);
      }
    }
  }
  std::vector<std::uint8_t> out(cells);
  for (std::size_t i = 0; i < cells; ++i) out[i] = QuantiseCost(costs[i]);
  return out;
}

}  // namespace

TModelData BuildModelData(const TModelSources& sources, TModelBuildReport* reportOut) {
  TModelBuildReport report;
  TModelData model;
  model.Channel = LearnChannel(sources, report);

  // Forms: the dictionary, and words of the Greek sentences it lacks that are
  // written as Greek writes them (one tonos on a word of several syllables).
  // A sentence word with a missing or extra tonos that differs from a
  // dictionary form only in its accents is a misspelling of it, and counts for
  // that form when no other form competes.
  // Forms that Greek spelling writes otherwise are counted as the form it
  // writes (`cleaned`: the form, or empty to leave it out).
  std::unordered_map<std::string, double> counts;
  TSkeleton skeleton;
  std::string form;
  TBareIndex byBare;
  // Forms the dictionary writes only with a capital: names.
  std::unordered_map<std::string, bool> capitalOnly;
  for (const std::u16string& word : sources.Dictionary) {
    if (!EncodeGreekWord(word, form) || !GreekSkeleton(form, skeleton)) continue;
    const bool capital = GreekToLower(word[0]) != word[0];
    const auto [at, fresh] = capitalOnly.emplace(form, capital);
    if (!fresh) at->second = at->second && capital;
    if (counts.emplace(form, 0.0).second) byBare[BareForm(form)].push_back(form);
  }
  std::unordered_map<std::string, std::string> cleaned;
  auto clean = [&](const std::vector<std::string>& forms) {
    for (const std::string& f : forms) {
      std::string to = CleanForm(f, byBare);
      if (to != f) cleaned.emplace(f, std::move(to));
    }
    for (const auto& [from, to] : cleaned) {
      counts.erase(from);
      if (!to.empty() && GreekSkeleton(to, skeleton)) counts.emplace(to, 0.0);
    }
    byBare.clear();
    for (const auto& entry : counts) byBare[BareForm(entry.first)].push_back(entry.first);
    for (auto& entry : byBare) std::sort(entry.second.begin(), entry.second.end());
  };
  std::vector<std::string> dictionaryForms;
  dictionaryForms.reserve(counts.size());
  for (const auto& entry : counts) dictionaryForms.push_back(entry.first);
  std::sort(dictionaryForms.begin(), dictionaryForms.end());
  clean(dictionaryForms);
  auto redirect = [&](TGreekToken& t) {
    const auto to = cleaned.find(t.Form);
    if (to == cleaned.end()) return false;
    t.Form = to->second;
    t.Breaks = t.Form.empty() || !counts.count(t.Form);
    if (t.Breaks) t.Form.clear();
    return true;
  };
  std::vector<std::vector<TGreekToken>> lines;
  std::vector<bool> questions, sentenceEnds;
  const auto addLine = [&](std::u16string_view greek) {
    lines.push_back(GreekTokens(greek));
    questions.push_back(EndsAsQuestion(greek));
    sentenceEnds.push_back(EndsAsSentence(greek));
  };
  for (const auto& pair : sources.Pairs) addLine(pair.first);
  for (const std::u16string& sentence : sources.Sentences) addLine(sentence);
  std::vector<std::string> added;
  for (auto& tokens : lines)
    for (TGreekToken& t : tokens) {
      if (t.Form.empty() || redirect(t) || counts.count(t.Form)) continue;
      const bool written = WrittenAsGreek(t.Form);
      const auto same = written ? byBare.end() : byBare.find(BareForm(t.Form));
      if (same != byBare.end()) {
        if (same->second.size() == 1)
          t.Form = same->second.front();
        else
          t.Form.clear(), t.Breaks = true;
        continue;
      }
      if (written && GreekSkeleton(t.Form, skeleton)) {
        counts.emplace(t.Form, 0.0);
        added.push_back(t.Form);
      } else {
        t.Form.clear(), t.Breaks = true;
      }
    }
  // Forms of the sentences, cleaned with the dictionary's and each other's help.
  for (const std::string& f : added) byBare[BareForm(f)].push_back(f);
  std::sort(added.begin(), added.end());
  clean(added);
  for (auto& tokens : lines)
    for (TGreekToken& t : tokens)
      if (!t.Form.empty()) redirect(t);
  // A question that starts with που or πως asks where or how: the sentences
  // often leave out the accent that tells these from the relative words, and
  // the question's start would learn the misspelling.
  static const std::string kWhere = "\xF0\xEF\xF5", kWhereAsked = "\xF0\xEF\xFD";  // που πού
  static const std::string kHow = "\xF0\xF9\xF2", kHowAsked = "\xF0\xFE\xF2";      // πως πώς
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (!questions[n] || lines[n].empty()) continue;
    std::string& first = lines[n].front().Form;
    if (first == kWhere && counts.count(kWhereAsked)) first = kWhereAsked;
    if (first == kHow && counts.count(kHowAsked)) first = kHowAsked;
  }
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(counts.size());
  for (const auto& entry : counts) {
    GreekSkeleton(entry.first, skeleton);
    keyed.emplace_back(skeleton.KeyText(), entry.first);
  }
  std::sort(keyed.begin(), keyed.end());
  std::unordered_map<std::string, std::uint32_t> ids;
  for (const auto& [key, f] : keyed) {
    ids.emplace(f, static_cast<std::uint32_t>(ids.size()));
    model.Forms.append(f);
    model.Forms.push_back('\n');
  }
  model.FormCount = static_cast<std::uint32_t>(keyed.size());
  const std::uint32_t lineStart = LineStartId(model.FormCount);
  const std::uint32_t questionStart = QuestionStartId(model.FormCount);
  const std::uint32_t idCount = model.FormCount + kLineStartIds;  // forms and line starts
  const std::uint32_t lineEnd = LineEndId(model.FormCount);

  // Word and pair counts. No pairs lead from a name: the word after a name
  // tells little about which of two names of the same letters it is
  // ("Αθηνά είναι" once against Αθήνα fifty times), so its own count decides.
  std::vector<bool> isName(idCount, false);
  for (std::uint32_t i = 0; i < model.FormCount; ++i) {
    const auto at = capitalOnly.find(keyed[i].second);
    isName[i] = at != capitalOnly.end() && at->second;
  }
  std::vector<double> unigram(model.FormCount, 0.0);
  std::map<std::uint64_t, double> pairs;
  std::vector<double> leftTotal(idCount, 0.0);
  std::vector<double> leftKinds(idCount, 0.0);
  double ends = 0;  // lines that end a sentence with a form
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::uint32_t previous = questions[n] ? questionStart : lineStart;
    bool chained = true;
    for (const TGreekToken& t : lines[n]) {
      const auto it = t.Breaks ? ids.end() : ids.find(t.Form);
      if (it == ids.end()) {
        chained = false;
        continue;
      }
      unigram[it->second] += 1;
      if (chained && !isName[previous]) pairs[std::uint64_t(previous) << 32 | it->second] += 1;
      previous = it->second;
      chained = true;
    }
    // The sentence's end, as the word after its last one; a line without a
    // mark at its end may break off mid-sentence.
    if (sentenceEnds[n] && chained && previous < lineStart) {
      ends += 1;
      if (!isName[previous]) pairs[std::uint64_t(previous) << 32 | lineEnd] += 1;
    }
  }
  // More running Greek text: frequencies of the forms already known, mixed
  // into those of the sentences; not for pairs.
  std::vector<double> more(model.FormCount, 0.0);
  double moreTotal = 0;
  for (const std::u16string& line : sources.GreekText)
    for (const TGreekToken& t : GreekTokens(line)) {
      const auto it = t.Breaks ? ids.end() : ids.find(t.Form);
      if (it == ids.end()) continue;
      more[it->second] += 1;
      moreTotal += 1;
    }
  double total = 0, seen = 0;
  for (double c : unigram) {
    total += c;
    seen += c > 0;
  }
  const double unseen = std::max(1.0, double(model.FormCount) - seen);
  const double floorCost =
      total > 0 ? -std::log(kUnigramDiscount * seen / total / unseen) : -std::log(1.0 / unseen);
  std::vector<double> unigramCost(model.FormCount);
  model.Unigram.resize(model.FormCount);
  for (std::uint32_t i = 0; i < model.FormCount; ++i) {
    unigramCost[i] =
        unigram[i] > 0 ? -std::log((unigram[i] - kUnigramDiscount) / total) : floorCost;
    if (more[i] > 0)
      unigramCost[i] = -std::log((1 - kGreekTextWeight) * std::exp(-unigramCost[i]) +
                                 kGreekTextWeight * more[i] / moreTotal);
    model.Unigram[i] = QuantiseCost(unigramCost[i]);
  }
  // The floor is the largest cost, so "seen" means "below the floor".
  const std::uint8_t floorByte = QuantiseCost(floorCost);
  for (std::uint8_t& u : model.Unigram)
    if (u >= floorByte) u = floorByte;
  for (std::uint32_t i = 0; i < model.FormCount; ++i)
    if ((unigram[i] > 0 || more[i] > 0) && model.Unigram[i] == floorByte)
      model.Unigram[i] = floorByte - 1;
  // A line's end, counted as one more word would be.
  const double lineEndCost = total > 0 && ends > 0 ? -std::log(ends / total) : 0.0;
  model.LineEnd = QuantiseCost(lineEndCost);
  const auto costOf = [&](std::uint32_t id) {
    return id == lineEnd ? lineEndCost : unigramCost[id];
  };

  for (const auto& [key, c] : pairs) {
    leftTotal[key >> 32] += c;
    leftKinds[key >> 32] += 1;
  }
  model.Backoff.resize(idCount);
  for (std::size_t i = 0; i < model.Backoff.size(); ++i) {
    const double alpha = leftTotal[i] > 0 ? kPairDiscount * leftKinds[i] / leftTotal[i] : 1.0;
    // 0 is kept for words without stored pairs: the restorer skips looking those up.
    model.Backoff[i] =
        leftTotal[i] > 0 ? std::max<std::uint8_t>(1, QuantiseCost(-std::log(alpha))) : 0;
  }
  std::vector<std::pair<std::uint32_t, std::uint8_t>> stored;
  for (const auto& [key, c] : pairs) {
    const auto first = static_cast<std::uint32_t>(key >> 32);
    const auto second = static_cast<std::uint32_t>(key & 0xFFFFFFFF);
    const double alpha = kPairDiscount * leftKinds[first] / leftTotal[first];
    const double p = (c - kPairDiscount) / leftTotal[first] + alpha * std::exp(-costOf(second));
    stored.emplace_back(PairKey(first, second), QuantiseCost(-std::log(p)));
  }
  std::sort(stored.begin(), stored.end());
  for (const auto& [key, cost] : stored) {
    if (!model.BigramKeys.empty() && model.BigramKeys.back() == key) continue;  // hash collision
    model.BigramKeys.push_back(key);
    model.BigramCosts.push_back(cost);
  }

  // Endings of the word after a frequent form ("της" before "-ας", "τις" before "-ες").
  std::vector<std::uint32_t> byCount(model.FormCount);
  for (std::uint32_t i = 0; i < model.FormCount; ++i) byCount[i] = i;
  std::stable_sort(byCount.begin(), byCount.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return unigram[a] > unigram[b]; });
  for (std::uint32_t id : byCount) {
    if (model.SuffixContexts.size() == kSuffixContexts || unigram[id] == 0) break;
    model.SuffixContexts.push_back(id);
  }
  std::sort(model.SuffixContexts.begin(), model.SuffixContexts.end());
  std::vector<std::uint16_t> suffixOf(model.FormCount);
  for (std::uint32_t i = 0; i < model.FormCount; ++i) suffixOf[i] = FormSuffix(keyed[i].second);
  const std::size_t contexts = model.SuffixContexts.size();
  // A frequent form has a row of its own; the others share their ending's,
  // for the endings that lead a pair.
  constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> ownRow(model.FormCount, kNoRow);
  for (std::size_t k = 0; k < contexts; ++k) ownRow[model.SuffixContexts[k]] = k;
  const auto counted = [&](std::uint64_t key) {
    return (key >> 32) < lineStart && (key & 0xFFFFFFFF) != lineEnd;
  };
  std::vector<bool> leads(kSuffixCount, false);
  for (const auto& [key, c] : pairs)
    if (counted(key) && ownRow[key >> 32] == kNoRow) leads[suffixOf[key >> 32]] = true;
  std::vector<std::size_t> endingRow(kSuffixCount, 0);
  for (int x = 0; x < kSuffixCount; ++x)
    if (leads[x]) {
      endingRow[x] = contexts + model.SuffixEndings.size();
      model.SuffixEndings.push_back(x);
    }
  const std::size_t rows = contexts + model.SuffixEndings.size();
  std::vector<double> base(kSuffixCount, 0.0), after(rows * kSuffixCount, 0.0);
  std::vector<double> afterTotal(rows, 0.0);
  double baseTotal = 0;
  for (const auto& [key, c] : pairs) {
    if (!counted(key)) continue;
    const auto first = static_cast<std::uint32_t>(key >> 32);
    const std::uint16_t suffix = suffixOf[key & 0xFFFFFFFF];
    base[suffix] += c;
    baseTotal += c;
    const std::size_t k = ownRow[first] != kNoRow ? ownRow[first] : endingRow[suffixOf[first]];
    after[k * kSuffixCount + suffix] += c;
    afterTotal[k] += c;
  }
  std::vector<double> baseP(kSuffixCount);
  model.SuffixBase.resize(kSuffixCount);
  for (int x = 0; x < kSuffixCount; ++x) {
    baseP[x] = (base[x] + 0.5) / (baseTotal + 0.5 * kSuffixCount);
    model.SuffixBase[x] = QuantiseCost(-std::log(baseP[x]));
  }
  model.SuffixCosts.resize(rows * kSuffixCount);
  for (std::size_t k = 0; k < rows; ++k)
    for (int x = 0; x < kSuffixCount; ++x) {
      const double p =
          (after[k * kSuffixCount + x] + kSuffixPrior * baseP[x]) / (afterTotal[k] + kSuffixPrior);
      model.SuffixCosts[k * kSuffixCount + x] = QuantiseCost(-std::log(p));
    }

  std::vector<std::string> english;
  for (const std::string& w : sources.English)
    if (w.size() >= 2 &&
        std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      english.push_back(w);
  std::sort(english.begin(), english.end());
  english.erase(std::unique(english.begin(), english.end()), english.end());
  for (const std::string& w : english) model.English.append(w).push_back('\n');

  model.AccentEndings = LearnAccentEndings(model.Forms);

  report.Forms = model.FormCount;
  report.WordPairs = model.BigramKeys.size();
  if (reportOut) *reportOut = std::move(report);
  return model;
}

std::string BuildModel(const TModelSources& sources, TModelBuildReport* report) {
  return SerializeModel(BuildModelData(sources, report));
}

}  // namespace zelt::restore
