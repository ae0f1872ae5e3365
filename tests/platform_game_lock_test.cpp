// One game per data folder: the lock on game.lock, as the platform takes it.
#include "platform/store/game_lock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::GameLock;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(GameLock, KeepsASecondHolderOutUntilTheFirstLetsGo) {
  TempDir dir;
  const fs::path folder = dir / "data";
  auto first = GameLock::take(folder); // the folder is made
  ASSERT_TRUE(first.lock) << first.warning;
  EXPECT_EQ(readFile(GameLock::fileIn(folder)), std::to_string(::getpid()) + "\n");

  // Another open file of the same process is kept out as another process is.
  const auto second = GameLock::take(folder);
  EXPECT_FALSE(second.lock);
  ASSERT_TRUE(second.refused);
  EXPECT_EQ(second.refused->holder, ::getpid());
  EXPECT_EQ(platform::refusalLine(*second.refused, folder),
            "brickbreaker: already running on this data folder (pid " + std::to_string(::getpid()) +
                "): " + folder.string());
  EXPECT_EQ(readFile(GameLock::fileIn(folder)), std::to_string(::getpid()) + "\n")
      << "the refused one wiped the holder's pid";

  first.lock.reset();
  EXPECT_EQ(readFile(GameLock::fileIn(folder)), "") << "a game that ended well leaves its pid";
  EXPECT_TRUE(GameLock::take(folder).lock) << "the folder is not free after the holder went";
}

TEST(GameLock, TheFileOfAGameThatDiedKeepsNobodyOut) {
  TempDir dir;
  // What a killed game leaves: its pid, no lock (no process holds one).
  writeFile(GameLock::fileIn(dir.path()), "999999\n");
  const auto taken = GameLock::take(dir.path());
  EXPECT_TRUE(taken.lock);
  EXPECT_FALSE(taken.refused);
  EXPECT_EQ(readFile(GameLock::fileIn(dir.path())), std::to_string(::getpid()) + "\n");
}

TEST(GameLock, SomethingElseInPlaceOfTheFileIsLeftAloneWithAWarning) {
  for (const bool pipe : {true, false}) {
    TempDir dir;
    const fs::path file = GameLock::fileIn(dir.path());
    if (pipe)
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    else
      fs::create_directory(file);
    const auto taken = GameLock::take(dir.path()); // a pipe does not hang it
    EXPECT_FALSE(taken.lock);
    EXPECT_FALSE(taken.refused) << "the game plays on, without the lock";
    EXPECT_NE(taken.warning.find(file.string()), std::string::npos) << taken.warning;
    EXPECT_EQ(pipe ? fs::is_fifo(file) : fs::is_directory(file), true) << "it was replaced";
  }
}

} // namespace
