#include "restore/model_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "restore/checksum.h"
#include "restore/skeleton.h"

namespace zelt::restore {
namespace {

void PutU16(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t GetLittleEndian(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= std::uint64_t(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
  return v;
}

std::uint32_t GetU16(std::string_view in, std::size_t at) {
  return static_cast<std::uint32_t>(GetLittleEndian(in, at, 2));
}

std::uint32_t GetU32(std::string_view in, std::size_t at) {
  return static_cast<std::uint32_t>(GetLittleEndian(in, at, 4));
}

void PutSection(std::string& out, std::string_view tag, std::string_view payload) {
  out.append(tag);
  PutU32(out, static_cast<std::uint32_t>(payload.size()));
  out.append(payload);
}

std::string_view Bytes(const std::vector<std::uint8_t>& v) {
  return {reinterpret_cast<const char*>(v.data()), v.size()};
}

// The magic line without its number, and the number: the format.
constexpr std::string_view kMagicName = kModelMagic.substr(0, kModelMagic.rfind(' ') + 1);
constexpr std::string_view kFormat =
    kModelMagic.substr(kMagicName.size(), kModelMagic.size() - kMagicName.size() - 1);

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// The channel table row by row, a row per Greek segment: the cost most of the
// row has, then how many spellings cost otherwise (16 bits) and each as its
// Latin segment (16 bits, ascending) and cost. Spellings never seen in the
// sentences all cost the same, so a row is a handful of bytes, not 1332.
static_assert(kLatinSegmentCount <= 0xFFFF);

std::string ChannelPayload(const std::vector<std::uint8_t>& channel) {
  std::string out;
  PutU32(out, kGreekSegmentCount);
  PutU32(out, kLatinSegmentCount);
  for (std::size_t row = 0; row + kLatinSegmentCount <= channel.size(); row += kLatinSegmentCount) {
    const auto begin = channel.begin() + static_cast<std::ptrdiff_t>(row);
    const auto end = begin + kLatinSegmentCount;
    std::size_t seen[256] = {};
    for (auto c = begin; c != end; ++c) ++seen[*c];
    // The lowest of the most frequent costs, so the same table gives the same bytes.
    const auto common = static_cast<std::uint8_t>(
        std::max_element(std::begin(seen), std::end(seen)) - std::begin(seen));
    out.push_back(static_cast<char>(common));
    PutU16(out, static_cast<std::uint32_t>(kLatinSegmentCount - seen[common]));
    for (auto c = begin; c != end; ++c)
      if (*c != common) {
        PutU16(out, static_cast<std::uint32_t>(c - begin));
        out.push_back(static_cast<char>(*c));
      }
  }
  return out;
}

bool ReadChannel(std::string_view chan, std::vector<std::uint8_t>& channel) {
  if (chan.size() < 8 || GetU32(chan, 0) != kGreekSegmentCount ||
      GetU32(chan, 4) != kLatinSegmentCount)
    return false;
  channel.assign(std::size_t(kGreekSegmentCount) * kLatinSegmentCount, 0);
  std::size_t at = 8;
  for (int g = 0; g < kGreekSegmentCount; ++g) {
    if (chan.size() - at < 3) return false;
    const auto row = channel.begin() + std::ptrdiff_t(g) * kLatinSegmentCount;
    std::fill(row, row + kLatinSegmentCount, static_cast<std::uint8_t>(chan[at]));
    const std::uint32_t others = GetU16(chan, at + 1);
    at += 3;
    if ((chan.size() - at) / 3 < others) return false;
    for (std::uint32_t i = 0, next = 0; i < others; ++i, at += 3) {
      const std::uint32_t latin = GetU16(chan, at);
      if (latin < next || latin >= kLatinSegmentCount) return false;
      row[latin] = static_cast<std::uint8_t>(chan[at + 2]);
      next = latin + 1;
    }
  }
  return at == chan.size();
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
  std::string out(kModelHeaderSize, '\0');
  PutSection(out, "CHAN", ChannelPayload(m.Channel));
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
  std::string header(kModelMagic);
  PutU64(header, out.size());
  PutU32(header, Crc32(std::string_view(out).substr(kModelHeaderSize)));
  out.replace(0, header.size(), header);
  return out;
}

bool CheckModelHeader(std::string_view head, std::uint64_t fileSize, std::string* error) {
  if (!head.starts_with(kModelMagic)) {
    // The same first line with another number: a model of another format.
    const std::string_view rest =
        head.starts_with(kMagicName) ? head.substr(kMagicName.size()) : "";
    const std::string_view format = rest.substr(0, rest.find('\n'));
    if (!format.empty() && format.size() < rest.size() &&
        std::all_of(format.begin(), format.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return Fail(error, "a restore model of format " + std::string(format) +
                             "; this program reads format " + std::string(kFormat));
    return Fail(error, "not a restore model (wrong first line)");
  }
  if (head.size() < kModelHeaderSize)
    return Fail(error, "the model file is truncated: it ends within its header, after " +
                           std::to_string(head.size()) + " bytes");
  const std::uint64_t announced = GetLittleEndian(head, kModelMagic.size(), 8);
  const std::string sizes = "its header announces " + std::to_string(announced) +
                            " bytes, the file has " + std::to_string(fileSize);
  if (fileSize < announced) return Fail(error, "the model file is truncated: " + sizes);
  if (fileSize > announced) return Fail(error, "the model file is too long: " + sizes);
  if (announced > kMaxModelBytes)
    return Fail(error, "the model file is too large: its header announces " +
                           std::to_string(announced) + " bytes, more than the " +
                           std::to_string(kMaxModelBytes) + " a model may have");
  return true;
}

std::optional<TModelData> ParseModel(std::string_view bytes, std::string* error,
                                     TChecksum checksum) {
  if (!CheckModelHeader(bytes.substr(0, kModelHeaderSize), bytes.size(), error))
    return std::nullopt;
  if (checksum == TChecksum::Verify &&
      Crc32(bytes.substr(kModelHeaderSize)) != GetU32(bytes, kModelHeaderSize - 4)) {
    Fail(error, "the model file is damaged: its checksum does not match");
    return std::nullopt;
  }
  TModelData m;
  constexpr std::string_view kTags[] = {"CHAN", "FORM", "UNIG", "BOFF", "BIGR", "ENGL", "SUFX"};
  constexpr std::size_t kSections = std::size(kTags);
  std::string_view sections[kSections];
  std::size_t at = kModelHeaderSize;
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
  if (!ReadChannel(sections[0], m.Channel)) return bad("CHAN");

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
