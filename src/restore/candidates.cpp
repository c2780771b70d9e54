#include "restore/candidates.h"

#include <algorithm>

#include "restore/skeleton.h"

namespace zelt::restore {
namespace {

class TCollector final : public TKeySink {
 public:
  TCollector(const TLexicon& lexicon, const TChannel& channel, std::vector<TCandidate>& out)
      : lexicon_(lexicon), channel_(channel), out_(out) {}

  bool Key(const TSkeleton& latin, std::uint64_t keyHash) override {
    const TLexicon::TGroup group = lexicon_.Find(keyHash);
    for (std::uint32_t id = group.first; id < group.first + group.count; ++id) {
      if (!GreekSkeleton(lexicon_.Form(id), greek_) || greek_.key != latin.key) continue;
      float cost = 0;
      for (std::size_t k = 0; k < greek_.key.size(); ++k)
        cost += channel_.Cost(greek_.segments[k], latin.latin[k]);
      auto same =
          std::find_if(out_.begin(), out_.end(), [id](const TCandidate& c) { return c.id == id; });
      if (same == out_.end())
        out_.push_back({id, cost, 0});
      else
        same->channel = std::min(same->channel, cost);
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

float TChannel::Cost(int greek, int latin) const {
  return costs_[std::size_t(greek) * kLatinSegmentCount + latin] * kCostStep;
}

void TCandidateFinder::Find(std::string_view word, std::vector<TCandidate>& out) const {
  out.clear();
  TCollector collector(lexicon_, channel_, out);
  ExpandGreeklish(word, weights_.maxKeys, collector);
  if (out.empty()) return;
  for (TCandidate& c : out)
    c.score = weights_.channel * c.channel + weights_.language * lm_.Unigram(c.id);
  std::sort(out.begin(), out.end(),
            [](const TCandidate& a, const TCandidate& b) { return a.score < b.score; });
  const float limit = out.front().score + weights_.window;
  std::size_t keep = 0;
  while (keep < out.size() && keep < weights_.keep && out[keep].score <= limit) ++keep;
  out.resize(keep);
}

}  // namespace zelt::restore
