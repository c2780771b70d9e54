#include "restore/candidates.h"

#include <algorithm>

#include "restore/greek_letters.h"
#include "restore/skeleton.h"

namespace zelt::restore {
namespace {

class TCollector final : public TKeySink {
 public:
  TCollector(const TLexicon& lexicon, const TChannel& channel, std::vector<TCandidate>& out)
      : lexicon_(lexicon), channel_(channel), out_(out) {}

  bool Key(const TSkeleton& latin, std::uint64_t keyHash) override {
    const TLexicon::TGroup group = lexicon_.Find(keyHash);
    for (std::uint32_t id = group.First; id < group.First + group.Count; ++id) {
      // Forms are found by hash alone, so the key texts are compared too: a form whose key merely
      // collides is skipped.
      if (!GreekSkeleton(lexicon_.Form(id), greek_) || greek_.KeyText() != latin.KeyText())
        continue;
      float cost = 0;
      // Pairs the k-th Greek segment with the k-th Latin one, which relies on the key match above.
      for (std::size_t k = 0; k < greek_.Size; ++k)
        cost += channel_.Cost(greek_.Greek[k], latin.Latin[k]);
      // Several keys of one word can lead to the same form; it stays listed once, at its cheapest
      // spelling.
      auto same =
          std::find_if(out_.begin(), out_.end(), [id](const TCandidate& c) { return c.Id == id; });
      if (same == out_.end())
        out_.push_back({id, cost, 0, 0, 0, kNoSuffixContext});
      else
        same->Channel = std::min(same->Channel, cost);
    }
    return true;
  }

 private:
  const TLexicon& lexicon_;
  const TChannel& channel_;
  std::vector<TCandidate>& out_;
  TSkeleton greek_;
};

}  // namespace

std::uint8_t FormTraits(std::string_view form) {
  // μου σου του της μας σας τους τον την το τα τις τη με σε, in Windows-1253 codes.
  static constexpr std::string_view kEnclitics[] = {
      "\xEC\xEF\xF5", "\xF3\xEF\xF5",     "\xF4\xEF\xF5", "\xF4\xE7\xF2", "\xEC\xE1\xF2",
      "\xF3\xE1\xF2", "\xF4\xEF\xF5\xF2", "\xF4\xEF\xED", "\xF4\xE7\xED", "\xF4\xEF",
      "\xF4\xE1",     "\xF4\xE9\xF2",     "\xF4\xE7",     "\xEC\xE5",     "\xF3\xE5"};
  std::uint8_t traits = 0;
  int accents = 0;
  for (char c : form) accents += GreekLetterInfo(static_cast<std::uint8_t>(c)).Accent;
  if (accents >= 2) traits |= kTwoAccents;
  // The longest enclitic, τους, has four bytes, so longer forms skip the list. For μου the result
  // is kEnclitic | kVowelEnd, 2 + 4 = 6.
  if (form.size() <= 4)
    for (std::string_view e : kEnclitics)
      if (form == e) traits |= kEnclitic;
  if (!form.empty() && IsGreekVowel(kGreekCodeChars[static_cast<std::uint8_t>(form.back())]))
    traits |= kVowelEnd;
  return traits;
}

float TChannel::Cost(int greek, int latin) const {
  // One row per Greek segment, one column per Latin segment; neither index is checked here.
  return costs_[std::size_t(greek) * kLatinSegmentCount + latin] * kCostStep;
}

void TCandidateFinder::Find(std::string_view word, std::vector<TCandidate>& out) const {
  out.clear();
  out.reserve(16);
  TCollector collector(lexicon_, channel_, out);
  ExpandGreeklish(word, weights_.MaxKeys, collector, lexicon_.Prefixes());
  // Needed before out.front() below, which an empty list does not have.
  if (out.empty()) return;
  for (TCandidate& c : out)
    c.Score = weights_.Channel * c.Channel + weights_.Language * lm_.Unigram(c.Id);
  // Ties broken by id, so that the order never depends on the sort.
  std::sort(out.begin(), out.end(), [](const TCandidate& a, const TCandidate& b) {
    return a.Score < b.Score || (a.Score == b.Score && a.Id < b.Id);
  });
  // Sorted, the first is the best: at a score of 2 and a window of 6, candidates up to and
  // including 8 stay, within the limit of Keep.
  const float limit = out.front().Score + weights_.Window;
  std::size_t keep = 0;
  while (keep < out.size() && keep < weights_.Keep && out[keep].Score <= limit) ++keep;
  out.resize(keep);
  // Done after the cut, so dropped candidates cost no lookups.
  for (TCandidate& c : out) Describe(c);
}

void TCandidateFinder::Describe(TCandidate& c) const {
  const std::string_view form = lexicon_.Form(c.Id);
  c.Traits = FormTraits(form);
  c.Suffix = FormSuffix(form);
  c.Context = lm_.SuffixContext(c.Id, c.Suffix);
}

void TCandidateFinder::Add(std::span<const std::uint32_t> ids, float channel,
                           std::vector<TCandidate>& out) const {
  for (std::uint32_t id : ids) {
    // A form already listed keeps its own cost, even if `channel` is lower.
    if (std::any_of(out.begin(), out.end(), [id](const TCandidate& c) { return c.Id == id; }))
      continue;
    TCandidate& c = out.emplace_back();
    c.Id = id;
    c.Channel = channel;
    c.Score = weights_.Channel * channel + weights_.Language * lm_.Unigram(id);
    Describe(c);
  }
  // Nothing is cut here, so the list may grow past Keep.
  std::sort(out.begin(), out.end(), [](const TCandidate& a, const TCandidate& b) {
    return a.Score < b.Score || (a.Score == b.Score && a.Id < b.Id);
  });
}

std::optional<std::uint32_t> FormId(const TLexicon& lexicon, std::string_view form) {
  TSkeleton key;
  if (!GreekSkeleton(form, key)) return std::nullopt;
  const TLexicon::TGroup group = lexicon.Find(KeyHash(key.KeyText()));
  // Different forms can share a key, so the form itself must match.
  for (std::uint32_t id = group.First; id < group.First + group.Count; ++id)
    if (lexicon.Form(id) == form) return id;
  return std::nullopt;
}

}  // namespace zelt::restore
