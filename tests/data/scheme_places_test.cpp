/*
 * Sets up a temporary tree with three places for a scheme file, then checks which place wins and
 * how a file is copied into the user's folder. SetUp clears and rebuilds the tree for each test,
 * so no test sees another's files. The first test adds files from the last place to the first, so
 * each new one takes over from the one before; adding them the other way round would hide the
 * precedence.
 */
#include "data/scheme_places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "schemes/load_schemes.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;

class SchemePlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at once out of each other's folders.
    root_ = fs::temp_directory_path() / ("zelt-places-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* dir : {"texts", "config/zelt", "prefix/bin", "prefix/share/zelt"})
      fs::create_directories(root_ / dir);
    places_ = {root_ / "texts", root_ / "config/zelt", root_ / "prefix/bin"};
  }
  void TearDown() override { fs::remove_all(root_); }
  // The parent folder must exist: std::ofstream does not create it, and a failed write passes
  // silently.
  void Put(const fs::path& file, const std::string& bytes = "[*]x\n") {
    std::ofstream(root_ / file, std::ios::binary) << bytes;
  }
  fs::path root_;
  TSchemePlaces places_;
};

TEST_F(SchemePlaces, FirstFoundInOrder) {
  const fs::path current = root_ / "texts/ZELT.INI";
  const fs::path config = root_ / "config/zelt/ZELT.INI";
  const fs::path example = root_ / "prefix/share/zelt/ZELT.INI";
  const std::vector<fs::path> all{current, config, example};

  // Nothing anywhere: every place is named.
  TSchemeFileInUse none = FindSchemeFileInUse(places_);
  EXPECT_FALSE(none.File);
  EXPECT_EQ(none.Looked, all);

  Put("prefix/share/zelt/ZELT.INI");
  TSchemeFileInUse found = FindSchemeFileInUse(places_);
  ASSERT_TRUE(found.File);
  EXPECT_EQ(found.File, example);
  EXPECT_TRUE(found.IsExample);

  Put("config/zelt/zelt.ini");  // any case, as in the current folder
  found = FindSchemeFileInUse(places_);
  EXPECT_EQ(found.File, root_ / "config/zelt/zelt.ini");
  EXPECT_FALSE(found.IsExample);
  // The list ends at the place that held the file and gives the name in capitals, though the file
  // found is zelt.ini.
  EXPECT_EQ(found.Looked, (std::vector<fs::path>{current, config}));

  Put("texts/ZELT.INI");
  found = FindSchemeFileInUse(places_);
  EXPECT_EQ(found.File, current);
  EXPECT_EQ(found.Looked, std::vector<fs::path>{current});

  // A folder of that name is no scheme file.
  fs::remove(current);
  fs::create_directory(current);
  EXPECT_EQ(FindSchemeFileInUse(places_).File, root_ / "config/zelt/zelt.ini");

  // Places left empty are skipped.
  EXPECT_EQ(FindSchemeFileInUse({root_ / "texts", {}, {}}).Looked, std::vector<fs::path>{current});
}

TEST_F(SchemePlaces, CopyIntoTheUsersFolder) {
  Put("prefix/share/zelt/ZELT.INI", "example");
  // Neither new nor new/zelt exists yet, so the copy has to create both.
  const fs::path dir = root_ / "new/zelt";
  const TSchemeCopy copy = CopySchemeFile(root_ / "prefix/share/zelt/ZELT.INI", dir);
  EXPECT_EQ(copy.Error, 0);
  EXPECT_EQ(copy.File, dir / "ZELT.INI");
  std::ifstream in(copy.File);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "example");

  // One already there is kept.
  Put("new/zelt/ZELT.INI", "mine");
  EXPECT_EQ(CopySchemeFile(root_ / "prefix/share/zelt/ZELT.INI", dir).File, dir / "ZELT.INI");
  std::ifstream again(dir / "ZELT.INI");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "mine");

  // A folder that cannot be made: the system's reason.
  Put("file");
  // A plain file stands where the parent folder would be, so file/zelt cannot be created.
  const TSchemeCopy failed =
      CopySchemeFile(root_ / "prefix/share/zelt/ZELT.INI", root_ / "file/zelt");
  EXPECT_TRUE(failed.File.empty());
  EXPECT_NE(failed.Error, 0);
}

}  // namespace
}  // namespace zelt
