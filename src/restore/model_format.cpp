#include "restore/model_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "restore/skeleton.h"

namespace zelt::restore {
namespace {

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(std::string_view in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
  return v;
}

void PutSection(std::string& out, std::string_view tag, std::string_view payload) {
  out.append(tag);
  PutU32(out, static_cast<std::uint32_t>(payload.size()));
  out.append(payload);
}

std::string_view Bytes(const std::vector<std::uint8_t>& v) {
  return {reinterpret_cast<const char*>(v.data()), v.size()};
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

std::uint8_t QuantiseCost(double nats) {
  const double steps = std::round(nats / kCostStep);
  return static_cast<std::uint8_t>(std::clamp(steps, 0.0, 255.0));
}

std::uint32_t PairKey(std::uint32_t previous, std::uint32_t next) {
  std::uint64_t x = (std::uint64_t(previous) << 32 | next) * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ull;
  const auto key = static_cast<std::uint32_t>(x >> 32);
  return key == 0 ? 1 : key;
}

std::string SerializeModel(const TModelData& m) {
  std::string out(kModelMagic);
  std::string chan;
  PutU32(chan, kGreekSegmentCount);
  PutU32(chan, kLatinSegmentCount);
  chan.append(Bytes(m.Channel));
  PutSection(out, "CHAN", chan);
  std::string forms;
  PutU32(forms, m.FormCount);
  forms.append(m.Forms);
  PutSection(out, "FORM", forms);
  PutSection(out, "UNIG", Bytes(m.Unigram));
  PutSection(out, "BOFF", Bytes(m.Backoff));
  std::string bigrams;
  PutU32(bigrams, static_cast<std::uint32_t>(m.BigramKeys.size()));
  for (std::uint32_t k : m.BigramKeys) PutU32(bigrams, k);
  bigrams.append(Bytes(m.BigramCosts));
  PutSection(out, "BIGR", bigrams);
  PutSection(out, "ENGL", m.English);
  std::string suffixes;
  PutU32(suffixes, static_cast<std::uint32_t>(m.SuffixContexts.size()));
  for (std::uint32_t id : m.SuffixContexts) PutU32(suffixes, id);
  suffixes.append(Bytes(m.SuffixBase));
  suffixes.append(Bytes(m.SuffixCosts));
  PutSection(out, "SUFX", suffixes);
  return out;
}

std::optional<TModelData> ParseModel(std::string_view bytes, std::string* error) {
  if (bytes.substr(0, kModelMagic.size()) != kModelMagic) {
    Fail(error, "not a restore model (wrong first line)");
    return std::nullopt;
  }
  TModelData m;
  constexpr std::string_view kTags[] = {"CHAN", "FORM", "UNIG", "BOFF", "BIGR", "ENGL", "SUFX"};
  constexpr std::size_t kSections = std::size(kTags);
  std::string_view sections[kSections];
  std::size_t at = kModelMagic.size();
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) {
      Fail(error, "truncated section header at byte " + std::to_string(at));
      return std::nullopt;
    }
    const std::string_view tag = bytes.substr(at, 4);
    const std::uint32_t length = GetU32(bytes, at + 4);
    at += 8;
    if (length > bytes.size() - at) {
      Fail(error, "section " + std::string(tag) + " runs past the end");
      return std::nullopt;
    }
    const auto known = std::find(std::begin(kTags), std::end(kTags), tag);
    if (known != std::end(kTags)) sections[known - std::begin(kTags)] = bytes.substr(at, length);
    at += length;
  }
  for (std::size_t i = 0; i < kSections; ++i)
    if (sections[i].data() == nullptr) {
      Fail(error, "section " + std::string(kTags[i]) + " missing");
      return std::nullopt;
    }
  auto bad = [&](const std::string& what) {
    Fail(error, "malformed section " + what);
    return std::nullopt;
  };
  const std::string_view chan = sections[0];
  if (chan.size() < 8 || GetU32(chan, 0) != kGreekSegmentCount ||
      GetU32(chan, 4) != kLatinSegmentCount ||
      chan.size() != 8 + std::size_t(kGreekSegmentCount) * kLatinSegmentCount)
    return bad("CHAN");
  m.Channel.assign(chan.begin() + 8, chan.end());

  const std::string_view forms = sections[1];
  if (forms.size() < 4) return bad("FORM");
  m.FormCount = GetU32(forms, 0);
  m.Forms.assign(forms.substr(4));
  if (std::count(m.Forms.begin(), m.Forms.end(), '\n') != std::ptrdiff_t(m.FormCount) ||
      (!m.Forms.empty() && m.Forms.back() != '\n'))
    return bad("FORM");
  if (sections[2].size() != m.FormCount) return bad("UNIG");
  m.Unigram.assign(sections[2].begin(), sections[2].end());
  if (sections[3].size() != std::size_t(m.FormCount) + 2) return bad("BOFF");
  m.Backoff.assign(sections[3].begin(), sections[3].end());

  const std::string_view bigrams = sections[4];
  if (bigrams.size() < 4) return bad("BIGR");
  const std::uint32_t pairs = GetU32(bigrams, 0);
  if (bigrams.size() != 4 + std::size_t(pairs) * 5) return bad("BIGR");
  m.BigramKeys.resize(pairs);
  for (std::uint32_t i = 0; i < pairs; ++i) m.BigramKeys[i] = GetU32(bigrams, 4 + 4 * i);
  const std::string_view costs = bigrams.substr(4 + std::size_t(pairs) * 4);
  m.BigramCosts.assign(costs.begin(), costs.end());

  m.English.assign(sections[5]);
  if (!m.English.empty() && m.English.back() != '\n') return bad("ENGL");

  const std::string_view suffixes = sections[6];
  if (suffixes.size() < 4) return bad("SUFX");
  const std::uint32_t contexts = GetU32(suffixes, 0);
  if (suffixes.size() != 4 + std::size_t(contexts) * (4 + kSuffixCount) + kSuffixCount)
    return bad("SUFX");
  for (std::uint32_t i = 0; i < contexts; ++i) {
    m.SuffixContexts.push_back(GetU32(suffixes, 4 + 4 * i));
    if (m.SuffixContexts.back() >= m.FormCount ||
        (i > 0 && m.SuffixContexts[i - 1] >= m.SuffixContexts[i]))
      return bad("SUFX");
  }
  const std::string_view base = suffixes.substr(4 + std::size_t(contexts) * 4, kSuffixCount);
  m.SuffixBase.assign(base.begin(), base.end());
  const std::string_view costs2 = suffixes.substr(4 + std::size_t(contexts) * 4 + kSuffixCount);
  m.SuffixCosts.assign(costs2.begin(), costs2.end());
  return m;
}

}  // namespace zelt::restore
