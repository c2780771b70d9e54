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
  for (const auto& [line, restored] : cases) EXPECT_EQ(Restore(*r, line), restored);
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
    std::string Bytes;
    std::string_view Cause;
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
    EXPECT_FALSE(TRestorer::FromModel(c.Bytes, &error)) << c.Cause;
    EXPECT_NE(error.find(c.Cause), std::string::npos) << error;
  }
  // A form that is not Greek, found while indexing.
  restore::TModelData data = *restore::ParseModel(good, nullptr);
  data.Forms[0] = 'x';
  std::string error;
  EXPECT_FALSE(TRestorer::FromModel(restore::SerializeModel(data), &error));
  EXPECT_NE(error.find("not a Greek word"), std::string::npos) << error;
  // Word endings modelled after a form that does not exist.
  data = *restore::ParseModel(good, nullptr);
  data.SuffixContexts.push_back(data.FormCount);
  data.SuffixCosts.resize(data.SuffixCosts.size() + restore::kSuffixCount);
  EXPECT_FALSE(TRestorer::FromModel(restore::SerializeModel(data), &error));
  EXPECT_NE(error.find("SUFX"), std::string::npos) << error;
  // Forms of one key that are not side by side.
  data = *restore::ParseModel(good, nullptr);
  data.Forms =
      "\xF4\xE5\xDF\xF7\xEF\xF2\n\xE8\xE1\n\xF4\xEF\xDF\xF7\xEF\xF2\n";  // τείχος θα τοίχος
  data.FormCount = 3;
  data.Unigram.assign(3, 0);
  data.Backoff.assign(5, 0);
  data.SuffixContexts.clear();
  data.SuffixCosts.clear();
  EXPECT_FALSE(TRestorer::FromModel(restore::SerializeModel(data), &error));
  EXPECT_NE(error.find("not adjacent"), std::string::npos) << error;
  // More forms under one key than an index slot counts: ι η ει οι in four places, all "iiii".
  const std::string_view vowels[] = {"\xE9", "\xE7", "\xE5\xE9", "\xEF\xE9"};
  data.Forms.clear();
  data.FormCount = 0;
  for (int n = 0; n < 256; ++n, ++data.FormCount)
    for (int place = 0, rest = n; place < 4; ++place, rest /= 4)
      data.Forms.append(vowels[rest % 4]).append(place == 3 ? "\n" : "");
  data.Unigram.assign(data.FormCount, 0);
  data.Backoff.assign(data.FormCount + 2, 0);
  EXPECT_FALSE(TRestorer::FromModel(restore::SerializeModel(data), &error));
  EXPECT_NE(error.find("more than 255 forms of one key"), std::string::npos) << error;
  data.Forms =
      "\xF4\xE5\xDF\xF7\xEF\xF2\n\xE8\xE1\n\xF4\xEF\xDF\xF7\xEF\xF2\n";  // τείχος θα τοίχος
  data.Unigram.assign(3, 0);
  data.Backoff.assign(5, 0);
  // A form count that does not match the forms.
  data.FormCount = 4;
  EXPECT_FALSE(TRestorer::FromModel(restore::SerializeModel(data), &error));
  EXPECT_NE(error.find("FORM"), std::string::npos) << error;
}

}  // namespace
}  // namespace zelt
