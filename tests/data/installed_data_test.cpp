#include "data/installed_data.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

namespace fs = std::filesystem;

TEST(UserConfigDir, FromTheEnvironment) {
  EXPECT_EQ(UserConfigDir("/x/cfg", "/home/u"), fs::path("/x/cfg/zelt"));
  EXPECT_EQ(UserConfigDir(nullptr, "/home/u"), fs::path("/home/u/.config/zelt"));
  EXPECT_EQ(UserConfigDir("", "/home/u"), fs::path("/home/u/.config/zelt"));
  EXPECT_EQ(UserConfigDir("relative", "/home/u"), fs::path("/home/u/.config/zelt"));
  EXPECT_EQ(UserConfigDir(nullptr, nullptr), fs::path());
  EXPECT_EQ(UserConfigDir(nullptr, ""), fs::path());
}

TEST(RunningProgramDir, IsThisTestsFolder) {
  EXPECT_TRUE(fs::exists(RunningProgramDir() / "data_tests"));
}

}  // namespace
}  // namespace zelt
