/*
 * Checks which folder the saved progress goes to and what the store's file in it is called. The
 * folder is worked out from XDG_DATA_HOME and HOME, which the tests set or unset through ScopedEnv
 * before they ask for it.
 */
#include "platform/desktop/data_dir.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;

struct DataDirCase {
  // nullopt means the variable is not set at all, which is a different case from one set to an
  // empty string.
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  fs::path expected;
};

TEST(DefaultDataDir, FollowsTheXdgRules) {
  const DataDirCase cases[] = {
      {"/data/home", "/home/player", "/data/home/brickbreaker"},
      {std::nullopt, "/home/player", "/home/player/.local/share/brickbreaker"},
      // The XDG rules ignore an empty or relative value.
      {"", "/home/player", "/home/player/.local/share/brickbreaker"},
      {"relative/data", "/home/player", "/home/player/.local/share/brickbreaker"},
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(platform::defaultDataDir(), c.expected) << c.xdgDataHome.value_or("(unset)");
  }
}

TEST(DefaultDataDir, WithoutHomeVariableUsesTheAccountsHome) {
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  const fs::path dir = platform::defaultDataDir();
  // The account's home differs between machines, so only the last part of the path and its being
  // absolute are checked.
  EXPECT_EQ(dir.filename(), "brickbreaker");
  EXPECT_TRUE(dir.is_absolute()) << dir;
}

TEST(DefaultDataDir, KeepsTheStoreInProgressDb) {
  EXPECT_EQ(platform::storeFile("/data/brickbreaker"), fs::path("/data/brickbreaker/progress.db"));
}

} // namespace
