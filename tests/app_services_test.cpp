// The services the running game is given: in a window the local ad network
// with the player's settings and the persistent reminders, which shows a
// reminder that fell due while the game was closed at the next start;
// headless a scripted network with no video and reminders in memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_setup.h"
#include "engine/scripted_ads.h"
#include "levels/keys.h"
#include "platform/ads/local_ad_network.h"
#include "platform/notify/reminder_db.h"
#include "platform/notify/reminder_scheduler.h"
#include "play/game_manager.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

class GameServices : public testing::Test {
protected:
  GameServices() { opt.dataDir = dir.path().string(); }
  // The game as it opens: its first screen and that screen's first frame.
  std::unique_ptr<engine::Runtime> start(bool headless) {
    auto rt = app::makeGame(opt, headless, messages);
    rt->loadSceneNow("Start");
    rt->frame(0);
    return rt;
  }

  testing_support::TempDir dir;
  app::Options opt;
  std::ostringstream messages;
};

TEST_F(GameServices, AWindowGameGetsTheLocalNetworkWithThePlayersSettings) {
  writeFile(dir / "settings.toml", "[ads]\napp_key = \"0badf00d\"\nfill = 0.5\n");
  opt.ads = "fail=0.25";
  auto rt = start(false);
  auto* network = dynamic_cast<platform::LocalAdNetwork*>(rt->services().ads.get());
  ASSERT_NE(network, nullptr);
  EXPECT_DOUBLE_EQ(network->settings().fill, 0.5);
  EXPECT_DOUBLE_EQ(network->settings().showFail, 0.25);
  ASSERT_TRUE(AdsManager::Instance);
  EXPECT_EQ(AdsManager::Instance.get()->appKey, "0badf00d");
  ASSERT_TRUE(AnalyticsManager::Instance);
  EXPECT_EQ(messages.str(), "");
  // The sender logged in with the first screen: the app file has its line.
  EXPECT_THAT(readFile(dir / "analytics-app.jsonl").value_or(""),
              testing::HasSubstr(R"("event":"login")"));
}

TEST_F(GameServices, HeadlessTheBotGetsNoVideoAndNoDesktopReminders) {
  auto rt = start(true);
  auto* network = dynamic_cast<engine::ScriptedAdNetwork*>(rt->services().ads.get());
  ASSERT_NE(network, nullptr);
  EXPECT_FALSE(AdsManager::Instance.get()->IsAdReady());
  EXPECT_EQ(dynamic_cast<platform::ReminderScheduler*>(rt->services().notifier.get()), nullptr);
  EXPECT_FALSE(fs::exists(platform::reminderFile(dir.path())));
}

TEST_F(GameServices, HeadlessRemindersNeverReuseAnIdTheStoreStillHolds) {
  opt.now = 1798189200; // 2026-12-25
  const int fromTheClock = platform::firstReminderId(*opt.now);
  int held = 0;
  {
    auto first = start(true);
    held = first->services().notifier->schedule(86400, "Brick Breaker", "Level 2 waiting for you!",
                                                {}, "bell");
    // Numbered as a new reminder file numbers them (the first run's own
    // level reminder came first).
    EXPECT_EQ(held, fromTheClock + 1);
    keys::NotifyLevelId.set(first->store(), held);
  }
  // The next run starts at the same time (a script's --now): its ids go on
  // above the one kept, so a daily bonus reminder cannot take it and be
  // cancelled by the next win, or the other way round.
  auto next = start(true);
  const int bonus = next->services().notifier->schedule(
      86400, "Daily Bonus", "Your daily bonus is waiting for you.", {}, "bell");
  EXPECT_GT(bonus, held);
  keys::NotifyBonusId.set(next->store(), bonus);
  next.reset();
  EXPECT_GT(start(true)->services().notifier->nextId(), bonus);
}

TEST_F(GameServices, AReminderDueWhileTheGameWasClosedIsShownAtTheNextStart) {
  // A notify-send stand-in first on PATH writes its arguments to a file.
  const fs::path shown = dir / "shown";
  writeFile(dir / "bin" / "notify-send", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + shown.string() +
                                             ".tmp' && mv '" + shown.string() + ".tmp' '" +
                                             shown.string() + "'\n");
  fs::permissions(dir / "bin" / "notify-send", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  const testing_support::ScopedEnv onPath("PATH", (dir / "bin").string() + ":" +
                                                      (path ? path : "/usr/bin:/bin"));
  int cancelled = 0;
  {
    // An earlier run: one reminder long due by now, one withdrawn.
    engine::Log log;
    double now = 1'000'000;
    platform::ReminderScheduler earlier(
        platform::reminderFile(dir.path()), log, [&now] { return now; }, nullptr);
    earlier.schedule(60, "Brick Breaker", "Level 8 waiting for you!", {255, 255, 255, 255}, "bell");
    cancelled = earlier.schedule(60, "Daily Bonus", "Your daily bonus is waiting for you.",
                                 {255, 255, 255, 255}, "bell");
    earlier.cancel(cancelled);
  }
  auto rt = start(false);
  ASSERT_TRUE(testing_support::eventually([&] { return fs::exists(shown); }));
  const std::string args = readFile(shown).value_or("");
  EXPECT_THAT(args, testing::HasSubstr("Brick Breaker\nLevel 8 waiting for you!\n"));
  EXPECT_THAT(args, testing::Not(testing::HasSubstr("Daily Bonus")));
}

// What a scheduler over the data folder's file shows once every pending
// reminder is due: the messages, in due order.
std::vector<std::string> pendingMessages(const fs::path& dataDir) {
  struct Recording : platform::ReminderDisplay {
    explicit Recording(std::vector<std::string>& m) : messages(m) {}
    bool show(const engine::Reminder& r) override {
      messages.push_back(r.message);
      return true;
    }
    std::vector<std::string>& messages;
  };
  std::vector<std::string> messages;
  engine::Log log;
  platform::ReminderScheduler later(
      platform::reminderFile(dataDir), log, [] { return 4e9; }, // long after every one is due
      std::make_unique<Recording>(messages));
  later.deliverDue();
  return messages;
}

TEST_F(GameServices, AWinThatRaisesTheLastLevelReplacesTheStoredReminderInTheFile) {
  auto rt = app::makeGame(opt, false, messages); // straight into the level, as --level does
  const int old = rt->services().notifier->schedule(86400, "Brick Breaker",
                                                    "Level 7 waiting for you!", {}, "bell");
  keys::NotifyLevelId.set(rt->store(), old);
  keys::CurrentLevel.set(rt->store(), 7);
  keys::LastLevel.set(rt->store(), 7);
  rt->loadSceneNow("Game");
  GameManager::Instance.get()->SaveLevel();
  const int replacement = keys::NotifyLevelId.get(rt->store());
  EXPECT_GT(replacement, old);
  rt.reset(); // the game is closed
  EXPECT_THAT(pendingMessages(dir.path()), testing::ElementsAre("Level 8 waiting for you!"));
}

} // namespace
