// The recovery store: texts come back exactly, newest first, and only the
// newest are kept.
#include "files/recovery_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/temp_dir.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class RecoveryStore : public testing::TempDirTest {};

// A state home is used when it is absolute; a relative or null one falls back to .local/state
// under the home. With neither, the path is empty, which KeepText answers with ENOENT.
TEST(RecoveryDir, FollowsTheStateHomeElseTheHome) {
  EXPECT_EQ(RecoveryDir("/s", "/h"), fs::path("/s/zelt/recovery"));
  EXPECT_EQ(RecoveryDir("relative", "/h"), fs::path("/h/.local/state/zelt/recovery"));
  EXPECT_EQ(RecoveryDir(nullptr, "/h"), fs::path("/h/.local/state/zelt/recovery"));
  EXPECT_EQ(RecoveryDir(nullptr, nullptr), fs::path());
}

TEST_F(RecoveryStore, EveryKindOfTextComesBackExactly) {
  struct TCase {
    const char* Name;
    TDocument Doc;
    TTextFormat Kept;  ///< the format it comes back in
  };
  const TTextFormat cp1253Lf{TEncoding::Windows1253, TLineEnd::Lf, false};
  const TTextFormat utf8Bom{TEncoding::Utf8, TLineEnd::CrLf, true};
  const TTextFormat utf16{TEncoding::Utf16Be, TLineEnd::Lf, true};
  const TTextFormat utf8Lf{TEncoding::Utf8, TLineEnd::Lf, false};
  // Some formats cannot be guessed from the text alone: abc without a line end shows no LF, so the
  // store has to record the line end itself. The lone 0xDC80 is an unpaired surrogate and still
  // has to survive.
  const TCase cases[] = {
      {"Windows-1253, LF", {{u"Καλή", u"μέρα"}, cp1253Lf, true}, cp1253Lf},
      {"UTF-8 with a mark, no last line end", {{u"a", u"\U0001F600"}, utf8Bom, false}, utf8Bom},
      {"UTF-16, a malformed byte's stand-in", {{u"x\xDC80y"}, utf16, true}, utf16},
      {"one unended line keeps LF", {{u"abc"}, utf8Lf, false}, utf8Lf},
      {"empty", {{}, utf8Lf, true}, utf8Lf},
      // Windows-1253 cannot hold it: kept as UTF-8, the line end as it was.
      {"beyond Windows-1253", {{u"ё", u""}, cp1253Lf, true}, utf8Lf},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A folder of its own for each case keeps the listing at one entry. It does not exist yet, so
    // KeepText has to create it.
    const fs::path dir = dir_ / std::to_string(n++);
    // The newline inside the former name has to come back too, so it must not end the stored name
    // early.
    ASSERT_TRUE(KeepText(dir, c.Doc, "/home/u/a\nb.txt", 1000).Ok());
    const std::vector<TRecoveredEntry> listed = ListKeptTexts(dir);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Time, 1000);
    EXPECT_EQ(listed[0].FormerName, "/home/u/a\nb.txt");
    const std::optional<TDocument> back = LoadKeptText(listed[0].File);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Lines, c.Doc.Lines);
    EXPECT_EQ(back->LastLineEnded, c.Doc.LastLineEnded);
    EXPECT_EQ(back->Format, c.Kept);
  }
}

TEST_F(RecoveryStore, ListsNewestFirstWithAPreviewAndKeepsTheNewestTwenty) {
  // Times run from 1000 to 1024 with the letters a to y. The five oldest, 1000 to 1004, are let
  // go, which leaves 1005 to 1024. The preview skips the empty line and the one of spaces.
  for (int i = 0; i < 25; ++i) {
    const std::u16string line = u"text " + std::u16string(1, char16_t(u'a' + i));
    ASSERT_TRUE(KeepText(dir_, {{u"", u"  ", line}, {}, true}, "", 1000 + i).Ok());
  }
  const std::vector<TRecoveredEntry> listed = ListKeptTexts(dir_);
  ASSERT_EQ(listed.size(), kKeptTexts);
  EXPECT_EQ(listed.front().Time, 1024);
  EXPECT_EQ(listed.front().FirstLine, "text y");
  EXPECT_EQ(listed.back().Time, 1005);
  // Files of other kinds in the folder are neither listed nor let go.
  testing::WriteBytes(dir_ / "notes.txt", "mine");
  testing::WriteBytes(dir_ / "0-0.zelt-text", "not a kept text");
  // Pushes out the text of 1005, so the count stays at twenty although a foreign file with the
  // suffix .zelt-text lies beside the texts.
  ASSERT_TRUE(KeepText(dir_, {{u"new"}, {}, true}, "", 2000).Ok());
  EXPECT_EQ(ListKeptTexts(dir_).size(), kKeptTexts);
  EXPECT_TRUE(fs::exists(dir_ / "notes.txt"));
  EXPECT_EQ(LoadKeptText(dir_ / "0-0.zelt-text"), std::nullopt);
  // A long first line is cut for the list.
  ASSERT_TRUE(KeepText(dir_, {{std::u16string(200, u'λ')}, {}, true}, "", 3000).Ok());
  // The cut counts characters, not bytes: 80 lambdas of two UTF-8 bytes each give 160, with
  // nothing appended.
  EXPECT_EQ(ListKeptTexts(dir_).front().FirstLine.size(), 80 * 2u);
}

TEST_F(RecoveryStore, AFolderThatCannotBeMadeIsAnError) {
  testing::WriteBytes(dir_ / "file", "x");
  EXPECT_EQ(KeepText(dir_ / "file" / "sub", {{u"a"}, {}, true}, "", 1).Error, ENOTDIR);
  EXPECT_EQ(KeepText({}, {{u"a"}, {}, true}, "", 1).Error, ENOENT);
  // Root passes the permission check, so EACCES can be expected only for other users.
  if (::geteuid() != 0) {
    fs::create_directory(dir_ / "ro");
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(KeepText(dir_ / "ro", {{u"a"}, {}, true}, "", 1).Error, EACCES);
  }
}

}  // namespace
}  // namespace zelt
