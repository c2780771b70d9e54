/*
 * Checks how the folders for a user's files are derived from an environment value and a home
 * folder, and that the running program's folder is found.
 */
#include "data/installed_data.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

namespace fs = std::filesystem;

// The configuration and the cache folder follow the same rule.
TEST(UserDirs, FromTheEnvironment) {
  for (const auto& [dir, fallback] :
       {std::pair{&UserConfigDir, ".config"}, std::pair{&UserCacheDir, ".cache"}}) {
    EXPECT_EQ(dir("/x/d", "/home/u"), fs::path("/x/d/zelt"));
    EXPECT_EQ(dir(nullptr, "/home/u"), fs::path("/home/u") / fallback / "zelt");
    EXPECT_EQ(dir("", "/home/u"), fs::path("/home/u") / fallback / "zelt");
    // A relative value counts as unset, like an empty one, so the home folder decides.
    EXPECT_EQ(dir("relative", "/home/u"), fs::path("/home/u") / fallback / "zelt");
    EXPECT_EQ(dir(nullptr, nullptr), fs::path());
    EXPECT_EQ(dir(nullptr, ""), fs::path());
  }
}

TEST(RunningProgramDir, IsThisTestsFolder) {
  EXPECT_TRUE(fs::exists(RunningProgramDir() / "data_tests"));
}

}  // namespace
}  // namespace zelt
