// The model generator on a small fixture, and model bytes that are not a model.
#include <gtest/gtest.h>

#include "restore/model_builder.h"
#include "restore/model_format.h"
#include "restore/restorer.h"

namespace zelt {
namespace {

using restore::BuildModel;
using restore::TModelSources;

// A few dictionary words and sentence pairs. The pairs teach that "ei" spells
// ει and "oi" spells οι, and that ποτέ follows "δεν ... " while πότε starts a question.
TModelSources Fixture() {
  TModelSources s;
  s.dictionary = {u"καλημέρα", u"σε",     u"όλους", u"όλες",    u"πότε",   u"ποτέ",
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
  for (const auto& p : pairs) s.pairs.push_back(p);
  s.english = {"hello", "world", "Capital", "it's"};
  return s;
}

std::u16string Restore(const TRestorer& r, std::u16string_view line) {
  return r.RestoreLine(line, false).text;
}

TEST(ModelBuilder, FixtureModelRestoresItsWords) {
  restore::TModelBuildReport report;
  const std::string bytes = BuildModel(Fixture(), &report);
  EXPECT_EQ(report.forms, 16u);
  EXPECT_EQ(report.unalignedWords, 0u);
  EXPECT_GT(report.alignedWords, 10u);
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

TEST(ModelBuilder, SameSourcesGiveTheSameBytes) {
  EXPECT_EQ(BuildModel(Fixture()), BuildModel(Fixture()));
}

TEST(ModelBuilder, EmptySourcesGiveAModelThatConvertsLetterByLetter) {
  std::string error;
  const auto r = TRestorer::FromModel(BuildModel({}), &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(Restore(*r, u"kalimera 2024"), u"καλιμέρα 2024");
}

TEST(ModelFormat, MalformedBytesAreRefusedWithTheirCause) {
  const std::string good = BuildModel(Fixture());
  ASSERT_TRUE(TRestorer::FromModel(good, nullptr));
  auto withByte = [&](std::size_t at, char c) {
    std::string b = good;
    b[at] = c;
    return b;
  };
  const std::size_t firstSection = restore::kModelMagic.size();
  struct Case {
    std::string bytes;
    std::string_view cause;
  };
  const Case cases[] = {
      {"", "wrong first line"},
      {"ZELT restore model 0\n", "wrong first line"},
      {std::string(restore::kModelMagic), "missing"},
      {good.substr(0, good.size() - 1), "runs past the end"},
      {good.substr(0, firstSection + 5), "truncated section header"},
      {withByte(firstSection + 4, '\x7F'), "runs past the end"},  // CHAN length
      {withByte(firstSection + 8, '\x05'), "CHAN"},               // segment count
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(TRestorer::FromModel(c.bytes, &error)) << c.cause;
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
  }
  // A form that is not Greek, found while indexing.
  restore::TModelData data = *restore::ParseModel(good, nullptr);
  data.forms[0] = 'x';
  std::string error;
  EXPECT_FALSE(TRestorer::FromModel(restore::SerializeModel(data), &error));
  EXPECT_NE(error.find("not a Greek word"), std::string::npos) << error;
  // Forms of one key that are not side by side.
  data = *restore::ParseModel(good, nullptr);
  data.forms =
      "\xF4\xE5\xDF\xF7\xEF\xF2\n\xE8\xE1\n\xF4\xEF\xDF\xF7\xEF\xF2\n";  // τείχος θα τοίχος
  data.formCount = 3;
  data.unigram.assign(3, 0);
  data.backoff.assign(4, 0);
  EXPECT_FALSE(TRestorer::FromModel(restore::SerializeModel(data), &error));
  EXPECT_NE(error.find("not adjacent"), std::string::npos) << error;
  // A form count that does not match the forms.
  data.formCount = 4;
  EXPECT_FALSE(TRestorer::FromModel(restore::SerializeModel(data), &error));
  EXPECT_NE(error.find("FORM"), std::string::npos) << error;
}

}  // namespace
}  // namespace zelt
