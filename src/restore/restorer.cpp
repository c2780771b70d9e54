#include "restore/restorer.h"

#include <algorithm>
#include <deque>

#include "restore/candidates.h"
#include "restore/decoder.h"
#include "restore/fallback.h"
#include "restore/greek_letters.h"
#include "restore/language_model.h"
#include "restore/lexicon.h"
#include "restore/line_tokens.h"
#include "restore/model_format.h"
#include "restore/skeleton.h"

namespace zelt {
namespace restore {

// Roles of tokens besides a lattice index.
constexpr int kCopied = -1, kEnglish = -2, kLetters = -3;

/// Cached words are forgotten beyond this many.
constexpr std::size_t kCacheLimit = 200000;

struct TModel {
  TLexicon lexicon;
  TChannel channel{{}};
  TLanguageModel lm;
  TWeights weights;
  float closeMargin = TRestoreTuning{}.closeMargin;
  std::string englishText;
  std::vector<std::string_view> english;  // sorted, into englishText

  bool IsEnglish(std::string_view lower) const {
    return std::binary_search(english.begin(), english.end(), lower);
  }
};

}  // namespace restore

using namespace restore;

struct TRestoreScratch::TState {
  struct TWord {
    std::string text;
    std::uint64_t hash = 0;
    std::vector<TCandidate> candidates;
    bool english = false;  // kept as it is: English without a common Greek reading
  };
  /// Words seen so far: open addressing on the word's hash, into `words`.
  TWord& Lookup(std::string_view lower, bool& fresh);
  std::deque<TWord> words;  // stays in place while it grows: the lattice points into it
  struct TSlot {
    std::uint32_t word = 0;  // index + 1 into words; 0 = empty
    std::uint32_t tag = 0;   // low half of the word's hash, checked before the word
  };
  std::vector<TSlot> slots;
  std::vector<TToken> tokens;
  std::vector<bool> kept;
  std::vector<TLatticeWord> lattice;
  TDecoded decoded;
  std::vector<int> role;  // per token: kCopied, kEnglish, kLetters or a lattice index
  std::string lower;
  std::u16string form;
  std::vector<std::size_t> order;
};

TRestoreScratch::TState::TWord& TRestoreScratch::TState::Lookup(std::string_view lower,
                                                                bool& fresh) {
  const std::uint64_t hash = KeyHash(lower);
  const auto tag = static_cast<std::uint32_t>(hash);
  if (words.size() * 2 >= slots.size()) {
    slots.assign(std::max<std::size_t>(1024, words.size() * 4), TSlot{});
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < words.size(); ++i) {
      std::size_t at = (words[i].hash >> 32) & mask;
      while (slots[at].word != 0) at = (at + 1) & mask;
      slots[at] = {static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(words[i].hash)};
    }
  }
  const std::size_t mask = slots.size() - 1;
  std::size_t at = (hash >> 32) & mask;
  for (; slots[at].word != 0; at = (at + 1) & mask) {
    if (slots[at].tag != tag) continue;
    TWord& w = words[slots[at].word - 1];
    if (w.text == lower) {
      fresh = false;
      return w;
    }
  }
  fresh = true;
  words.emplace_back();
  slots[at] = {static_cast<std::uint32_t>(words.size()), tag};
  TWord& w = words.back();
  w.text.assign(lower);
  w.hash = hash;
  return w;
}

TRestoreScratch::TRestoreScratch() : state_(std::make_unique<TState>()) {}
TRestoreScratch::~TRestoreScratch() = default;

TRestorer::TRestorer(std::unique_ptr<TModel> model) : model_(std::move(model)) {}
TRestorer::TRestorer(TRestorer&&) noexcept = default;
TRestorer& TRestorer::operator=(TRestorer&&) noexcept = default;
TRestorer::~TRestorer() = default;

std::optional<TRestorer> TRestorer::FromModel(std::string_view bytes, std::string* error) {
  std::optional<TModelData> data = ParseModel(bytes, error);
  if (!data) return std::nullopt;
  auto model = std::make_unique<TModel>();
  const TRestoreTuning tuning;
  model->weights.channel = tuning.channelWeight;
  model->weights.language = tuning.languageWeight;
  model->weights.keep = tuning.candidatesPerWord;
  model->channel = TChannel(std::move(data->channel));
  if (!model->lm.Build(*data)) {
    if (error) *error = "word pairs are not in ascending order";
    return std::nullopt;
  }
  if (!model->lexicon.Build(std::move(data->forms), data->formCount, error)) return std::nullopt;
  model->englishText = std::move(data->english);
  std::string_view all = model->englishText;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find('\n', at);
    model->english.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  std::sort(model->english.begin(), model->english.end());
  return TRestorer(std::move(model));
}

std::size_t TRestorer::MemoryBytes() const {
  return model_->lexicon.MemoryBytes() + model_->lm.MemoryBytes() +
         std::size_t(kGreekSegmentCount) * kLatinSegmentCount + model_->englishText.capacity() +
         model_->english.capacity() * sizeof(std::string_view);
}

void TRestorer::SetTuning(const TRestoreTuning& tuning) {
  model_->weights.channel = tuning.channelWeight;
  model_->weights.language = tuning.languageWeight;
  model_->weights.keep = std::max<std::size_t>(1, tuning.candidatesPerWord);
  model_->closeMargin = tuning.closeMargin;
}

std::size_t TRestorer::FormCount() const {
  return model_->lexicon.Size();
}

TRestoredLine TRestorer::RestoreLine(std::u16string_view line, bool preserveHtml) const {
  TRestoreScratch scratch;
  TRestoredLine out;
  RestoreLine(line, preserveHtml, scratch, out);
  return out;
}

namespace {

TCasing CasingOf(std::u16string_view word) {
  std::size_t letters = 0, upper = 0;
  for (char16_t c : word) {
    if (c >= u'a' && c <= u'z') ++letters;
    if (c >= u'A' && c <= u'Z') ++letters, ++upper;
  }
  if (upper >= 2 && upper == letters) return TCasing::upper;
  for (char16_t c : word) {
    if (c >= u'A' && c <= u'Z') return TCasing::capital;
    if (c >= u'a' && c <= u'z') return TCasing::lower;
  }
  return TCasing::lower;
}

void CasedForm(const TLexicon& lexicon, std::uint32_t id, TCasing casing, std::u16string& out) {
  out.clear();
  AppendDecodedGreek(lexicon.Form(id), out);
  ApplyGreekCasing(out, casing);
}

}  // namespace

void TRestorer::RestoreLine(std::u16string_view line, bool preserveHtml, TRestoreScratch& scratch,
                            TRestoredLine& out) const {
  TRestoreScratch::TState& s = *scratch.state_;
  const TModel& m = *model_;
  out.text.clear();
  out.close.clear();
  SplitLine(line, preserveHtml, s.tokens, s.kept);
  if (s.words.size() >= kCacheLimit) {
    s.words.clear();
    s.slots.clear();
  }

  std::vector<int>& role = s.role;
  role.assign(s.tokens.size(), kCopied);
  std::size_t used = 0;
  bool lineStart = true, chained = false;
  const TCandidateFinder finder(m.lexicon, m.channel, m.lm, m.weights);
  for (std::size_t t = 0; t < s.tokens.size(); ++t) {
    const TToken& tok = s.tokens[t];
    if (tok.kind == TTokenKind::other) continue;
    if (tok.kind == TTokenKind::kept) {
      lineStart = chained = false;
      continue;
    }
    s.lower.clear();
    for (char16_t c : line.substr(tok.begin, tok.length))
      s.lower.push_back(static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c));
    bool fresh = false;
    TRestoreScratch::TState::TWord& entry = s.Lookup(s.lower, fresh);
    const std::vector<TCandidate>& cands = entry.candidates;
    if (fresh) {
      finder.Find(s.lower, entry.candidates);
      entry.english =
          s.lower.size() >= 2 && (cands.empty() || !m.lm.Seen(cands[0].id)) && m.IsEnglish(s.lower);
    }
    const bool english = entry.english;
    if (cands.empty() || english) {
      role[t] = english ? kEnglish : kLetters;
      lineStart = chained = false;
      continue;
    }
    if (used == s.lattice.size()) s.lattice.emplace_back();
    TLatticeWord& w = s.lattice[used];
    w.candidates = cands;
    w.followsPrevious = chained;
    w.atLineStart = lineStart;
    role[t] = static_cast<int>(used++);
    lineStart = false;
    chained = true;
  }
  Decode(std::span<const TLatticeWord>(s.lattice.data(), used), m.lm, m.weights, s.decoded);

  for (std::size_t t = 0; t < s.tokens.size(); ++t) {
    const TToken& tok = s.tokens[t];
    const std::u16string_view text = line.substr(tok.begin, tok.length);
    if (role[t] == kCopied || role[t] == kEnglish) {
      out.text.append(text);
      continue;
    }
    const TCasing casing = CasingOf(text);
    if (role[t] == kLetters) {
      std::string lower;
      for (char16_t c : text)
        lower.push_back(static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c));
      std::u16string greek = TransliterateWord(lower);
      ApplyGreekCasing(greek, casing);
      out.text.append(greek);
      continue;
    }
    const std::size_t k = static_cast<std::size_t>(role[t]);
    const auto& cands = s.lattice[k].candidates;
    const std::size_t best = s.decoded.best[k];
    const float* excess = s.decoded.excess.data() + s.decoded.offset[k];
    CasedForm(m.lexicon, cands[best].id, casing, s.form);
    const std::size_t begin = out.text.size();
    out.text.append(s.form);
    std::vector<std::size_t>& order = s.order;
    order.clear();
    for (std::size_t c = 0; c < cands.size(); ++c)
      if (c != best && excess[c] <= m.closeMargin) order.push_back(c);
    if (order.empty()) continue;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return excess[a] < excess[b]; });
    TRestoreChoice choice;
    for (std::size_t c : order) {
      std::u16string alt;
      CasedForm(m.lexicon, cands[c].id, casing, alt);
      if (alt != s.form && std::find(choice.alternatives.begin(), choice.alternatives.end(), alt) ==
                               choice.alternatives.end())
        choice.alternatives.push_back(std::move(alt));
    }
    if (choice.alternatives.empty()) continue;
    choice.begin = begin;
    choice.length = s.form.size();
    choice.input.assign(text);
    out.close.push_back(std::move(choice));
  }
}

}  // namespace zelt
