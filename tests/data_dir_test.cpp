/*
 * Checks where the player's files are kept. The data, configuration and state folders come from
 * their XDG variables, else from HOME, and the data folder falls back further to the account's
 * home. Tests put the variables in place with ScopedEnv before asking for a folder, because the
 * answer depends on the process environment. A folder given by the player replaces all three, and
 * readPlace picks between a file's new and old place.
 */
#include "platform/desktop/data_dir.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;

// No value means the variable is unset, which is a different case from one set to an empty string.
struct DataDirCase {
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
    // Both variables are set for each case, so the environment of whoever runs the tests cannot
    // decide the result.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(platform::defaultDataDir(), c.expected) << c.xdgDataHome.value_or("(unset)");
  }
}

TEST(DefaultDataDir, WithoutHomeVariableUsesTheAccountsHome) {
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  // The full path depends on the account running the test, so only its last part and its being
  // absolute can be checked.
  const fs::path dir = platform::defaultDataDir();
  EXPECT_EQ(dir.filename(), "brickbreaker");
  EXPECT_TRUE(dir.is_absolute()) << dir;
}

struct FolderCase {
  const char* variable; // its value, or HOME alone
  std::optional<std::string> value;
  // The function to call is part of the case, so one loop covers both folders.
  fs::path (*folder)();
  fs::path expected;
};

// Settings are configuration and the window's place state, each in its own
// XDG folder, with the same fallbacks as the data.
TEST(PlayerFolders, ConfigurationAndStateFollowTheXdgRulesToo) {
  const FolderCase cases[] = {
      {"XDG_CONFIG_HOME", "/cfg", platform::defaultConfigDir, "/cfg/brickbreaker"},
      {"XDG_CONFIG_HOME", std::nullopt, platform::defaultConfigDir,
       "/home/player/.config/brickbreaker"},
      {"XDG_CONFIG_HOME", "relative", platform::defaultConfigDir,
       "/home/player/.config/brickbreaker"},
      {"XDG_STATE_HOME", "/st", platform::defaultStateDir, "/st/brickbreaker"},
      {"XDG_STATE_HOME", std::nullopt, platform::defaultStateDir,
       "/home/player/.local/state/brickbreaker"},
      {"XDG_STATE_HOME", "", platform::defaultStateDir, "/home/player/.local/state/brickbreaker"},
  };
  // Set once outside the loop, since each fallback expects a path below /home/player. A relative
  // XDG_CONFIG_HOME, for example, has to give /home/player/.config/brickbreaker.
  ScopedEnv home("HOME", "/home/player");
  for (const auto& c : cases) {
    ScopedEnv variable(c.variable, c.value);
    EXPECT_EQ(c.folder(), c.expected) << c.variable << "=" << c.value.value_or("(unset)");
  }
}

TEST(PlayerFolders, AGivenDataFolderHoldsEveryKindOfFile) {
  ScopedEnv home("HOME", "/home/player");
  const platform::PlayerFolders given = platform::playerFolders("/tmp/tester");
  EXPECT_FALSE(given.own);
  // The given folder is used as it stands: no "brickbreaker" is appended, and the three kinds of
  // file share it.
  for (const fs::path& dir : {given.data, given.config, given.state}) EXPECT_EQ(dir, "/tmp/tester");
  // An empty string means that no folder was given, so the XDG rules apply and own is true.
  const platform::PlayerFolders own = platform::playerFolders("");
  EXPECT_TRUE(own.own);
  EXPECT_EQ(own.config, "/home/player/.config/brickbreaker");
  EXPECT_EQ(own.state, "/home/player/.local/state/brickbreaker");
}

// A file of an older version is read where it lies until the new place has
// one; nothing is moved.
TEST(PlayerFolders, AFileIsReadFromItsNewPlaceElseFromTheOldOne) {
  testing_support::TempDir dir;
  const fs::path now = dir / "config/settings.toml", before = dir / "data/settings.toml";
  EXPECT_EQ(platform::readPlace(now, before), now) << "neither: the new place";
  // The old file is written first so that the checks pass through three states: neither file, only
  // the old one, then both, where the new one wins.
  testing_support::writeFile(before, "[display]\n");
  EXPECT_EQ(platform::readPlace(now, before), before);
  testing_support::writeFile(now, "[ads]\n");
  EXPECT_EQ(platform::readPlace(now, before), now);
  EXPECT_TRUE(fs::exists(before)) << "the old file stays";
}

// Progress already saved lies under this name, so changing it would make the game look past it.
TEST(DefaultDataDir, KeepsTheStoreInProgressDb) {
  EXPECT_EQ(platform::storeFile("/data/brickbreaker"), fs::path("/data/brickbreaker/progress.db"));
}

} // namespace
