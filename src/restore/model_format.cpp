#include "restore/model_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "restore/accent_endings.h"
#include "restore/checksum.h"
#include "restore/language_model.h"
#include "restore/lexicon.h"
#include "restore/skeleton.h"

namespace zelt::restore {
namespace {

// Low byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Has no bounds check: the caller must know that `at + bytes` lies within `in`. The cast to an
// unsigned byte matters, as a negative char would otherwise be sign-extended and set all the
// higher bits.
std::uint64_t GetLittleEndian(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= std::uint64_t(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
  return v;
}

std::uint32_t GetU32(std::string_view in, std::size_t at) {
  return static_cast<std::uint32_t>(GetLittleEndian(in, at, 4));
}

// Zeros up to the next multiple of 8 bytes, where a section starts.
void Align(std::string& out) {
  // Counts from the start of `out`, so `out` must hold the file from its first byte. A size of 13
  // becomes 16, and 16 stays 16.
  out.resize((out.size() + 7) / 8 * 8, '\0');
}

// The tag must have four characters, as ReadSections takes exactly that many. Tag and length fill
// 8 bytes, so a payload starts on a multiple of 8 as well. The length leaves out the padding,
// which the reader works out again, and has 32 bits, so a payload must stay below 4 GiB.
void PutSection(std::string& out, std::string_view tag, std::string_view payload) {
  out.append(tag);
  PutU32(out, static_cast<std::uint32_t>(payload.size()));
  out.append(payload);
  Align(out);
}

std::string U32s(const std::vector<std::uint32_t>& v) {
  std::string out;
  out.reserve(4 * v.size());
  for (std::uint32_t x : v) PutU32(out, x);
  return out;
}

// Only a view: `v` must outlive it and must not grow meanwhile.
std::string_view Bytes(const std::vector<std::uint8_t>& v) {
  return {reinterpret_cast<const char*>(v.data()), v.size()};
}

std::span<const std::uint8_t> Span(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Offsets of the lines of `text` (each ended by '\n'), and its end.
std::vector<std::uint32_t> LineOffsets(std::string_view text) {
  // Gives one offset more than there are lines: "a\nbc\n" gives 0, 2, 5, and an empty text just 0.
  // Text after the last '\n' gets no offset of its own, so callers test the last character
  // separately.
  std::vector<std::uint32_t> offsets{0};
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
    offsets.push_back(static_cast<std::uint32_t>(at + 1));
  return offsets;
}

// A magic line without its number ("ZELT restore model "), and the number: the format.
constexpr std::string_view NameOf(std::string_view magic) {
  // Keeps the space before the number, so that what follows the name in a file begins with the
  // digits.
  return magic.substr(0, magic.rfind(' ') + 1);
}
constexpr std::string_view FormatOf(std::string_view magic) {
  // The last 1 taken off is the line end: a line ending in "model 7\n" gives "7".
  return magic.substr(NameOf(magic).size(), magic.size() - NameOf(magic).size() - 1);
}
// Recognises a packed model whatever its format number, so that CheckModelHeader can report the
// number instead of an unknown file.
constexpr std::string_view kPackedMagicName = NameOf(kPackedModelMagic);

// Nothing, with the cause in `error`: how every check here fails.
std::nullopt_t Fail(std::string* error, std::string message) {
  // `error` may be null. The returned nullopt converts to whichever optional the caller returns;
  // callers that return a string ignore it and return an empty one.
  if (error) *error = std::move(message);
  return std::nullopt;
}

constexpr std::string_view kTags[] = {"CHAN", "FORM", "FOFF", "LEXI", "KPRE", "UNIG",
                                      "BOFF", "PAIR", "ENGL", "EOFF", "SUFX", "ACCE"};
enum : std::size_t {
  kChan,
  kForm,
  kFoff,
  kLexi,
  kKpre,
  kUnig,
  kBoff,
  kPair,
  kEngl,
  kEoff,
  kSufx,
  kAcce
};

// Whether `offsets` (a multiple of 4 bytes) are of lines of `text`: from 0 to
// its end, each line non-empty and ended by '\n'.
bool LinesAt(std::string_view text, TU32s offsets) {
  // The test for no offsets comes first, since the other two read the first and the last one.
  if (offsets.size() == 0 || offsets[0] != 0 || offsets[offsets.size() - 1] != text.size())
    return false;
  // The order of the tests matters: an offset above its predecessor is at least 1, and one within
  // the text makes the last read valid. For "ab\nc\n" the offsets 0, 3, 5 pass, with '\n' at 2 and
  // 4.
  for (std::size_t i = 1; i < offsets.size(); ++i)
    if (offsets[i] <= offsets[i - 1] || offsets[i] > text.size() || text[offsets[i] - 1] != '\n')
      return false;
  return true;
}

// Number of 32-bit numbers in `s`, which must be a multiple of 4 bytes.
TU32s AsU32s(std::string_view s) {
  return TU32s(s.data(), s.size() / 4);
}

std::string_view MagicOf(TModelForm form) {
  return form == TModelForm::Packed ? kPackedModelMagic : kModelMagic;
}

// The header check of a model of `form`: `form`, or nothing with the cause in `error`.
std::optional<TModelForm> CheckHeader(TModelForm form, std::string_view head,
                                      std::uint64_t fileSize, std::string* error) {
  // `head` need only hold the file's first bytes. The full size comes separately, so a header can
  // be judged before the rest is read.
  const std::string_view magic = MagicOf(form);
  if (!head.starts_with(magic)) {
    const bool packed = form == TModelForm::Packed;
    // The same first line with another number: a model of another format.
    const std::string_view name = NameOf(magic);
    const std::string_view rest = head.starts_with(name) ? head.substr(name.size()) : "";
    // Without a '\n' this is all of `rest`, and the size comparison below then fails: "12\n…" is
    // reported as format 12, but a bare "12" may be a number cut short and is not.
    const std::string_view format = rest.substr(0, rest.find('\n'));
    if (!format.empty() && format.size() < rest.size() &&
        std::all_of(format.begin(), format.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return Fail(error, std::string(packed ? "a packed restore model" : "a restore model") +
                             " of format " + std::string(format) + "; this program reads format " +
                             std::string(FormatOf(magic)));
    if (packed) return Fail(error, "not a packed restore model (wrong first line)");
    // Reached from ViewModel; CheckModelHeader has already chosen the packed form for such a head.
    if (head.starts_with(kPackedModelMagic))
      return Fail(error, "a packed restore model, which is to be unpacked first");
    return Fail(error, "not a restore model (wrong first line)");
  }
  // The 12 bytes are the 8 of the size and the 4 of the checksum.
  const std::size_t headerSize = magic.size() + 12;
  // Has to come before the announced size is read, which would otherwise run past a short head.
  if (head.size() < headerSize)
    return Fail(error, "the model file is truncated: it ends within its header, after " +
                           std::to_string(head.size()) + " bytes");
  const std::uint64_t announced = GetLittleEndian(head, magic.size(), 8);
  const std::string sizes = "its header announces " + std::to_string(announced) +
                            " bytes, the file has " + std::to_string(fileSize);
  if (fileSize < announced) return Fail(error, "the model file is truncated: " + sizes);
  if (fileSize > announced) return Fail(error, "the model file is too long: " + sizes);
  // By now the announced and the real size are equal, so this limits the file itself too.
  if (announced > kMaxModelBytes)
    return Fail(error, "the model file is too large: its header announces " +
                           std::to_string(announced) + " bytes, more than the " +
                           std::to_string(kMaxModelBytes) + " a model may have");
  return form;
}

// The sections of model bytes whose first section starts at `first`: for
// each of `tags`, its payload; nothing, with the cause in `error`, when one is
// missing or the sections do not fit the bytes. Unknown tags are passed over.
template <std::size_t N>
std::optional<std::array<std::string_view, N>> ReadSections(std::string_view bytes,
                                                            std::size_t first,
                                                            const std::string_view (&tags)[N],
                                                            std::string* error) {
  // A view that was never set has a null pointer, which marks a missing section below. A section
  // that is present but empty points into `bytes` and so counts as found.
  std::array<std::string_view, N> sections;
  std::size_t at = first;
  // Each round moves on by at least the 8 bytes of a section header, so the loop ends even when
  // lengths are 0. When `first` lies past the end it does not run, and the first tag is reported
  // missing.
  while (at < bytes.size()) {
    if (bytes.size() - at < 8)
      return Fail(error, "truncated section header at byte " + std::to_string(at));
    const std::string_view tag = bytes.substr(at, 4);
    const std::uint32_t length = GetU32(bytes, at + 4);
    at += 8;
    // Compared with what is left rather than by adding to `at`, so a huge length cannot wrap
    // around.
    if (length > bytes.size() - at)
      return Fail(error, "section " + std::string(tag) + " runs past the end");
    const auto known = std::find(std::begin(tags), std::end(tags), tag);
    // When a tag occurs twice, the later section is the one returned.
    if (known != std::end(tags)) sections[std::size_t(known - tags)] = bytes.substr(at, length);
    // Skips the padding: a payload at 24 of length 5 leads to (24 + 5 + 7) / 8 * 8 = 32. The
    // minimum lets the last section end without its padding.
    at = std::min<std::size_t>(bytes.size(), (at + length + 7) / 8 * 8);
  }
  for (std::size_t i = 0; i < N; ++i)
    if (sections[i].data() == nullptr)
      return Fail(error, "section " + std::string(tags[i]) + " missing");
  return sections;
}

// Writes the header of `magic` over the zeros in front of the sections in
// `out`: the size of all of it and the checksum of what follows the header.
void PutHeader(std::string& out, TModelForm form) {
  // Must come after the last section, since size and checksum are taken from `out` as it stands.
  // The header replaces as many bytes as it has, so no section moves. The checksum starts right
  // after the header and thus also covers the zeros up to the first section, the same range the
  // readers sum.
  const std::string_view magic = MagicOf(form);
  std::string header(magic);
  PutU64(header, out.size());
  PutU32(header, ModelChecksum(std::string_view(out).substr(magic.size() + 12)));
  out.replace(0, header.size(), header);
}

// The channel's section: its dimensions, then the costs.
std::string ChannelSection(const TModelData& m) {
  std::string chan;
  PutU32(chan, kGreekSegmentCount);
  PutU32(chan, kLatinSegmentCount);
  chan.append(Bytes(m.Channel));
  return chan;
}

bool ViewChannel(std::string_view chan, TModelView& m) {
  // The size is compared first, so that the two dimensions can be read. A model made for other
  // segment counts is refused here rather than read with the wrong row length.
  if (chan.size() != 8 + std::size_t(kGreekSegmentCount) * kLatinSegmentCount ||
      GetU32(chan, 0) != kGreekSegmentCount || GetU32(chan, 4) != kLatinSegmentCount)
    return false;
  m.Channel = Span(chan.substr(8));
  return true;
}

// The numbers of `values`, copied out of the model.
std::vector<std::uint32_t> Copied(const TU32s& values) {
  std::vector<std::uint32_t> out(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i];
  return out;
}

// Whether `values` ascend strictly, each below `bound`.
bool AscendBelow(const TU32s& values, std::uint32_t bound) {
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] >= bound || (i > 0 && values[i - 1] >= values[i])) return false;
  return true;
}

// The endings' section: the numbers of contexts and of endings with rows,
// the contexts, the endings, then the costs after any word and the costs
// after each context and ending.
std::string SuffixSection(const TModelData& m) {
  std::string suffixes;
  PutU32(suffixes, static_cast<std::uint32_t>(m.SuffixContexts.size()));
  PutU32(suffixes, static_cast<std::uint32_t>(m.SuffixEndings.size()));
  suffixes.append(U32s(m.SuffixContexts));
  suffixes.append(U32s(m.SuffixEndings));
  suffixes.append(Bytes(m.SuffixBase));
  suffixes.append(Bytes(m.SuffixCosts));
  return suffixes;
}

// Whether `records` are accent endings as the builder writes them: whole
// records, each ending of at least kAccentEndingMin letters padded with zeros,
// in ascending order; its place a group from 1 on.
bool AccentEndingsInOrder(std::span<const std::uint8_t> records) {
  if (records.size() % kAccentEndingRecord != 0) return false;
  for (std::size_t at = 0; at < records.size(); at += kAccentEndingRecord) {
    const std::uint8_t* r = records.data() + at;
    const std::size_t length = std::find(r, r + kAccentEndingMax, std::uint8_t{0}) - r;
    if (length < kAccentEndingMin ||
        std::any_of(r + length, r + kAccentEndingMax, [](std::uint8_t b) { return b != 0; }) ||
        r[kAccentEndingMax] == 0)
      return false;
    if (at > 0 && std::memcmp(r - kAccentEndingRecord, r, kAccentEndingMax) >= 0) return false;
  }
  return true;
}

bool ViewSuffixes(std::string_view suffixes, TModelView& m) {
  if (suffixes.size() < 8) return false;
  const std::uint32_t contexts = GetU32(suffixes, 0), endings = GetU32(suffixes, 4);
  const std::size_t rows = std::size_t(contexts) + endings;
  if (endings > kSuffixCount || rows >= kNoSuffixContext ||
      suffixes.size() != 8 + rows * 4 + kSuffixCount + rows * kSuffixCount)
    return false;
  m.SuffixContexts = TU32s(suffixes.data() + 8, contexts);
  m.SuffixEndings = TU32s(suffixes.data() + 8 + std::size_t(contexts) * 4, endings);
  m.SuffixBase = Span(suffixes.substr(8 + rows * 4, kSuffixCount));
  m.SuffixCosts = Span(suffixes.substr(8 + rows * 4 + kSuffixCount));
  return true;
}

}  // namespace

std::uint8_t QuantiseCost(double nats) {
  // Rounds to the nearest step, so a cost within range is off by half a step at most.
  const double steps = std::round(nats / kCostStep);
  // Clamped before the cast, because converting a double outside the byte's range is undefined.
  // Negative costs become 0, and those above 255 steps become 255.
  return static_cast<std::uint8_t>(std::clamp(steps, 0.0, 255.0));
}

std::string SerializeModel(const TModelData& m, std::string* error) {
  const std::vector<std::uint32_t> formOffsets = LineOffsets(m.Forms);
  if (formOffsets.size() != std::size_t(m.FormCount) + 1 ||
      (!m.Forms.empty() && m.Forms.back() != '\n')) {
    Fail(error, "malformed section FORM: the forms are not the stated number");
    return {};
  }
  const std::optional<TLexicon::TIndex> lexicon = TLexicon::MakeIndex(m.Forms, error);
  if (!lexicon) return {};
  const std::optional<std::vector<std::uint32_t>> pairs =
      TLanguageModel::MakePairTable(m.BigramKeys, m.BigramCosts, error);
  if (!pairs) return {};
  // English words are looked up by halving, where they lie.
  const std::vector<std::uint32_t> englishOffsets = LineOffsets(m.English);
  if (!m.English.empty() && m.English.back() != '\n') {
    Fail(error, "malformed section ENGL: the last English word has no line end");
    return {};
  }
  for (std::size_t i = 1; i + 1 < englishOffsets.size(); ++i) {
    const std::string_view english = m.English;
    if (english.substr(englishOffsets[i], englishOffsets[i + 1] - englishOffsets[i] - 1) <
        english.substr(englishOffsets[i - 1], englishOffsets[i] - englishOffsets[i - 1] - 1)) {
      Fail(error, "English words are not in ascending order");
      return {};
    }
  }
  std::string out(kFirstSectionAt, '\0');
  PutSection(out, "CHAN", ChannelSection(m));
  PutSection(out, "FORM", m.Forms);
  PutSection(out, "FOFF", U32s(formOffsets));
  PutSection(out, "LEXI", U32s(lexicon->Slots));
  PutSection(out, "KPRE", Bytes(lexicon->KeyPrefixes));
  // The cost of words never seen in running text leads the costs, so that
  // loading need not look for it.
  const std::uint8_t unseen =
      m.Unigram.empty() ? 255 : *std::max_element(m.Unigram.begin(), m.Unigram.end());
  PutSection(out, "UNIG",
             std::string(1, static_cast<char>(unseen))
                 .append(Bytes(m.Unigram))
                 .append(1, static_cast<char>(m.LineEnd)));
  PutSection(out, "BOFF", Bytes(m.Backoff));
  PutSection(out, "PAIR", U32s(*pairs));
  PutSection(out, "ENGL", m.English);
  PutSection(out, "EOFF", U32s(englishOffsets));
  PutSection(out, "SUFX", SuffixSection(m));
  PutSection(out, "ACCE", Bytes(m.AccentEndings));
  PutHeader(out, TModelForm::Unpacked);
  return out;
}

std::optional<TModelForm> CheckModelHeader(std::string_view head, std::uint64_t fileSize,
                                           std::string* error) {
  // Anything without the packed name is judged as an unpacked model, so an unrelated file gets
  // that form's message.
  return CheckHeader(head.starts_with(kPackedMagicName) ? TModelForm::Packed : TModelForm::Unpacked,
                     head, fileSize, error);
}

std::optional<TModelView> ViewModel(std::string_view bytes, std::string* error,
                                    TChecksum checksum) {
  if (!CheckHeader(TModelForm::Unpacked, bytes.substr(0, kModelHeaderSize), bytes.size(), error))
    return std::nullopt;
  if (checksum == TChecksum::Verify &&
      ModelChecksum(bytes.substr(kModelHeaderSize)) != GetU32(bytes, kModelHeaderSize - 4))
    return Fail(error, "the model file is damaged: its checksum does not match");
  const auto read = ReadSections(bytes, kFirstSectionAt, kTags, error);
  if (!read) return std::nullopt;
  const std::array<std::string_view, std::size(kTags)>& sections = *read;
  auto bad = [&](std::size_t section) {
    return Fail(error, "malformed section " + std::string(kTags[section]));
  };
  // Only what takes no time is checked here: sizes that must agree. What a
  // section holds is checked where it is used (TLexicon, TLanguageModel), so
  // that no bytes can lead outside the file.
  TModelView m;
  if (!ViewChannel(sections[kChan], m)) return bad(kChan);

  m.Forms = sections[kForm];
  const std::string_view foff = sections[kFoff];
  if (foff.size() % 4 != 0 || foff.size() < 4 || foff.size() / 4 - 1 >= (1u << 24))
    return bad(kFoff);
  m.FormOffsets = AsU32s(foff);
  m.FormCount = static_cast<std::uint32_t>(m.FormOffsets.size() - 1);

  const std::string_view lexi = sections[kLexi];
  if (lexi.size() % 8 != 0 || !std::has_single_bit(lexi.size() / 8)) return bad(kLexi);
  m.LexiconSlots = AsU32s(lexi);
  if (!std::has_single_bit(sections[kKpre].size())) return bad(kKpre);
  m.KeyPrefixes = Span(sections[kKpre]);

  if (sections[kUnig].size() != std::size_t(m.FormCount) + 2) return bad(kUnig);
  m.Unseen = static_cast<std::uint8_t>(sections[kUnig][0]);
  m.Unigram = Span(sections[kUnig].substr(1, m.FormCount));
  m.LineEnd = static_cast<std::uint8_t>(sections[kUnig].back());
  if (sections[kBoff].size() != std::size_t(m.FormCount) + kLineStartIds) return bad(kBoff);
  m.Backoff = Span(sections[kBoff]);

  const std::string_view pairs = sections[kPair];
  if (pairs.size() % 8 != 0 || !std::has_single_bit(pairs.size() / 8)) return bad(kPair);
  m.PairSlots = AsU32s(pairs);

  m.English = sections[kEngl];
  const std::string_view eoff = sections[kEoff];
  if (eoff.size() % 4 != 0 || eoff.size() < 4) return bad(kEoff);
  m.EnglishOffsets = AsU32s(eoff);

  if (!ViewSuffixes(sections[kSufx], m)) return bad(kSufx);
  if (sections[kAcce].size() % kAccentEndingRecord != 0) return bad(kAcce);
  m.AccentEndings = Span(sections[kAcce]);
  return m;
}

std::optional<TModelData> ParseModel(std::string_view bytes, std::string* error,
                                     TChecksum checksum) {
  const std::optional<TModelView> v = ViewModel(bytes, error, checksum);
  if (!v) return std::nullopt;
  // Everything a model written by SerializeModel holds, which reading it in
  // place never needs to know.
  const auto bad = [&](std::string_view tag) {
    return Fail(error, "malformed section " + std::string(tag));
  };
  if (!LinesAt(v->Forms, v->FormOffsets)) return bad("FOFF");
  for (std::size_t i = 1; i < v->LexiconSlots.size(); i += 2) {
    const std::uint32_t packed = v->LexiconSlots[i];
    if ((packed & 0xFF) != 0 && (packed >> 8) + (packed & 0xFF) > v->FormCount) return bad("LEXI");
  }
  if (v->Unseen !=
      (v->Unigram.empty() ? 255 : *std::max_element(v->Unigram.begin(), v->Unigram.end())))
    return bad("UNIG");
  for (std::size_t i = 1; i < v->PairSlots.size(); i += 2)
    if (v->PairSlots[i] > 255) return bad("PAIR");
  if (!LinesAt(v->English, v->EnglishOffsets)) return bad("EOFF");
  const auto word = [&v](std::size_t i) {
    const TU32s& at = v->EnglishOffsets;
    return v->English.substr(at[i], at[i + 1] - at[i] - 1);
  };
  for (std::size_t i = 1; i + 1 < v->EnglishOffsets.size(); ++i)
    if (word(i) < word(i - 1)) return bad("ENGL");
  if (!AscendBelow(v->SuffixContexts, v->FormCount) || !AscendBelow(v->SuffixEndings, kSuffixCount))
    return bad("SUFX");
  if (!AccentEndingsInOrder(v->AccentEndings)) return bad("ACCE");
  TModelData m;
  m.Channel.assign(v->Channel.begin(), v->Channel.end());
  m.Forms.assign(v->Forms);
  m.FormCount = v->FormCount;
  m.Unigram.assign(v->Unigram.begin(), v->Unigram.end());
  m.LineEnd = v->LineEnd;
  m.Backoff.assign(v->Backoff.begin(), v->Backoff.end());
  // The pairs as the table holds them: one cost a key, in key order.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> pairs;
  for (std::size_t i = 0; i < v->PairSlots.size(); i += 2)
    if (v->PairSlots[i] != 0)
      pairs.push_back({v->PairSlots[i], static_cast<std::uint8_t>(v->PairSlots[i + 1])});
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [key, cost] : pairs) {
    m.BigramKeys.push_back(key);
    m.BigramCosts.push_back(cost);
  }
  m.English.assign(v->English);
  m.SuffixContexts = Copied(v->SuffixContexts);
  m.SuffixEndings = Copied(v->SuffixEndings);
  m.SuffixCosts.assign(v->SuffixCosts.begin(), v->SuffixCosts.end());
  m.SuffixBase.assign(v->SuffixBase.begin(), v->SuffixBase.end());
  m.AccentEndings.assign(v->AccentEndings.begin(), v->AccentEndings.end());
  return m;
}

namespace {

constexpr std::size_t kPackedHeaderSize = kPackedModelHeaderSize;
// The header's size rounded up to a multiple of 8; the gap stays zero.
constexpr std::size_t kPackedFirstSectionAt = (kPackedHeaderSize + 7) / 8 * 8;

constexpr std::string_view kPackedTags[] = {"CHAN", "FORM", "UNIG", "BOFF", "PKEY",
                                            "PCST", "ENGL", "SUFX", "ACCE"};
enum : std::size_t { kPChan, kPForm, kPUnig, kPBoff, kPKey, kPCost, kPEngl, kPSufx, kPAcce };

// Ascending keys as the differences between neighbours (the first from 0),
// seven bits a byte, low bits first, the high bit marking that more follow.
std::string PackKeys(const std::vector<std::uint32_t>& keys) {
  // Keys 5, 300, 301 have the steps 5, 295, 1 and are written as 05, A7 02, 01: the low seven bits
  // of 295 are 27 hex, plus the high bit, and 295 >> 7 is 2. Small steps thus take one byte
  // instead of four.
  std::string out;
  std::uint32_t previous = 0;
  for (std::uint32_t key : keys) {
    std::uint32_t step = key - previous;
    previous = key;
    for (; step >= 0x80; step >>= 7) out.push_back(static_cast<char>((step & 0x7F) | 0x80));
    out.push_back(static_cast<char>(step));
  }
  return out;
}

// The keys PackKeys wrote, or nothing when the bytes are not such keys
// strictly ascending within 32 bits.
std::optional<std::vector<std::uint32_t>> UnpackKeys(std::string_view packed) {
  std::vector<std::uint32_t> keys;
  // 64 bits wide, so that a step of up to 35 bits and its sum with the last key are held exactly
  // and can then be compared with the 32-bit limit.
  std::uint64_t key = 0, step = 0;
  int shift = 0;
  for (char c : packed) {
    const auto byte = static_cast<std::uint8_t>(c);
    // A sixth byte is refused: five, at shifts 0 to 28, already cover 32 bits.
    if (shift > 28) return std::nullopt;
    step |= std::uint64_t(byte & 0x7F) << shift;
    shift += 7;
    // More bytes follow for this step. For A7 02 the first byte gives 39, and the second adds 2 <<
    // 7 = 256, making 295.
    if (byte & 0x80) continue;
    key += step;
    // A step of 0 would repeat the key before it; only the first key may be 0, as its step counts
    // from 0.
    if ((step == 0 && !keys.empty()) || key > 0xFFFFFFFFu) return std::nullopt;
    keys.push_back(static_cast<std::uint32_t>(key));
    step = 0;
    shift = 0;
  }
  // The bytes ended in the middle of a number. Empty input passes and gives no keys.
  if (shift != 0) return std::nullopt;
  return keys;
}

}  // namespace

std::string PackModel(const TModelData& m) {
  std::string out(kPackedFirstSectionAt, '\0');
  PutSection(out, "CHAN", ChannelSection(m));
  PutSection(out, "FORM", m.Forms);
  PutSection(out, "UNIG", std::string(Bytes(m.Unigram)).append(1, static_cast<char>(m.LineEnd)));
  PutSection(out, "BOFF", Bytes(m.Backoff));
  PutSection(out, "PKEY", PackKeys(m.BigramKeys));
  PutSection(out, "PCST", Bytes(m.BigramCosts));
  PutSection(out, "ENGL", m.English);
  PutSection(out, "SUFX", SuffixSection(m));
  PutSection(out, "ACCE", Bytes(m.AccentEndings));
  PutHeader(out, TModelForm::Packed);
  return out;
}

std::string UnpackModel(std::string_view packed, std::string* error, TChecksum checksum) {
  if (!CheckHeader(TModelForm::Packed, packed.substr(0, kPackedHeaderSize), packed.size(), error))
    return {};
  if (checksum == TChecksum::Verify &&
      ModelChecksum(packed.substr(kPackedHeaderSize)) != GetU32(packed, kPackedHeaderSize - 4)) {
    Fail(error, "the model file is damaged: its checksum does not match");
    return {};
  }
  const auto read = ReadSections(packed, kPackedFirstSectionAt, kPackedTags, error);
  if (!read) return {};
  const std::array<std::string_view, std::size(kPackedTags)>& sections = *read;
  const auto bad = [&](std::size_t section) {
    Fail(error, "malformed section " + std::string(kPackedTags[section]));
    return std::string();
  };
  // What the sections hold is checked by SerializeModel as it makes the tables.
  TModelView view;
  if (!ViewChannel(sections[kPChan], view)) return bad(kPChan);
  if (!ViewSuffixes(sections[kPSufx], view)) return bad(kPSufx);
  TModelData m;
  m.Channel.assign(view.Channel.begin(), view.Channel.end());
  m.Forms.assign(sections[kPForm]);
  m.FormCount = static_cast<std::uint32_t>(std::count(m.Forms.begin(), m.Forms.end(), '\n'));
  const std::span<const std::uint8_t> unigram = Span(sections[kPUnig]);
  const std::span<const std::uint8_t> backoff = Span(sections[kPBoff]);
  if (unigram.size() != std::size_t(m.FormCount) + 1) return bad(kPUnig);
  if (backoff.size() != std::size_t(m.FormCount) + kLineStartIds) return bad(kPBoff);
  m.Unigram.assign(unigram.begin(), unigram.end() - 1);
  m.LineEnd = unigram.back();
  m.Backoff.assign(backoff.begin(), backoff.end());
  std::optional<std::vector<std::uint32_t>> keys = UnpackKeys(sections[kPKey]);
  if (!keys) return bad(kPKey);
  m.BigramKeys = std::move(*keys);
  const std::span<const std::uint8_t> costs = Span(sections[kPCost]);
  if (costs.size() != m.BigramKeys.size()) return bad(kPCost);
  m.BigramCosts.assign(costs.begin(), costs.end());
  m.English.assign(sections[kPEngl]);
  if (!AscendBelow(view.SuffixContexts, m.FormCount) ||
      !AscendBelow(view.SuffixEndings, kSuffixCount))
    return bad(kPSufx);
  m.SuffixContexts = Copied(view.SuffixContexts);
  m.SuffixEndings = Copied(view.SuffixEndings);
  m.SuffixBase.assign(view.SuffixBase.begin(), view.SuffixBase.end());
  m.SuffixCosts.assign(view.SuffixCosts.begin(), view.SuffixCosts.end());
  const std::span<const std::uint8_t> accents = Span(sections[kPAcce]);
  if (!AccentEndingsInOrder(accents)) return bad(kPAcce);
  m.AccentEndings.assign(accents.begin(), accents.end());
  return SerializeModel(m, error);
}

}  // namespace zelt::restore
