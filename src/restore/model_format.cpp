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
  chan.append(Bytes(m.channel));
  PutSection(out, "CHAN", chan);
  std::string forms;
  PutU32(forms, m.formCount);
  forms.append(m.forms);
  PutSection(out, "FORM", forms);
  PutSection(out, "UNIG", Bytes(m.unigram));
  PutSection(out, "BOFF", Bytes(m.backoff));
  std::string bigrams;
  PutU32(bigrams, static_cast<std::uint32_t>(m.bigramKeys.size()));
  for (std::uint32_t k : m.bigramKeys) PutU32(bigrams, k);
  bigrams.append(Bytes(m.bigramCosts));
  PutSection(out, "BIGR", bigrams);
  PutSection(out, "ENGL", m.english);
  return out;
}

std::optional<TModelData> ParseModel(std::string_view bytes, std::string* error) {
  if (bytes.substr(0, kModelMagic.size()) != kModelMagic) {
    Fail(error, "not a restore model (wrong first line)");
    return std::nullopt;
  }
  TModelData m;
  std::string_view sections[6];
  constexpr std::string_view kTags[6] = {"CHAN", "FORM", "UNIG", "BOFF", "BIGR", "ENGL"};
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
  for (int i = 0; i < 6; ++i)
    if (sections[i].data() == nullptr) {
      Fail(error, "section " + std::string(kTags[i]) + " missing");
      return std::nullopt;
    }
  auto bad = [&](std::string what) {
    Fail(error, "malformed section " + what);
    return std::nullopt;
  };
  const std::string_view chan = sections[0];
  if (chan.size() < 8 || GetU32(chan, 0) != kGreekSegmentCount ||
      GetU32(chan, 4) != kLatinSegmentCount ||
      chan.size() != 8 + std::size_t(kGreekSegmentCount) * kLatinSegmentCount)
    return bad("CHAN");
  m.channel.assign(chan.begin() + 8, chan.end());

  const std::string_view forms = sections[1];
  if (forms.size() < 4) return bad("FORM");
  m.formCount = GetU32(forms, 0);
  m.forms.assign(forms.substr(4));
  if (std::count(m.forms.begin(), m.forms.end(), '\n') != std::ptrdiff_t(m.formCount) ||
      (!m.forms.empty() && m.forms.back() != '\n'))
    return bad("FORM");
  if (sections[2].size() != m.formCount) return bad("UNIG");
  m.unigram.assign(sections[2].begin(), sections[2].end());
  if (sections[3].size() != std::size_t(m.formCount) + 1) return bad("BOFF");
  m.backoff.assign(sections[3].begin(), sections[3].end());

  const std::string_view bigrams = sections[4];
  if (bigrams.size() < 4) return bad("BIGR");
  const std::uint32_t pairs = GetU32(bigrams, 0);
  if (bigrams.size() != 4 + std::size_t(pairs) * 5) return bad("BIGR");
  m.bigramKeys.resize(pairs);
  for (std::uint32_t i = 0; i < pairs; ++i) m.bigramKeys[i] = GetU32(bigrams, 4 + 4 * i);
  const std::string_view costs = bigrams.substr(4 + std::size_t(pairs) * 4);
  m.bigramCosts.assign(costs.begin(), costs.end());

  m.english.assign(sections[5]);
  if (!m.english.empty() && m.english.back() != '\n') return bad("ENGL");
  return m;
}

}  // namespace zelt::restore
