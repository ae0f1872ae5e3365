// The start screen: the first run's gold, flags and reminder and its way
// straight into level 1; a returning player's way to the map; progress
// saved before the first-run flag existed; the loading bar and the three
// seconds; the logo on a cold start only; the sound controller made here
// and kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/widgets.h"
#include "front_door.h"
#include "levels/keys.h"
#include "levels/level_reminder.h"
#include "levels/levels_manager.h"
#include "play/game_manager.h"
#include "services/ads_manager.h"
#include "ui/sound_manager.h"

namespace {

using front_door::FrontDoor;

TEST(StartFirstRun, GrantsGoldFlagsAndAReminderAndGoesStraightIntoLevelOne) {
  FrontDoor d;
  d.open("Start");
  EXPECT_EQ(keys::SaveData.get(*d.store), 1); // at creation
  d.frames(1);
  EXPECT_EQ(keys::Gold.get(*d.store), 12);
  EXPECT_EQ(keys::NewPlayer.get(*d.store), 1);
  EXPECT_EQ(keys::LastLevel.get(*d.store), 1);
  ASSERT_EQ(d.reminders->pending.size(), 1u);
  const engine::Reminder& r = d.reminders->pending[0];
  EXPECT_EQ(r.message, "Level 1 waiting for you!");
  EXPECT_EQ(r.title, "Brick Breaker");
  EXPECT_EQ(r.delaySeconds, kLevelReminderDelay);
  EXPECT_EQ(r.icon, "bell");
  EXPECT_EQ(r.smallIconColor, (engine::Color{255, 255, 255, 255}));
  EXPECT_EQ(keys::NotifyLevelId.get(*d.store), r.id);
  EXPECT_EQ(d.rt.targetFrameRate(), 60);
  ASSERT_TRUE(d.until("Game"));
  d.frames(1);
  EXPECT_EQ(LevelsManager::Instance->LevelNumber, 1);
  EXPECT_EQ(keys::Gold.get(*d.store), 12);
}

struct ReturningCase {
  const char* name;
  bool newPlayerFlag;   // "newPlayer" stored
  const char* progress; // the key that shows earlier play, or none
};

void PrintTo(const ReturningCase& c, std::ostream* os) { *os << c.name; }

class StartReturning : public testing::TestWithParam<ReturningCase> {};

TEST_P(StartReturning, GoesToTheMapAndChangesNothingSaved) {
  const ReturningCase& c = GetParam();
  FrontDoor d;
  if (c.newPlayerFlag) keys::NewPlayer.set(*d.store, 1);
  if (c.progress) d.store->setInt(c.progress, 7);
  keys::Gold.set(*d.store, 40);
  const auto before = d.store->all();
  d.open("Start");
  d.frames(1);
  EXPECT_EQ(keys::Gold.get(*d.store), 40);
  EXPECT_TRUE(d.reminders->pending.empty());
  EXPECT_FALSE(d.store->hasKey(keys::SaveData.name()));
  EXPECT_EQ(keys::NewPlayer.get(*d.store), 1);
  // Nothing else than the flag was written.
  auto after = d.store->all();
  after.erase(std::string(keys::NewPlayer.name()));
  auto expected = before;
  expected.erase(std::string(keys::NewPlayer.name()));
  EXPECT_EQ(after, expected);
  d.run(2.9f);
  EXPECT_EQ(d.rt.sceneName(), "Start");
  ASSERT_TRUE(d.until("Map", 0.2f));
}

INSTANTIATE_TEST_SUITE_P(Players, StartReturning,
                         testing::Values(ReturningCase{"flagged", true, nullptr},
                                         ReturningCase{"savedLastLevel", false, "LastLevel"},
                                         ReturningCase{"savedCurrentLevel", false, "CurrentLevel"},
                                         ReturningCase{"savedLevelOne", false, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartTimeline, TheBarFillsInTwoAndAHalfSecondsAndTheScreenLeavesAtThreeWithAClick) {
  FrontDoor d;
  keys::NewPlayer.set(*d.store, 1);
  d.open("Start");
  const engine::Image& fill = *StartMenu::Instance->_loadingFill;
  d.frames(1);
  EXPECT_LT(fill.fillAmount, 0.02f);
  d.run(1.25f);
  EXPECT_NEAR(fill.fillAmount, 0.5f, 0.02f); // at a constant speed
  d.run(1.3f);
  EXPECT_FLOAT_EQ(fill.fillAmount, 1);
  auto& audio = static_cast<engine::NullAudio&>(*d.rt.services().audio);
  const int heard = audio.heard;
  d.run(0.4f);
  EXPECT_EQ(d.rt.sceneName(), "Start"); // the load waits for the three seconds...
  EXPECT_EQ(StartMenu::Instance->async->progress, 0.9f);
  ASSERT_TRUE(d.until("Map", 0.1f)); // ...and goes with the click
  EXPECT_EQ(audio.heard, heard + 1);
  EXPECT_EQ(audio.lastClip, engine::clips::Click);
}

TEST(StartTimeline, SwitchSceneLetsTheLoadedScreenInAtOnceWithoutASound) {
  FrontDoor d;
  keys::NewPlayer.set(*d.store, 1);
  d.open("Start");
  d.frames(2);
  auto& audio = static_cast<engine::NullAudio&>(*d.rt.services().audio);
  const int heard = audio.heard;
  StartMenu::Instance->SwitchScene();
  d.frames(1);
  EXPECT_EQ(d.rt.sceneName(), "Map");
  EXPECT_EQ(audio.heard, heard);
}

TEST(StartTimeline, ATapOnceTheLogoIsGoneMovesOnAtOnce) {
  FrontDoor d;
  keys::NewPlayer.set(*d.store, 1);
  d.open("Start");
  d.frames(1);
  auto tap = [&] {
    d.input->now().down(1, {270, 300});
    d.frames(1);
    d.input->now().up(1, {270, 300});
    d.frames(2);
  };
  tap(); // the logo takes it
  EXPECT_EQ(d.rt.sceneName(), "Start");
  d.run(2.1f);
  tap();
  EXPECT_EQ(d.rt.sceneName(), "Map");
  EXPECT_LT(d.rt.time(), StartMenu::kOpenAfter);
}

TEST(StartLogo, ShowsOnAColdStartOnlyThenTheMapAgainAfterThreeSeconds) {
  FrontDoor d;
  keys::NewPlayer.set(*d.store, 1);
  d.open("Start");
  engine::GameObject* logo = d.rt.find("Logo");
  ASSERT_NE(logo, nullptr); // cold: shown (no ad wrapper before this screen)
  const engine::ObjRef handle = logo->handle();
  ASSERT_TRUE(AdsManager::Instance); // made by this very screen, after the logo looked
  d.run(1.9f);
  EXPECT_TRUE(handle->activeSelf());
  d.run(0.2f);
  EXPECT_FALSE(handle->activeSelf());
  ASSERT_TRUE(d.until("Map"));
  d.frames(1);
  d.map().GoToStart();
  d.frames(1);
  ASSERT_EQ(d.rt.sceneName(), "Start");
  EXPECT_EQ(d.rt.find("Logo"), nullptr); // hidden at once on the way back
  EXPECT_TRUE(d.reminders->pending.empty());
  ASSERT_TRUE(d.until("Map", 3.1f));
}

TEST(StartSound, TheControllerIsMadeByTheFirstScreenAndKeptThroughTheOthers) {
  FrontDoor d;
  keys::NewPlayer.set(*d.store, 1);
  d.open("Start");
  d.frames(1);
  const SoundManager* first = SoundManager::Instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "SoundManager");
  ASSERT_TRUE(d.until("Map"));
  d.frames(1);
  EXPECT_EQ(SoundManager::Instance.get(), first);
  d.map().buttonOf(1)->button->press();
  d.map().PlayGame();
  ASSERT_TRUE(d.until("Game"));
  d.frames(1);
  EXPECT_EQ(SoundManager::Instance.get(), first);
  EXPECT_EQ(d.rt.findAll<SoundManager>().size(), 1u);
}

} // namespace
