// The model generator on a small fixture, and model bytes and files that are
// not a model.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <span>
#include <utility>

#include "common/temp_dir.h"
#include "data/installed_data.h"
#include "data/model_file.h"
#include "engine/utf8.h"
#include "restore/accent_endings.h"
#include "restore/candidates.h"
#include "restore/checksum.h"
#include "restore/greek_letters.h"
#include "restore/language_model.h"
#include "restore/lexicon.h"
#include "restore/model_format.h"
#include "restore/restorer.h"
#include "restore/skeleton.h"
#include "restore_model/model_builder.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;
using restore::BuildModel;
using restore::TModelSources;

// A few dictionary words and sentence pairs. The pairs teach that "ei" spells
// ει and "oi" spells οι, and that ποτέ follows "δεν ... " while πότε starts a question.
TModelSources Fixture() {
  TModelSources s;
  s.Dictionary = {u"καλημέρα", u"σε",     u"όλους", u"όλες",    u"πότε",   u"ποτέ",
                  u"θα",       u"έρθεις", u"δεν",   u"έρχεται", u"τείχος", u"τοίχος",
                  u"είναι",    u"οι",     u"ψηλός", u"Μαρία"};
  const std::pair<std::u16string, std::u16string> pairs[] = {
      {u"Καλημέρα σε όλους", u"Kalimera se olous"},
      {u"Πότε θα έρθεις;", u"Pote tha ertheis;"},
      {u"πότε θα έρθεις", u"pote 8a er8eis"},
      {u"δεν έρχεται ποτέ", u"den erxetai pote"},
      {u"Δεν έρχεται ποτέ.", u"Den erxete pote."},
      {u"είναι οι όλες", u"einai oi oles"},
      {u"οι είναι", u"oi einai"},
  };
  for (const auto& p : pairs) s.Pairs.push_back(p);
  s.English = {"hello", "world", "Capital", "it's"};
  return s;
}

std::u16string Restore(const TRestorer& r, std::u16string_view line) {
  return r.RestoreLine(line, false).Text;
}

// Lines as typed and as restored.
using TLines = std::span<const std::pair<std::u16string_view, std::u16string_view>>;

void ExpectRestored(const TRestorer& r, TLines cases) {
  for (const auto& [line, restored] : cases) EXPECT_EQ(Restore(r, line), restored);
}

TEST(ModelBuilder, FixtureModelRestoresItsWords) {
  restore::TModelBuildReport report;
  const std::string bytes = BuildModel(Fixture(), &report);
  EXPECT_EQ(report.Forms, 16u);
  EXPECT_EQ(report.UnalignedWords, 0u);
  EXPECT_GT(report.AlignedWords, 10u);
  std::string error;
  const auto r = TRestorer::FromModel(bytes, &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->FormCount(), 16u);
  EXPECT_EQ(Restore(*r, u"Kalimera se olous"), u"Καλημέρα σε όλους");
  EXPECT_EQ(Restore(*r, u"KALIMERA MARIA"), u"ΚΑΛΗΜΕΡΑ ΜΑΡΙΑ");
  // Word pairs choose the accent.
  EXPECT_EQ(Restore(*r, u"pote tha ertheis?"), u"πότε θα έρθεις?");
  EXPECT_EQ(Restore(*r, u"den erxetai pote"), u"δεν έρχεται ποτέ");
  // Letter costs choose between forms of one key that no sentence holds.
  EXPECT_EQ(Restore(*r, u"teixos"), u"τείχος");
  EXPECT_EQ(Restore(*r, u"toixos"), u"τοίχος");
  // English words without a Greek reading stay; unknown words go letter by letter.
  EXPECT_EQ(Restore(*r, u"hello world kalimera"), u"hello world καλημέρα");
  EXPECT_EQ(Restore(*r, u"psilos"), u"ψηλός");
  EXPECT_EQ(Restore(*r, u"tsipouro"), u"τσιπούρο");
}

TEST(ModelBuilder, MoreGreekTextChoosesBetweenFormsSpelledAlike) {
  for (const std::u16string_view form : {u"νόμος", u"νομός"}) {
    TModelSources s = Fixture();
    s.Dictionary.push_back(u"νόμος");
    s.Dictionary.push_back(u"νομός");
    s.GreekText = {u"Ο " + std::u16string(form) + u" και ο " + std::u16string(form) + u"."};
    const auto r = TRestorer::FromModel(BuildModel(s), nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(Restore(*r, u"nomos"), form);
  }
}

// Greek sentences without Greeklish count for words and for word pairs:
// νόμος on its own, νομός after κάθε.
TEST(ModelBuilder, SentencesWithoutGreeklishCountForWordsAndPairs) {
  TModelSources s = Fixture();
  s.Dictionary.insert(s.Dictionary.end(), {u"νόμος", u"νομός", u"κάθε"});
  s.Sentences = {u"Ο νόμος.", u"Ο νόμος.", u"Ο νόμος.", u"Κάθε νομός."};
  const auto r = TRestorer::FromModel(BuildModel(s), nullptr);
  ASSERT_TRUE(r);
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"o nomos", u"ο νόμος"}, {u"nomos", u"νόμος"}, {u"kathe nomos", u"κάθε νομός"}};
  ExpectRestored(*r, cases);
}

TEST(ModelBuilder, AQuestionStartsFromItsOwnLineStart) {
  TModelSources s;
  s.Dictionary = {u"που", u"πού", u"πας"};
  // The Greek question mark in the Greek text, ";" in the Greeklish.
  s.Pairs = {{u"Πού πας\u037E", u"Pou pas;"}, {u"Που πας.", u"Pou pas."}};
  const auto r = TRestorer::FromModel(BuildModel(s), nullptr);
  ASSERT_TRUE(r);
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"pou pas;", u"πού πας;"}, {u"pou pas ? ", u"πού πας ? "}, {u"pou pas;»", u"πού πας;»"},
      {u"pou pas", u"που πας"},   {u"pou pas.", u"που πας."},     {u"pou pas;.", u"που πας;."},
  };
  ExpectRestored(*r, cases);
}

// Forms that Greek writes otherwise leave the model, their sentences
// counting for the written form.
TEST(ModelBuilder, FormsGreekWritesOtherwiseCountForTheWrittenForm) {
  TModelSources s = Fixture();
  for (std::u16string_view w : {u"ζούγκλα", u"ζούγκλά", u"της", u"τις", u"κρίση", u"κρίσις"})
    s.Dictionary.emplace_back(w);
  s.Pairs.push_back({u"ποιός είναι", u"poios einai"});
  s.Pairs.push_back({u"η ζούγκλά της", u"i zougkla tis"});
  const auto r = TRestorer::FromModel(BuildModel(s), nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->FormCount(), 16u + 6u);  // six more; ζούγκλά and κρίσις out, ποιος and η in
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"zougkla tis", u"ζούγκλα της"}, {u"krisi", u"κρίση"}, {u"poios einai", u"ποιος είναι"}};
  ExpectRestored(*r, cases);
}

// Two names of the same letters: the one far more frequent wins, whatever
// word followed the other once.
TEST(ModelBuilder, ANameIsChosenByItsOwnCountNotByTheWordAfterIt) {
  TModelSources s;
  s.Dictionary = {u"Αθήνα", u"Αθηνά", u"η", u"στην", u"είναι", u"καλημέρα", u"ωραία"};
  s.Pairs = {{u"Η Αθηνά είναι", u"I Athina einai"}};
  for (int n = 0; n < 5; ++n) s.Pairs.push_back({u"στην Αθήνα", u"stin Athina"});
  for (int n = 0; n < 30; ++n) s.Pairs.push_back({u"καλημέρα", u"kalimera"});
  const auto r = TRestorer::FromModel(BuildModel(s), nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(Restore(*r, u"Athina einai wraia"), u"Αθήνα είναι ωραία");
  EXPECT_EQ(Restore(*r, u"stin Athina"), u"στην Αθήνα");
}

// Questions that start with an unaccented που or πως still teach πού and
// πώς; elsewhere the words stay relative.
TEST(ModelBuilder, AQuestionsWhereAndHowAreLearntAccented) {
  TModelSources s = Fixture();
  for (std::u16string_view w : {u"που", u"πού", u"πως", u"πώς", u"πας", u"ξέρω"})
    s.Dictionary.emplace_back(w);
  for (const auto& [greek, latin] : {std::pair{u"Που πας;", u"Pou pas;"},
                                     {u"Πως είναι;", u"Pws einai;"},
                                     {u"ξέρω πως είναι", u"ksero pws einai"},
                                     {u"ξέρω που πας", u"ksero pou pas"}})
    s.Pairs.emplace_back(greek, latin);
  const auto r = TRestorer::FromModel(BuildModel(s), nullptr);
  ASSERT_TRUE(r);
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"pou pas;", u"πού πας;"},
      {u"pws einai?", u"πώς είναι?"},
      {u"ksero pws einai", u"ξέρω πως είναι"},
      {u"ksero pou pas", u"ξέρω που πας"}};
  ExpectRestored(*r, cases);
}

// The word that ends a sentence is learnt from sentences that end with a
// mark; a line without one may break off anywhere and teaches nothing.
TEST(ModelBuilder, ASentencesLastWordIsLearntWhereItEnds) {
  TModelSources s;
  s.Dictionary = {u"γεια", u"για", u"σένα"};
  for (int n = 0; n < 3; ++n) s.Pairs.push_back({u"Γεια.", u"Gia."});
  for (int n = 0; n < 6; ++n) s.Pairs.push_back({u"για σένα", u"gia sena"});
  for (int n = 0; n < 3; ++n) s.Pairs.push_back({u"Για", u"Gia"});
  const auto r = TRestorer::FromModel(BuildModel(s), nullptr);
  ASSERT_TRUE(r);
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"Gia.", u"Γεια."},
      {u"Gia! ti", u"Γεια! τι"},
      {u"gia sena", u"για σένα"},
      {u"Gia", u"Για"}};  // no mark: the commoner word
  ExpectRestored(*r, cases);
}

TEST(ModelBuilder, SameSourcesGiveTheSameBytes) {
  EXPECT_EQ(BuildModel(Fixture()), BuildModel(Fixture()));
}

TEST(ModelBuilder, EmptySourcesGiveAModelThatConvertsLetterByLetter) {
  std::string error;
  const auto r = TRestorer::FromModel(BuildModel({}), &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(Restore(*r, u"kalimera 2024"), u"καλιμέρα 2024");
}

// Where the header keeps the file's size and the checksum of the sections.
constexpr std::size_t kSizeField = restore::kModelMagic.size();
constexpr std::size_t kChecksumField = kSizeField + 8;
constexpr std::size_t kFirstSection = restore::kFirstSectionAt;

constexpr std::string_view kNotAModel = "not a restore model (wrong first line)";
constexpr std::string_view kDamaged = "the model file is damaged: its checksum does not match";

void PutLittleEndian(std::string& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(bytes[at + i])) << 8 * i;
  return v;
}

// The bytes with a header that fits them, so the parser goes on to the sections.
std::string Sealed(std::string bytes) {
  PutLittleEndian(bytes, kSizeField, bytes.size(), 8);
  PutLittleEndian(bytes, kChecksumField,
                  restore::ModelChecksum(std::string_view(bytes).substr(restore::kModelHeaderSize)),
                  4);
  return bytes;
}

// Why a restorer cannot be made from `bytes`: its error, or "accepted".
std::string RefusalOf(std::string_view bytes) {
  std::string error;
  return TRestorer::FromModel(bytes, &error) ? "accepted" : error;
}

TEST(ModelFormat, EachFaultIsRefusedWithItsCause) {
  const std::string good = BuildModel(Fixture());
  ASSERT_EQ(RefusalOf(good), "accepted");
  auto withByte = [&](std::size_t at, char c) {
    std::string b = good;
    b[at] = c;
    return b;
  };
  auto withSize = [&](std::uint64_t size) {
    std::string b = good;
    PutLittleEndian(b, kSizeField, size, 8);
    return b;
  };
  const std::string size = std::to_string(good.size());
  const std::string less = std::to_string(good.size() - 1);
  const std::string more = std::to_string(good.size() + 1);
  struct Case {
    std::string_view Name;
    std::string Bytes;
    std::string Error;
  };
  const Case cases[] = {
      {"empty", "", std::string(kNotAModel)},
      {"another file", "ZELT.INI\n[*]Basic\n", std::string(kNotAModel)},
      {"no format number", "ZELT restore model \n" + good.substr(kSizeField),
       std::string(kNotAModel)},
      {"an older format", "ZELT restore model 3\n" + good.substr(kSizeField),
       "a restore model of format 3; this program reads format 10"},
      {"the magic line alone", std::string(restore::kModelMagic),
       "the model file is truncated: it ends within its header, after " +
           std::to_string(restore::kModelMagic.size()) + " bytes"},
      {"one byte short", good.substr(0, good.size() - 1),
       "the model file is truncated: its header announces " + size + " bytes, the file has " +
           less},
      {"one byte more", good + '\0',
       "the model file is too long: its header announces " + size + " bytes, the file has " + more},
      {"a size one less", withSize(good.size() - 1),
       "the model file is too long: its header announces " + less + " bytes, the file has " + size},
      {"a size one more", withSize(good.size() + 1),
       "the model file is truncated: its header announces " + more + " bytes, the file has " +
           size},
      {"a size past 4 GiB", withSize(good.size() + (std::uint64_t(1) << 32)),
       "the model file is truncated: its header announces " +
           std::to_string(good.size() + (std::uint64_t(1) << 32)) + " bytes, the file has " + size},
      {"a changed checksum", withByte(kChecksumField, good[kChecksumField] ^ 1),
       std::string(kDamaged)},
      {"a changed last byte", withByte(good.size() - 1, good.back() ^ '\x80'),
       std::string(kDamaged)},
      // Behind a checksum that fits them.
      {"no sections", Sealed(good.substr(0, kFirstSection)), "section CHAN missing"},
      {"sections cut short", Sealed(good.substr(0, good.size() - 1)),
       "section ACCE runs past the end"},
      {"a section header cut short", Sealed(good.substr(0, kFirstSection + 5)),
       "truncated section header at byte 40"},
      {"a section longer than the file", Sealed(withByte(kFirstSection + 7, '\x7F')),
       "section CHAN runs past the end"},
      {"another Greek segment count", Sealed(withByte(kFirstSection + 8, '\x05')),
       "malformed section CHAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.Bytes), c.Error) << c.Name;
}

// One bit flipped in each byte in turn, a different bit from byte to byte,
// from the checksum to the end.
TEST(ModelFormat, AFlippedBitBehindTheSizeIsFoundByTheChecksum) {
  const std::string good = BuildModel(Fixture());
  std::map<std::string, int> flipped;  // per section, and the header's checksum
  std::string part = "checksum";
  for (std::size_t at = kChecksumField, next = kFirstSection; at < good.size(); ++at) {
    if (at == next) {
      part = good.substr(at, 4);
      next = (at + 8 + GetU32(good, at + 4) + 7) / 8 * 8;  // the next starts at a multiple of 8
    }
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << at % 8));
    EXPECT_EQ(RefusalOf(bytes), kDamaged) << "byte " << at << " of " << part;
    ++flipped[part];
  }
  EXPECT_EQ(flipped.size(), 13u);
}

// Model data reads back as written, with costs of every kind in the channel.
TEST(ModelFormat, ModelDataReadsBackAsWritten) {
  restore::TModelData data = *restore::ParseModel(BuildModel(Fixture()), nullptr);
  const std::size_t row = restore::kLatinSegmentCount;
  std::fill_n(data.Channel.begin(), row, 7);  // one cost
  for (std::size_t l = 0; l < row; ++l)
    data.Channel[row + l] = static_cast<std::uint8_t>(l);                           // all different
  for (std::size_t l = 0; l < row; ++l) data.Channel[2 * row + l] = l % 2 ? 9 : 3;  // a tie
  data.Channel.back() = 255;
  const std::string bytes = restore::SerializeModel(data);
  std::string error;
  EXPECT_EQ(restore::ParseModel(bytes, &error), data) << error;
  EXPECT_EQ(restore::SerializeModel(*restore::ParseModel(bytes, nullptr)), bytes);
}

// The packed form unpacks to the very bytes the model has, and a packed
// model that is damaged or malformed is refused with its cause.
TEST(PackedModel, UnpacksToTheModelAndRefusesFaults) {
  const std::string model = BuildModel(Fixture());
  const restore::TModelData data = *restore::ParseModel(model, nullptr);
  const std::string packed = restore::PackModel(data);
  std::string error;
  EXPECT_EQ(restore::UnpackModel(packed, &error), model) << error;

  constexpr std::size_t kPackedSize = restore::kPackedModelMagic.size();
  const auto packedWith = [](const restore::TModelData& d) { return restore::PackModel(d); };
  // Changed bytes with a header that fits them, so that the sections are read.
  const auto resealed = [](std::string bytes) {
    PutLittleEndian(bytes, kPackedSize, bytes.size(), 8);
    PutLittleEndian(
        bytes, kPackedSize + 8,
        restore::ModelChecksum(std::string_view(bytes).substr(restore::kPackedModelHeaderSize)), 4);
    return bytes;
  };
  restore::TModelData fewerCosts = data, descending = data, lateContext = data, lateEnding = data,
                      endingsBackwards = data;
  fewerCosts.Unigram.pop_back();
  std::swap(descending.BigramKeys[0], descending.BigramKeys[1]);
  lateContext.SuffixContexts = {data.FormCount};
  const auto withEndings = [](restore::TModelData& d, std::vector<std::uint32_t> endings) {
    d.SuffixCosts.resize(d.SuffixCosts.size() + endings.size() * restore::kSuffixCount);
    d.SuffixEndings = std::move(endings);
  };
  withEndings(lateEnding, {restore::kSuffixCount});
  withEndings(endingsBackwards, {7, 3});
  std::string flipped = packed;
  flipped[packed.size() / 2] ^= 0x04;
  // A key's last byte that says more follow, at the end of the keys.
  std::string unended = packed;
  const std::size_t keys = unended.find("PKEY") + 8;
  const std::uint32_t keysLength = GetU32(unended, keys - 4);
  unended[keys + keysLength - 1] = static_cast<char>(unended[keys + keysLength - 1] | 0x80);
  struct TCase {
    std::string_view Name;
    std::string Bytes, Error;
  };
  const TCase cases[] = {
      {"damaged", flipped, std::string(kDamaged)},
      {"truncated", packed.substr(0, packed.size() - 8),
       "the model file is truncated: its header announces " + std::to_string(packed.size()) +
           " bytes, the file has " + std::to_string(packed.size() - 8)},
      {"not packed", model, "not a packed restore model (wrong first line)"},
      {"an older packed format",
       "ZELT packed restore model 1\n" + packed.substr(restore::kPackedModelMagic.size()),
       "a packed restore model of format 1; this program reads format 5"},
      {"costs for fewer forms", packedWith(fewerCosts), "malformed section UNIG"},
      {"an unended key", resealed(unended), "malformed section PKEY"},
      {"an ending context past the forms", packedWith(lateContext), "malformed section SUFX"},
      {"an ending past the endings", packedWith(lateEnding), "malformed section SUFX"},
      {"endings out of order", packedWith(endingsBackwards), "malformed section SUFX"},
      {"pairs out of order", packedWith(descending), "malformed section PKEY"},
  };
  for (const TCase& c : cases) {
    error.clear();
    EXPECT_EQ(restore::UnpackModel(c.Bytes, &error), "") << c.Name;
    EXPECT_EQ(error, c.Error) << c.Name;
  }
}

// Model data that cannot be indexed is not written, with the cause.
TEST(ModelFormat, DataThatCannotBeIndexedIsNotWritten) {
  const restore::TModelData good = *restore::ParseModel(BuildModel(Fixture()), nullptr);
  // τείχος θα τοίχος: two forms of one key apart.
  const std::string apart = "\xF4\xE5\xDF\xF7\xEF\xF2\n\xE8\xE1\n\xF4\xEF\xDF\xF7\xEF\xF2\n";
  // ι η ει οι in four places, all "iiii": more forms under one key than a slot counts.
  const std::string_view vowels[] = {"\xE9", "\xE7", "\xE5\xE9", "\xEF\xE9"};
  std::string alike;
  for (int n = 0; n < 256; ++n)
    for (int place = 0, rest = n; place < 4; ++place, rest /= 4)
      alike.append(vowels[rest % 4]).append(place == 3 ? "\n" : "");
  struct Case {
    std::string_view Name;
    std::string Forms;
    std::uint32_t Count;
    std::string Error;
  };
  const Case cases[] = {
      {"a form that is no Greek word", "x" + good.Forms.substr(1), good.FormCount,
       "form 0 is not a Greek word"},
      {"forms of one key apart", apart, 3, "forms of one key are not adjacent (form 2)"},
      {"more than 255 forms of one key", alike, 256, "more than 255 forms of one key (form 0)"},
      {"a form count that does not match", apart, 4,
       "malformed section FORM: the forms are not the stated number"},
  };
  for (const Case& c : cases) {
    restore::TModelData data = good;
    data.Forms = c.Forms;
    data.FormCount = c.Count;
    data.Unigram.assign(c.Count, 0);
    data.Backoff.assign(c.Count + 2, 0);
    data.SuffixContexts.clear();
    data.SuffixCosts.clear();
    std::string error;
    EXPECT_EQ(restore::SerializeModel(data, &error), "") << c.Name;
    EXPECT_EQ(error, c.Error) << c.Name;
  }
  restore::TModelData data = good;
  data.BigramKeys = {2, 1};
  data.BigramCosts = {0, 0};
  std::string error;
  EXPECT_EQ(restore::SerializeModel(data, &error), "");
  EXPECT_EQ(error, "word pairs are not in ascending order");
  data = good;
  data.BigramCosts.pop_back();
  EXPECT_EQ(restore::SerializeModel(data, &error), "");
  EXPECT_EQ(error, "word pairs and their costs differ in number: " +
                       std::to_string(good.BigramKeys.size()) + " pairs, " +
                       std::to_string(good.BigramKeys.size() - 1) + " costs");
  data = good;
  data.English = "world\nhello\n";
  EXPECT_EQ(restore::SerializeModel(data, &error), "");
  EXPECT_EQ(error, "English words are not in ascending order");
}

// Where section `tag` of model bytes starts its payload.
std::size_t PayloadOf(std::string_view bytes, std::string_view tag) {
  for (std::size_t at = kFirstSection; at + 8 <= bytes.size();
       at = (at + 8 + GetU32(bytes, at + 4) + 7) / 8 * 8)
    if (bytes.substr(at, 4) == tag) return at + 8;
  ADD_FAILURE() << "no section " << tag;
  return 0;
}

// A model is used where it lies, its sections' insides checked only where
// they are used; the full reader checks them all. Offsets and indices out of
// place, behind a checksum that fits them, are refused by the reader and
// lead nowhere outside the bytes when the restorer uses them.
TEST(ModelFormat, InsidesOutOfPlaceAreRefusedByTheReaderAndHarmlessInPlace) {
  std::string good = BuildModel(Fixture());
  // With a row for the words of one ending, as a larger model has.
  restore::TModelData data = *restore::ParseModel(good, nullptr);
  data.SuffixEndings = {3};
  data.SuffixCosts.resize(data.SuffixCosts.size() + restore::kSuffixCount);
  good = restore::SerializeModel(data);
  const std::uint32_t contexts = GetU32(good, PayloadOf(good, "SUFX"));
  auto with = [&](std::string_view tag, std::size_t at, std::uint32_t value, int width = 4) {
    std::string b = good;
    PutLittleEndian(b, PayloadOf(good, tag) + at, value, width);
    return Sealed(b);
  };
  // Every slot of a table taken: nothing stops a search but its size.
  auto full = [&](std::string_view tag, std::uint32_t slot) {
    std::string b = good;
    const std::size_t payload = PayloadOf(good, tag);
    for (std::size_t at = 0; at < GetU32(good, payload - 4); at += 8)
      PutLittleEndian(b, payload + at, slot, 4), PutLittleEndian(b, payload + at + 4, slot, 4);
    return Sealed(b);
  };
  struct Case {
    std::string_view Name;
    std::string Bytes;
    std::string Error;
  };
  const Case cases[] = {
      {"a form's offset past the forms", with("FOFF", 4, 0xFFFFFFF0), "malformed section FOFF"},
      {"forms' offsets backwards", with("FOFF", 8, 1), "malformed section FOFF"},
      {"an index slot past the forms", full("LEXI", 0xFFFFFFFF), "malformed section LEXI"},
      {"a pair cost past a byte", full("PAIR", 0x1234), "malformed section PAIR"},
      {"a cost of unseen words that is not the highest", with("UNIG", 0, 0, 1),
       "malformed section UNIG"},
      {"an English word's offset past the words", with("EOFF", 4, 0x7FFFFFFF),
       "malformed section EOFF"},
      {"word endings after a form that does not exist", with("SUFX", 8, 0xFFFFFF),
       "malformed section SUFX"},
      {"word endings after an ending that does not exist", with("SUFX", 8 + 4 * contexts, 0xFFFF),
       "malformed section SUFX"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(restore::ParseModel(c.Bytes, &error)) << c.Name;
    EXPECT_EQ(error, c.Error) << c.Name;
    const auto r = TRestorer::FromModel(c.Bytes, &error);
    ASSERT_TRUE(r) << c.Name << ": " << error;
    // Every word restored, well or badly: a Greek letter takes one or two Latin ones.
    for (const std::u16string_view line :
         {u"Kalimera se olous", u"pote tha ertheis? hello world", u"teixos toixos"}) {
      const std::size_t size = Restore(*r, line).size();
      EXPECT_LE(size, line.size()) << c.Name;
      EXPECT_GE(size, line.size() / 2) << c.Name;
    }
  }
}

// Layouts that cannot be used at all are refused before anything is read in them.
// A word the lexicon lacks takes its accent where the forms of its ending
// have theirs; accent endings out of their order or place are refused by the
// reader, and harmless in place.
TEST(ModelBuilder, UnknownWordsTakeTheAccentOfTheirEnding) {
  TModelSources s = Fixture();
  s.Dictionary.insert(s.Dictionary.end(), {u"πήγαμε", u"κάναμε", u"φάγαμε", u"είπαμε"});
  const std::string good = BuildModel(s);
  const auto r = TRestorer::FromModel(good, nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(Restore(*r, u"trexame"), u"τρέχαμε");
  EXPECT_EQ(Restore(*TRestorer::FromModel(BuildModel(Fixture()), nullptr), u"trexame"), u"τρεχάμε");

  std::string zeroGroup = good;
  PutLittleEndian(zeroGroup, PayloadOf(good, "ACCE") + restore::kAccentEndingMax, 0, 1);
  std::string error;
  EXPECT_FALSE(restore::ParseModel(Sealed(zeroGroup), &error));
  EXPECT_EQ(error, "malformed section ACCE");
  const auto placeless = TRestorer::FromModel(Sealed(zeroGroup), &error);
  ASSERT_TRUE(placeless) << error;
  EXPECT_EQ(Restore(*placeless, u"trexame"), u"τρεχάμε");
}

// A form too rare for a row of its own weighs the ending of the next word by
// its own ending, as the rare forms with that ending were followed: -κοί by
// -οι, -κή by -ρα.
TEST(ModelBuilder, ARareFormWeighsTheNextEndingByItsOwn) {
  TModelSources s;
  // Forms frequent enough for rows of their own, as many as there are rows.
  const std::u16string_view vowels = u"αεηιουω";
  for (std::size_t i = 0; i < 512; ++i) {
    const std::u16string form = {u'π', vowels[i % 7],      u'ρ', vowels[i / 7 % 7],
                                 u'ν', vowels[i / 49 % 7], u'τ', vowels[i / 343],
                                 u'ς'};
    s.Dictionary.push_back(form);
    s.Sentences.insert(s.Sentences.end(), 20, form + u".");
  }
  s.Dictionary.insert(s.Dictionary.end(), {u"φίλοι", u"ώρα", u"λωβωκοί", u"λωβωκή"});
  for (std::size_t i = 0; i < 16; ++i) {
    const std::u16string stem = {u'λ', vowels[i % 4], u'β', vowels[i / 4]};
    s.Dictionary.push_back(stem + u"κοί");
    s.Dictionary.push_back(stem + u"κή");
    s.Sentences.insert(s.Sentences.end(), 19, stem + u"κοί φίλοι.");
    s.Sentences.insert(s.Sentences.end(), 19, stem + u"κή ώρα.");
  }
  const std::string bytes = BuildModel(s);
  std::string error;
  const std::optional<restore::TModelView> view = restore::ViewModel(bytes, &error);
  ASSERT_TRUE(view) << error;
  const restore::TLexicon lexicon(*view);
  const restore::TLanguageModel lm(*view);
  const auto id = [&](std::u16string_view form) {
    std::string codes;
    EXPECT_TRUE(restore::EncodeGreekWord(form, codes));
    const std::optional<std::uint32_t> found = restore::FormId(lexicon, codes);
    EXPECT_TRUE(found);
    return std::pair{found.value_or(0), restore::FormSuffix(codes)};
  };
  const auto [friends, friendsEnding] = id(u"φίλοι");
  const auto [hour, hourEnding] = id(u"ώρα");
  ASSERT_EQ(lm.Unigram(friends), lm.Unigram(hour));
  // Never seen, so never before either word: only their endings tell.
  for (const auto& [form, before] : {std::pair{u"λωβωκοί", true}, std::pair{u"λωβωκή", false}}) {
    const auto [rare, ending] = id(form);
    ASSERT_FALSE(lm.Seen(rare));
    const std::uint16_t row = lm.SuffixContext(rare, ending);
    EXPECT_EQ(lm.Cost(rare, friends, row, friendsEnding) < lm.Cost(rare, hour, row, hourEnding),
              before)
        << EncodeUtf8(form);
  }
}

TEST(ModelFormat, LayoutsThatCannotBeUsedAreRefused) {
  const std::string good = BuildModel(Fixture());
  // The model with section `tag` `change` bytes longer (zeros) or shorter,
  // the others moved along.
  auto withLength = [&](std::string_view tag, std::int64_t change) {
    std::string b = good.substr(0, kFirstSection);
    for (std::size_t at = kFirstSection; at < good.size();
         at = (at + 8 + GetU32(good, at + 4) + 7) / 8 * 8) {
      std::string payload = good.substr(at + 8, GetU32(good, at + 4));
      if (good.substr(at, 4) == tag) payload.resize(payload.size() + change, '\0');
      b += good.substr(at, 4);
      b.resize(b.size() + 4);
      PutLittleEndian(b, b.size() - 4, payload.size(), 4);
      b += payload;
      b.resize((b.size() + 7) / 8 * 8, '\0');
    }
    return Sealed(b);
  };
  ASSERT_EQ(withLength("UNIG", 0), good);
  const std::pair<std::string, std::string> cases[] = {
      {withLength("LEXI", -8), "malformed section LEXI"},  // not a power of two of slots
      {withLength("PAIR", -8), "malformed section PAIR"},
      {withLength("FOFF", -1), "malformed section FOFF"},  // not whole numbers
      {withLength("EOFF", -1), "malformed section EOFF"},
      {withLength("UNIG", -1), "malformed section UNIG"},  // not a cost a form and the floor
      {withLength("BOFF", -1), "malformed section BOFF"},
      {withLength("SUFX", -1), "malformed section SUFX"},
      {withLength("KPRE", -1), "malformed section KPRE"},  // not a power of two of bytes
  };
  for (const auto& [bytes, error] : cases) EXPECT_EQ(RefusalOf(bytes), error);
}

// The model file as the programs read it.
class ModelFile : public testing::TempDirTest {
 protected:
  // Bytes this process has read from files so far, by the kernel's count.
  static std::uint64_t BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t count = 0;
    while (io >> name >> count)
      if (name == "rchar:") return count;
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
  }
};

TEST_F(ModelFile, IsReadAndRefusedWithItsCause) {
  const std::string good = BuildModel(Fixture());
  fs::create_directory(dir_ / "folder");
  testing::WriteBytes(dir_ / "good.model", good);
  testing::WriteBytes(dir_ / "short.model", good.substr(0, good.size() - 1));
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  testing::WriteBytes(dir_ / "flipped.model", flipped);
  const std::pair<std::string_view, std::string> cases[] = {
      {"none.model", "No such file or directory"},
      {"folder", "Is a directory"},
      {"short.model", "the model file is truncated: its header announces " +
                          std::to_string(good.size()) + " bytes, the file has " +
                          std::to_string(good.size() - 1)},
      {"flipped.model", std::string(kDamaged)},
  };
  for (const auto& [name, error] : cases) {
    const TRestorerLoad load = LoadRestorer(dir_ / name);
    EXPECT_FALSE(load.Restorer) << name;
    EXPECT_EQ(load.Error, error) << name;
    EXPECT_EQ(load.File, dir_ / name);
  }
  const TRestorerLoad load = LoadRestorer(dir_ / "good.model");
  ASSERT_TRUE(load.Restorer) << load.Error;
  EXPECT_EQ(Restore(*load.Restorer, u"Kalimera se olous"), u"Καλημέρα σε όλους");
}

// A packed model is unpacked once and kept; later loads map what was kept,
// and a kept model that is damaged, or a cache that cannot be written, costs
// only the time to unpack again.
TEST_F(ModelFile, APackedModelIsUnpackedOnceAndKept) {
  const std::string model = BuildModel(Fixture());
  const std::string packed = restore::PackModel(*restore::ParseModel(model, nullptr));
  const fs::path cache = dir_ / "cache";
  const auto kept = [&cache] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(cache)) files.push_back(entry.path());
    return files;
  };
  fs::create_directory(cache);
  testing::WriteBytes(cache / "restore-00000000-1.model", "of a packed model no longer used");
  testing::WriteBytes(cache / "notes.txt", "not ours");
  std::string error;
  std::unique_ptr<TModelBytes> first = UnpackedModel(packed, cache.string(), error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->Bytes(), model);
  ASSERT_EQ(kept().size(), 2u);
  const fs::path keptModel = kept()[0].filename() == "notes.txt" ? kept()[1] : kept()[0];
  EXPECT_EQ(testing::ReadBytes(keptModel), model);

  std::unique_ptr<TModelBytes> second = UnpackedModel(packed, cache.string(), error, true);
  EXPECT_NE(dynamic_cast<const TMappedModel*>(second.get()), nullptr);
  EXPECT_EQ(second->Bytes(), model);

  for (const std::string& damage : {model.substr(0, 100), "ZELT restore model 3\n" + model}) {
    testing::WriteBytes(keptModel, damage);
    std::unique_ptr<TModelBytes> again = UnpackedModel(packed, cache.string(), error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Bytes(), model);
    EXPECT_EQ(testing::ReadBytes(keptModel), model);
  }

  testing::WriteBytes(dir_ / "a file", "");
  for (const std::string& unusable : {std::string(), (dir_ / "a file").string()}) {
    std::unique_ptr<TModelBytes> unkept = UnpackedModel(packed, unusable, error);
    ASSERT_TRUE(unkept);
    EXPECT_EQ(unkept->Bytes(), model);
  }

  std::string damaged = packed;
  damaged[packed.size() - 3] ^= 1;
  EXPECT_FALSE(UnpackedModel(damaged, (dir_ / "empty cache").string(), error));
  EXPECT_EQ(error, kDamaged);

  // The programs' way: the cache of the user's, here set by XDG_CACHE_HOME.
  testing::WriteBytes(dir_ / "packed.model", packed);
  ::setenv("XDG_CACHE_HOME", (dir_ / "user cache").c_str(), 1);
  const TRestorerLoad load = LoadRestorer(dir_ / "packed.model");
  ASSERT_TRUE(load.Restorer) << load.Error;
  EXPECT_EQ(Restore(*load.Restorer, u"Kalimera se olous"), u"Καλημέρα σε όλους");
  EXPECT_TRUE(fs::exists(dir_ / "user cache/zelt" / keptModel.filename()));
}

// Sparse files of 4 GiB that take no disk: each is refused on its first bytes,
// and the kernel's count shows that no more than those were read.
TEST_F(ModelFile, AHugeFileIsRefusedWithoutReadingIt) {
  constexpr std::uint64_t kFourGiB = std::uint64_t(4) << 30;
  const std::string good = BuildModel(Fixture());
  std::string announcingAll = good.substr(0, kFirstSection);
  PutLittleEndian(announcingAll, kSizeField, kFourGiB, 8);
  const std::pair<std::string, std::string> cases[] = {
      {"", std::string(kNotAModel)},
      {good.substr(0, kFirstSection), "the model file is too long: its header announces " +
                                          std::to_string(good.size()) +
                                          " bytes, the file has 4294967296"},
      {announcingAll,
       "the model file is too large: its header announces 4294967296 bytes, more than the "
       "268435456 a model may have"},
  };
  const fs::path file = dir_ / "huge.model";
  for (const auto& [start, error] : cases) {
    testing::WriteBytes(file, start);
    fs::resize_file(file, kFourGiB);
    const std::uint64_t before = BytesRead();
    const TRestorerLoad load = LoadRestorer(file);
    const std::uint64_t read = BytesRead() - before;
    EXPECT_FALSE(load.Restorer);
    EXPECT_EQ(load.Error, error);
    EXPECT_LE(read, 1u << 16) << error;
  }
}

}  // namespace
}  // namespace zelt
