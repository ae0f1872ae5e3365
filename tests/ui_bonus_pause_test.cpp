// Caught bonuses flying to their counters, the pause panel, and taps on
// the interface that must not reach the game, in the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "app/map_scene.h"
#include "engine/audio.h"
#include "engine/widgets.h"
#include "levels/keys.h"
#include "play_game.h"

namespace {

using engine::Vec3;
using play_test::CountingSound;
using play_test::PlayGame;

bool shown(const engine::ObjRef& o) { return o && o->activeSelf(); }

float distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Level 1 in play, nothing dropping from bricks, sounds counted.
class UiBonus : public testing::Test {
protected:
  UiBonus() {
    sound = &g.countSounds();
    g.load();
    g.play();
    star = g.gm().BStar;
    live = g.gm().BLive;
    fireball = g.gm().BFireball;
    g.noDrops();
  }
  // Lets a copy of the pickup template fall onto the paddle and runs until
  // the catch has started its flight.
  engine::ObjRef catchOne(const engine::ObjRef& pickupTemplate) {
    const Vec3 p = g.paddle().position();
    engine::ObjRef caught = g.rt.spawn(*pickupTemplate, {p.x + 0.3f, p.y + 0.6f, 0}).handle();
    for (int i = 0; i < 60 && caught && g.rt.tweens().runningOn(*caught) == 0; ++i) g.frames(1);
    if (!caught || g.rt.tweens().runningOn(*caught) == 0) ADD_FAILURE() << "never caught";
    return caught;
  }
  Vec3 centreOf(const engine::Ref<engine::Label>& label) {
    return engine::worldCenterOf(label->gameObject(), g.rt.camera(), g.rt.screen()).value();
  }

  PlayGame g;
  CountingSound* sound;
  engine::ObjRef star, live, fireball; // the templates
};

TEST_F(UiBonus, ACaughtLiveAddsItsReturnsOnArrival) {
  g.levels().LimitLevel = 2;
  g.run(1); // the counter shows 2 and has settled
  engine::GameObject& counter = g.ui()._limit->gameObject();
  const Vec3 target = centreOf(g.ui()._limit);
  const engine::ObjRef caught = catchOne(live);
  const float start = distance(caught->position(), target);
  g.run(0.75f);
  ASSERT_TRUE(caught);
  EXPECT_EQ(g.levels().LimitLevel, 2);
  EXPECT_EQ(g.ui()._limit->text, "2");
  EXPECT_EQ(sound->bonus, 0);
  EXPECT_LT(distance(caught->position(), target), start * 0.05f);
  EXPECT_EQ(g.rt.tweens().runningOn(counter), 0);
  g.run(0.1f);
  EXPECT_FALSE(caught);
  EXPECT_EQ(g.levels().LimitLevel, 7);
  EXPECT_EQ(g.ui()._limit->text, "7");
  EXPECT_GT(g.rt.tweens().runningOn(counter), 0); // the pulse
  EXPECT_EQ(sound->bonus, 1);
  EXPECT_FALSE(g.ui().movesParticles->particles().empty());
}

TEST_F(UiBonus, ACaughtStarSwellsFliesToTheScoreAndGoes) {
  const float s = star->localScale().x;
  const engine::ObjRef caught = catchOne(star);
  EXPECT_EQ(g.gm().Score, 100); // scored at the catch
  // It lands on the heads-up display, so it flies over it.
  const engine::GameObject* look = caught->children().at(0);
  EXPECT_GE(look->sprite()->order, engine::kOverInterfaceOrder);
  const Vec3 target = centreOf(g.ui()._score);
  const float start = distance(caught->position(), target);
  g.run(0.4f);
  ASSERT_TRUE(caught);
  EXPECT_NEAR(caught->localScale().x, 1.5f * s, 0.1f * s);
  g.run(0.35f);
  ASSERT_TRUE(caught);
  EXPECT_NEAR(caught->localScale().x, 0.5f * s, 0.1f * s);
  EXPECT_LT(distance(caught->position(), target), start * 0.05f);
  EXPECT_EQ(sound->bonus, 0);
  g.run(0.1f);
  EXPECT_FALSE(caught);
  EXPECT_EQ(sound->bonus, 1);
  EXPECT_EQ(g.gm().Score, 100);
  EXPECT_FALSE(g.ui().scoreParticles->particles().empty());
}

TEST_F(UiBonus, APickupOfAnotherTagIsLeftAlone) {
  g.gm().CurrentGameState = GameState::Pause; // it stays where it is put
  engine::GameObject& other = g.rt.spawn(*fireball, {1.0f, 1.0f, 0});
  const engine::ObjRef ref = other.handle();
  g.frames(1);
  g.ui().CollectBonus(other);
  EXPECT_EQ(g.rt.tweens().runningOn(other), 0);
  g.run(1);
  ASSERT_TRUE(ref);
  EXPECT_FLOAT_EQ(ref->position().x, 1.0f);
  EXPECT_FLOAT_EQ(ref->position().y, 1.0f);
  EXPECT_EQ(sound->bonus, 0);
}

// ---- Pause --------------------------------------------------------------------------

class UiPause : public testing::Test {
protected:
  UiPause() {
    g.load();
    g.play();
    g.run(0.3f); // the ball is on its way up
  }
  engine::NullAudio& audio() { return static_cast<engine::NullAudio&>(*g.rt.services().audio); }

  PlayGame g;
};

TEST_F(UiPause, HoldsTheBallUntilContinued) {
  const int clicks = audio().heard;
  ASSERT_TRUE(g.press("PauseButton"));
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Pause);
  EXPECT_TRUE(shown(g.ui()._pauseCanvas));
  EXPECT_TRUE(g.ui()._pauseCanvas->get<engine::Animator>()->getBool(engine::kPlayCanvas));
  EXPECT_EQ(audio().heard, clicks + 1);
  g.frames(1);
  const Vec3 held = g.ball().position();
  const float played = g.gm().TimeGameplay;
  g.run(1);
  EXPECT_EQ(g.ball().position(), held);
  EXPECT_EQ(g.gm().TimeGameplay, played);

  ASSERT_TRUE(g.press("ResumeButton"));
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
  EXPECT_FALSE(shown(g.ui()._pauseCanvas));
  EXPECT_EQ(audio().heard, clicks + 2);
  EXPECT_EQ(audio().lastClip, engine::clips::Click);
  g.run(0.2f);
  EXPECT_GT(g.ball().position().y, held.y);
}

TEST_F(UiPause, APauseWritesNoLogLineFrameAfterFrame) {
  ASSERT_TRUE(g.press("PauseButton"));
  g.frames(2); // the hold begins and says so, once
  const std::size_t lines = g.log.size();
  g.run(2);
  EXPECT_EQ(g.log.size(), lines) << g.log.back();
}

TEST_F(UiPause, PausingAgainWhilePausedChangesNothing) {
  ASSERT_TRUE(g.press("PauseButton"));
  const int clicks = audio().heard;
  g.ui().ShowPause();
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Pause);
  EXPECT_TRUE(shown(g.ui()._pauseCanvas));
  EXPECT_EQ(audio().heard, clicks);
}

TEST_F(UiPause, TheBackKeyPausesAndResumes) {
  g.input->now().keyBack();
  g.frames(1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Pause);
  EXPECT_TRUE(shown(g.ui()._pauseCanvas));
  g.input->now().keyBack();
  g.frames(1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
  EXPECT_FALSE(shown(g.ui()._pauseCanvas));
}

engine::SpriteId faceOf(const engine::Ref<engine::Button>& button) {
  return button->gameObject().get<engine::Image>()->sprite;
}

// The panel's switches flip the same settings as the HUD's, and both
// pairs show the faces of what is now set; the level stays paused.
TEST_F(UiPause, ThePanelsSwitchesFlipTheSoundAndKeepBothFacesAlike) {
  ASSERT_TRUE(g.press("PauseButton"));
  const UiManager& ui = g.ui();
  EXPECT_EQ(faceOf(ui._pauseSoundButton), ui._soundOn);
  EXPECT_EQ(faceOf(ui._pauseMusicButton), ui._musicOn);
  ASSERT_TRUE(g.press("PauseSoundButton"));
  ASSERT_TRUE(g.press("PauseMusicButton"));
  EXPECT_EQ(keys::SoundOn.get(*g.store), 1); // 1 = off
  EXPECT_EQ(keys::MusicOn.get(*g.store), 1);
  for (const auto* b : {&ui._soundButton, &ui._pauseSoundButton})
    EXPECT_EQ(faceOf(*b), ui._soundOff);
  for (const auto* b : {&ui._musicButton, &ui._pauseMusicButton})
    EXPECT_EQ(faceOf(*b), ui._musicOff);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Pause);
  EXPECT_TRUE(shown(ui._pauseCanvas));
  ASSERT_TRUE(g.press("PauseSoundButton"));
  EXPECT_EQ(keys::SoundOn.get(*g.store), 0);
  EXPECT_EQ(faceOf(ui._soundButton), ui._soundOn);
  EXPECT_EQ(faceOf(ui._pauseSoundButton), ui._soundOn);
}

// A new scene starts with the stored switches on both pairs of faces.
TEST(UiPausePanel, SwitchFacesStartFromTheStore) {
  PlayGame g;
  keys::SoundOn.set(*g.store, 1);
  g.load();
  g.frames(1);
  const UiManager& ui = g.ui();
  EXPECT_EQ(faceOf(ui._pauseSoundButton), ui._soundOff);
  EXPECT_EQ(faceOf(ui._pauseMusicButton), ui._musicOn);
}

TEST_F(UiPause, AgainStartsTheLevelOverWithAClick) {
  ASSERT_TRUE(g.press("PauseButton"));
  const engine::ObjRef attempt = g.gm().gameObject().handle();
  const int clicks = audio().heard;
  ASSERT_TRUE(g.press("PauseAgainButton"));
  g.frames(1);
  EXPECT_FALSE(attempt); // a fresh controller for a fresh attempt
  EXPECT_EQ(audio().heard, clicks + 1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::PreStart);
  EXPECT_EQ(g.levels().LevelNumber, 1);
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 1);
}

TEST_F(UiPause, TheMapButtonLeavesForTheMap) {
  g.rt.addScene("Map", [](engine::Runtime& r) { app::buildMapScene(r); });
  ASSERT_TRUE(g.press("PauseButton"));
  ASSERT_TRUE(g.press("PauseMapButton"));
  g.frames(1);
  EXPECT_EQ(g.rt.sceneName(), "Map");
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 1);
}

// Leaving the app (the window losing focus) pauses a level in play and
// leaves the pause in place on return: the player resumes.
TEST_F(UiPause, LeavingTheAppPausesPlayUntilThePlayerResumes) {
  g.rt.setApplicationPaused(true);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Pause);
  EXPECT_TRUE(shown(g.ui()._pauseCanvas));
  g.rt.setApplicationPaused(false);
  g.frames(2);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Pause);
  g.rt.setApplicationPaused(true); // away again while paused: still paused
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Pause);
  EXPECT_TRUE(shown(g.ui()._pauseCanvas));
}

TEST(UiAppPause, LeavingTheAppBeforeTheLaunchChangesNothing) {
  PlayGame g;
  g.load();
  g.untilStart();
  g.rt.setApplicationPaused(true);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Start);
  EXPECT_FALSE(g.ui()._pauseCanvas->activeSelf());
}

struct NoPauseCase {
  const char* name;
  GameState state;
  engine::ObjRef UiManager::*panel; // shown before the press; null: none
  friend void PrintTo(const NoPauseCase& c, std::ostream* os) { *os << c.name; }
};

class UiNoPause : public UiPause, public testing::WithParamInterface<NoPauseCase> {};

TEST_P(UiNoPause, PauseButtonDoesNothing) {
  const NoPauseCase& c = GetParam();
  UiManager& ui = g.ui();
  if (c.panel) (ui.*c.panel)->setActive(true);
  g.gm().CurrentGameState = c.state;
  const int clicks = audio().heard;
  ui.ShowPause();
  EXPECT_EQ(g.gm().CurrentGameState, c.state);
  EXPECT_FALSE(shown(ui._pauseCanvas));
  EXPECT_EQ(audio().heard, clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiNoPause,
    testing::Values(NoPauseCase{"start", GameState::Start, nullptr},
                    NoPauseCase{"preStart", GameState::PreStart, nullptr},
                    NoPauseCase{"again", GameState::Again, nullptr},
                    NoPauseCase{"won", GameState::Won, nullptr},
                    NoPauseCase{"winPopup", GameState::Playing, &UiManager::_winCanvas},
                    NoPauseCase{"losePopup", GameState::Playing, &UiManager::_loseCanvas},
                    NoPauseCase{"rewardPanel", GameState::Playing, &UiManager::_rewardCanvas}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Taps on the interface ------------------------------------------------------------

struct TapCase {
  const char* button;
  friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.button; }
};

class UiTap : public testing::TestWithParam<TapCase> {};

// A tap on a HUD button while the ball waits is the button's, not a launch.
TEST_P(UiTap, OnAHudButtonDoesNotLaunchOrSteer) {
  PlayGame g;
  g.load();
  g.untilStart();
  engine::GameObject* button = g.rt.find(GetParam().button);
  ASSERT_NE(button, nullptr);
  const std::optional<engine::Vec2> at = engine::screenCenterOf(*button, g.rt.screen());
  ASSERT_TRUE(at);
  const float paddleX = g.paddle().position().x;
  const int soundOn = keys::SoundOn.get(*g.store);
  g.input->now().down(0, *at);
  g.frames(1);
  g.input->now().move(0, *at);
  g.frames(2);
  g.input->now().up(0, *at);
  g.frames(2);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Start);
  EXPECT_FLOAT_EQ(g.paddle().position().x, paddleX);
  if (std::string(GetParam().button) == "SoundButton") {
    EXPECT_NE(keys::SoundOn.get(*g.store), soundOn); // the button took the tap
  }
}

INSTANTIATE_TEST_SUITE_P(Ui, UiTap,
                         testing::Values(TapCase{"PauseButton"}, TapCase{"SoundButton"},
                                         TapCase{"MusicButton"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(UiTapGame, AFingerOnAHudButtonInPlayDoesNotSteer) {
  PlayGame g;
  g.load();
  g.play();
  const engine::Vec2 at =
      engine::screenCenterOf(g.ui()._musicButton->gameObject(), g.rt.screen()).value();
  const float paddleX = g.paddle().position().x;
  g.input->now().down(0, at);
  g.frames(1);
  g.input->now().move(0, at);
  g.frames(5);
  EXPECT_FLOAT_EQ(g.paddle().position().x, paddleX);
  g.input->now().up(0, at);
  g.frames(1);
  EXPECT_EQ(keys::MusicOn.get(*g.store), 1); // the button had the tap
}

// Where a finger came down counts whatever the state was then: a finger
// held from while the ball grows in steers once the ball waits, unless it
// came down on a button.
TEST(UiTapGame, AFingerHeldFromBeforeTheBallWaitsSteersUnlessItCameDownOnAButton) {
  for (const bool onButton : {true, false}) {
    SCOPED_TRACE(onButton ? "down on the pause button" : "down on the game");
    PlayGame g;
    g.load();
    g.frames(1);
    ASSERT_EQ(g.gm().CurrentGameState, GameState::PreStart);
    if (onButton)
      g.input->now().down(0,
                          engine::screenCenterOf(*g.rt.find("PauseButton"), g.rt.screen()).value());
    else
      g.touchDown(0);
    g.untilStart();
    const float waiting = g.paddle().position().x;
    g.touchMove(-1.5f);
    g.frames(10);
    if (onButton)
      EXPECT_FLOAT_EQ(g.paddle().position().x, waiting);
    else
      EXPECT_LT(g.paddle().position().x, waiting - 0.5f);
  }
}

TEST(UiTapGame, ATapOnTheGameStillLaunches) {
  PlayGame g;
  g.load();
  g.untilStart();
  g.touchDown(0);
  g.frames(1);
  g.touchUp(0);
  g.frames(1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
}

} // namespace
