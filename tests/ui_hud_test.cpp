// The level's heads-up display and the win flow in the real scene: star
// progress, the returns counter's pulse, the level label, the rate-us
// prompt on milestone levels, the win popup's counting score and stars,
// the interstitial chance after a win, and the ways out of the popup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/map_scene.h"
#include "engine/audio.h"
#include "levels/keys.h"
#include "levels/map_manager.h"
#include "levels/rate_us.h"
#include "play_game.h"

namespace {

using play_test::CountingSound;
using play_test::gridRow;
using play_test::levelText;
using play_test::PlayGame;
using play_test::quietLevel;

// A null reference, or one whose object is gone, counts as not shown, so EXPECT_FALSE(shown(...))
// also passes when the object does not exist at all.
bool shown(const engine::ObjRef& o) { return o && o->activeSelf(); }

// A level with the thresholds 300 / 600 / 900.
std::string level900() { return levelText(30, 300, 600, 900, {gridRow({0, 0, 0, 0, 0, 0, 10})}); }

// The first seed whose first draw of 0..9 is `draw`.
std::uint64_t seedDrawing(int draw) {
  // Each candidate gets a fresh generator, so only its first draw is judged. Whoever reseeds with
  // the result must make sure that the draw under test is the next one taken.
  for (std::uint64_t seed = 1; seed < 10'000; ++seed)
    if (engine::Random(seed).range(0, 10) == draw) return seed;
  // Throwing fails the test at once; returning some seed anyway would let a case run with the
  // wrong draw.
  throw std::runtime_error("no seed found");
}

// ---- Star progress --------------------------------------------------------------

struct StarCase {
  int score; // thresholds 100 / 200 / 300
  std::array<bool, 3> lit;
  // The next threshold not yet passed. It stays at 300 once all three are passed.
  const char* target;
  friend void PrintTo(const StarCase& c, std::ostream* os) { *os << "score " << c.score; }
};

class UiHudStars : public testing::TestWithParam<StarCase> {};

// The score is written straight into the play controller and one frame lets the interface read it,
// so no bricks have to be broken. The HUD compares strictly: 100 leaves the first star dark with
// target 100, while 101 lights it and moves the target to 200.
TEST_P(UiHudStars, LightOnlyAboveTheirThreshold) {
  const StarCase& c = GetParam();
  PlayGame g;
  g.load();
  g.play();
  g.gm().Score = c.score;
  g.frames(1);
  const UiManager& ui = g.ui();
  EXPECT_EQ(shown(ui._star1), c.lit[0]);
  EXPECT_EQ(shown(ui._star2), c.lit[1]);
  EXPECT_EQ(shown(ui._star3), c.lit[2]);
  EXPECT_EQ(ui._target->text, c.target);
  EXPECT_EQ(ui._score->text, std::to_string(c.score));
  // The bar takes the raw score: in the 301 case its value is expected to be 301 although its
  // maximum is 300.
  EXPECT_FLOAT_EQ(ui._sliderBar->value, static_cast<float>(c.score));
  EXPECT_FLOAT_EQ(ui._sliderBar->maxValue, 300.0f);
}

// Each threshold is tried exactly and one point above it, which is where a strict comparison and
// an inclusive one part.
INSTANTIATE_TEST_SUITE_P(Ui, UiHudStars,
                         testing::Values(StarCase{0, {false, false, false}, "100"},
                                         StarCase{100, {false, false, false}, "100"},
                                         StarCase{101, {true, false, false}, "200"},
                                         StarCase{200, {true, false, false}, "200"},
                                         StarCase{201, {true, true, false}, "300"},
                                         StarCase{300, {true, true, false}, "300"},
                                         StarCase{301, {true, true, true}, "300"}),
                         [](const auto& info) {
                           return "score" + std::to_string(info.param.score);
                         });

// The two displays use different comparisons on the same score. With 200 on the second threshold,
// the HUD (strictly above) keeps star two dark and still aims at 200, while the popup (reached or
// above) lights it and plays its sound.
TEST(UiHud, AScoreOnAThresholdLeavesTheHudStarDarkButThePopupLightsIt) {
  PlayGame g;
  CountingSound& sound = g.countSounds();
  g.load();
  g.play();
  g.win(200);
  // Gives the popup time to count up to the end; its stars light during the count, not when it
  // opens.
  g.run(3);
  const UiManager& ui = g.ui();
  EXPECT_TRUE(shown(ui._star1));
  EXPECT_FALSE(shown(ui._star2));
  EXPECT_EQ(ui._target->text, "200");
  EXPECT_EQ(ui._winScore->text, "200");
  EXPECT_TRUE(shown(ui._winStar1));
  EXPECT_TRUE(shown(ui._winStar2));
  EXPECT_FALSE(shown(ui._winStar3));
  EXPECT_THAT(sound.stars, testing::ElementsAre(1, 2));
}

// ---- The returns counter ----------------------------------------------------------

struct PulseCase {
  const char* name;
  int from, to;
  // Whether the change starts a tween on the counter; the log line for the new value is expected
  // in exactly the same cases.
  bool pulses;
  const char* shows;
  friend void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }
};

class UiHudReturns : public testing::TestWithParam<PulseCase> {};

// A pulse needs two things: the value differs from the one before, and the new one lies in 0 to 5.
// So 6 to 5 pulses, 3 to 9 and 4 to 4 do not, and -1 neither pulses nor replaces the 0 on show.
TEST_P(UiHudReturns, PulseOnAChangeToFiveOrLess) {
  const PulseCase& c = GetParam();
  PlayGame g;
  g.load();
  g.play();
  // The starting value is set and left to settle first, so that the step to the second value is
  // the only change the checks can see.
  g.levels().LimitLevel = c.from;
  g.frames(1);
  g.run(1); // any pulse of the first value has ended
  engine::GameObject& counter = g.ui()._limit->gameObject();
  // A tween left over from the first value would make the later count look like a new pulse, so
  // the test stops here if one is still running.
  ASSERT_EQ(g.rt.tweens().runningOn(counter), 0);
  // Without this the unchanged case would fail: setting 4 the first time logs the very line that
  // the second 4 must not log.
  g.log.clear();
  g.levels().LimitLevel = c.to;
  g.frames(1);
  EXPECT_EQ(g.rt.tweens().runningOn(counter) > 0, c.pulses);
  EXPECT_EQ(g.logged("LevelsManager.Instance.LimitLevel " + std::to_string(c.to)), c.pulses);
  EXPECT_EQ(g.ui()._limit->text, c.shows);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiHudReturns,
                         testing::Values(PulseCase{"sevenToSix", 7, 6, false, "6"},
                                         PulseCase{"sixToFive", 6, 5, true, "5"},
                                         PulseCase{"fiveToFour", 5, 4, true, "4"},
                                         PulseCase{"oneToZero", 1, 0, true, "0"},
                                         PulseCase{"threeToNine", 3, 9, false, "9"},
                                         PulseCase{"fourUnchanged", 4, 4, false, "4"},
                                         PulseCase{"zeroToMinusOne", 0, -1, false, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counter rests at scale 0.5, not 1. It is near 0.65 after 0.4 seconds and must be back at
// exactly 0.5 by 0.75 seconds, so that repeated pulses do not leave it a little larger each time.
TEST(UiHud, TheReturnsPulseSwellsAndSettlesAtRest) {
  PlayGame g;
  g.load();
  g.play();
  engine::GameObject& counter = g.ui()._limit->gameObject();
  g.levels().LimitLevel = 5;
  g.run(0.4f);
  EXPECT_NEAR(counter.localScale().x, 0.65f, 0.02f);
  g.run(0.35f);
  EXPECT_FLOAT_EQ(counter.localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(counter.localScale().y, 0.5f);
}

TEST(UiHud, LevelLabelFallsBackOnTheStoredLevelInsteadOfZero) {
  PlayGame g({{7, quietLevel()}}, 7);
  g.load();
  g.frames(1);
  EXPECT_EQ(g.ui()._level->text, "7");

  g.load();
  g.levels().LevelNumber = 0; // before the interface reads it
  // The level loaded is 7, so a label of 4 can only have come from the store.
  keys::CurrentLevel.set(*g.store, 4);
  g.frames(1);
  EXPECT_EQ(g.ui()._level->text, "4");
}

TEST(UiHud, TheInterfaceShowsTheBannerWhenItIsMade) {
  PlayGame g;
  engine::ScriptedAdNetwork& ads = g.scriptAds();
  g.frames(1); // the wrapper has started, with its banner loaded hidden
  // Makes sure the banner is still hidden after the wrapper's start, so that the check below can
  // credit the level scene with showing it.
  ASSERT_FALSE(ads.bannerShown);
  g.load();
  EXPECT_TRUE(ads.bannerShown);
}

// ---- Rate-us prompt ----------------------------------------------------------------

struct RateCase {
  int level;
  bool rated; // "rateus" stored as 1
  bool prompt;
  friend void PrintTo(const RateCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.rated ? " rated" : "");
  }
};

class UiWinRateUs : public testing::TestWithParam<RateCase> {};

// On a milestone the prompt takes the place of the win popup, which follows only after the prompt
// is closed. On other levels, or once rated, the win popup opens directly.
TEST_P(UiWinRateUs, MilestoneLevelsAskFirst) {
  const RateCase& c = GetParam();
  PlayGame g({{c.level, quietLevel()}, {c.level + 1, quietLevel()}}, c.level);
  if (c.rated) keys::RateUs.set(*g.store, 1);
  g.load();
  g.play();
  g.win(150);
  g.run(1);
  const UiManager& ui = g.ui();
  EXPECT_EQ(shown(ui._rateUsCanvas), c.prompt);
  EXPECT_EQ(shown(ui._winCanvas), !c.prompt);
  // Without a prompt there is nothing to close, and the popup has been checked already.
  if (!c.prompt) return;
  ASSERT_TRUE(g.press("CloseButton"));
  EXPECT_FALSE(shown(ui._rateUsCanvas));
  EXPECT_FALSE(shown(ui._winCanvas));
  // Closing the prompt does not open the popup in the same call: right after the press neither
  // canvas is up, and the next frame brings the popup.
  g.frames(1);
  EXPECT_TRUE(shown(ui._winCanvas));
  EXPECT_FALSE(shown(ui._rateUsCanvas));
}

// Levels 6 and 26 ask; 5 and 27, right beside them, do not. The rated cases show that the stored
// flag silences both milestones.
INSTANTIATE_TEST_SUITE_P(Ui, UiWinRateUs,
                         testing::Values(RateCase{6, false, true}, RateCase{26, false, true},
                                         RateCase{27, false, false}, RateCase{5, false, false},
                                         RateCase{6, true, false}, RateCase{26, true, false}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) +
                                  (info.param.rated ? "Rated" : "");
                         });

// Level 26 with its neighbour, won once.
class UiWinRate : public testing::Test {
protected:
  // Leaves each test at the moment the prompt is due. The recorder is put in before the level
  // loads, so its list covers the whole attempt.
  UiWinRate() : g({{26, quietLevel()}, {27, quietLevel()}}, 26) {
    analytics = &g.recordEngineAnalytics();
    g.load();
    g.play();
    g.win(150);
  }
  // Plays level 26 again from the win popup and wins it.
  void replayAndWin() {
    // An ASSERT in a helper leaves only the helper: on a failure here the calling test is marked
    // failed but still runs its remaining checks.
    ASSERT_TRUE(g.press("RetryButton"));
    g.frames(1);
    // The win had moved the stored level on to 27; retry steps it back, so the prompt's level is
    // played again.
    ASSERT_EQ(g.levels().LevelNumber, 26);
    g.play();
    g.win(150);
  }

  PlayGame g;
  engine::RecordingAnalytics* analytics;
};

// Closing is not an answer: it stores nothing that would hold the prompt back, so the next win on
// the same level asks again.
TEST_F(UiWinRate, ClosingThePromptLeavesItForTheNextWin) {
  ASSERT_TRUE(shown(g.ui()._rateUsCanvas));
  ASSERT_TRUE(g.press("CloseButton"));
  g.frames(1);
  replayAndWin();
  EXPECT_TRUE(shown(g.ui()._rateUsCanvas));
  EXPECT_FALSE(shown(g.ui()._winCanvas));
}

// Rating has lasting and passing effects: the stored flag, one analytics event with the level
// number, and the attempt to open a store page. The popup then follows a frame later as after
// closing, but the second win skips the prompt.
TEST_F(UiWinRate, RatingStoresReportsAndEndsThePromptForGood) {
  ASSERT_TRUE(g.press("RateButton"));
  EXPECT_EQ(keys::RateUs.get(*g.store), 1);
  // An ASSERT, because the next line indexes the list and must not run on an empty one.
  ASSERT_EQ(analytics->events.size(), 1u);
  const auto& e = analytics->events[0];
  EXPECT_EQ(e.name, "rate_us");
  ASSERT_EQ(e.params.size(), 1u);
  EXPECT_EQ(e.params[0].first, "Level");
  // std::get throws if the value is held as another type, so this checks the parameter's type as
  // well as its number.
  EXPECT_EQ(std::get<std::int32_t>(e.params[0].second), 26);
  EXPECT_TRUE(g.logged("RateUs: no store page to open on Headless"));
  g.frames(1);
  EXPECT_TRUE(shown(g.ui()._winCanvas));
  replayAndWin();
  EXPECT_FALSE(shown(g.ui()._rateUsCanvas));
  EXPECT_TRUE(shown(g.ui()._winCanvas));
}

// The device facts of a given platform, remembering what was opened.
class PlatformInfo final : public engine::AppInfo {
public:
  explicit PlatformInfo(std::string platform) : platform_(std::move(platform)) {}
  std::string productName() const override { return "Brick Breaker"; }
  std::string identifier() const override { return "com.example.bricks"; }
  std::string platform() const override { return platform_; }
  // Nothing is really opened. The text is copied into a string because a view may not outlive the
  // call, and a second call would replace the first.
  void openUrl(std::string_view url) override { opened = std::string(url); }
  std::string opened;

private:
  std::string platform_;
};

struct StorePageCase {
  const char* platform;
  const char* opened; // empty: none
  friend void PrintTo(const StorePageCase& c, std::ostream* os) { *os << c.platform; }
};

class RateUsStorePage : public testing::TestWithParam<StorePageCase> {};

// Runs the component in a bare runtime instead of a level. The rated flag is stored on every
// platform tried, even where no page opens, and with no level loaded no event is reported.
TEST_P(RateUsStorePage, OpensOnlyWhereThereIsOne) {
  engine::Runtime rt;
  auto info = std::make_unique<PlatformInfo>(GetParam().platform);
  // Taken before the pointer is moved into the services. Moving a unique_ptr hands over ownership
  // but leaves the object in place, so the reference stays good while the runtime holds it.
  PlatformInfo& app = *info;
  rt.services().appInfo = std::move(info);
  auto channel = std::make_unique<engine::RecordingAnalytics>();
  const engine::RecordingAnalytics& analytics = *channel;
  rt.services().engineAnalytics = std::move(channel);
  rt.create("RateButton").add<RateUs>().Rateus(); // no level loaded: the map, say
  EXPECT_EQ(app.opened, GetParam().opened);
  EXPECT_EQ(keys::RateUs.get(rt.store()), 1);
  EXPECT_TRUE(analytics.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rate, RateUsStorePage,
    testing::Values(StorePageCase{"Android", "market://details?id=com.example.bricks"},
                    StorePageCase{"WindowsEditor", "market://details?id=com.example.bricks"},
                    StorePageCase{"Headless", ""}, StorePageCase{"IPhonePlayer", ""}),
    [](const auto& info) { return std::string(info.param.platform); });

// ---- The win popup ------------------------------------------------------------------

TEST(UiWin, CountsInStepsAndLightsEachStarAsTheCountReachesIt) {
  // The score is 1000 and the count goes up in steps of 40, so the thresholds 300, 600 and 900
  // fall partly between steps and partly on one.
  PlayGame g({{1, level900()}});
  CountingSound& sound = g.countSounds();
  g.load();
  g.play();
  g.win(1000);
  const UiManager& ui = g.ui();
  ASSERT_TRUE(shown(ui._winCanvas));
  EXPECT_TRUE(ui._winCanvas->get<engine::Animator>()->getBool(engine::kPlayCanvas));
  std::vector<std::string> counts;
  std::array<std::string, 3> litAt;
  const std::array<const engine::ObjRef*, 3> stars{&ui._winStar1, &ui._winStar2, &ui._winStar3};
  for (int i = 0; i < 240; ++i) {
    g.frames(1);
    // Only changes are recorded, since the same number can stay on show for several frames.
    if (counts.empty() || counts.back() != ui._winScore->text) counts.push_back(ui._winScore->text);
    // An empty entry means the star has not lit yet; filling it once keeps the count at which it
    // was first seen lit.
    for (std::size_t k = 0; k < stars.size(); ++k)
      if (litAt[k].empty() && shown(*stars[k])) litAt[k] = ui._winScore->text;
  }
  std::vector<std::string> expected;
  // From 0 to 1000 by 40 gives 26 texts, the opening 0 included. A skipped or repeated step would
  // break the match.
  for (int i = 0; i <= 1000; i += 40) expected.push_back(std::to_string(i));
  EXPECT_EQ(counts, expected);
  // A star lights at the first step that reaches its threshold: 320 is the first multiple of 40
  // past 300, 600 is met exactly, and 920 is the first past 900.
  EXPECT_THAT(litAt, testing::ElementsAre("320", "600", "920"));
  EXPECT_THAT(sound.stars, testing::ElementsAre(1, 2, 3));
}

// With 1010 points in steps of 40, a plain count would stop at 1000, short of the threshold of
// 1005. The star must still light, which needs the true score to be what the count ends on.
TEST(UiWin, AThresholdPastTheLastStepLightsWithTheFinalScore) {
  PlayGame g({{1, levelText(30, 300, 600, 1005, {gridRow({0, 0, 0, 0, 0, 0, 10})})}});
  CountingSound& sound = g.countSounds();
  g.load();
  g.play();
  g.win(1010);
  const UiManager& ui = g.ui();
  std::string before; // what the count showed last with the third star dark
  for (int i = 0; i < 240; ++i) {
    g.frames(1);
    if (!shown(ui._winStar3)) before = ui._winScore->text;
  }
  // The last step goes from 960 straight to 1010. Had 1000 been shown on the way, the star would
  // still have been dark there and this would read 1000.
  EXPECT_EQ(before, "960");
  EXPECT_TRUE(shown(ui._winStar3));
  EXPECT_EQ(ui._winScore->text, "1010");
  EXPECT_THAT(sound.stars, testing::ElementsAre(1, 2, 3));
}

class UiWinSmallScore : public testing::TestWithParam<int> {};

TEST_P(UiWinSmallScore, EndsOnTheExactScore) {
  PlayGame g;
  g.load();
  g.play();
  g.win(GetParam());
  g.run(3);
  EXPECT_EQ(g.ui()._winScore->text, std::to_string(GetParam()));
}

// The count of 1000 takes 25 steps of 40. Scores of 1, 7 and 24 are smaller than that number of
// steps, so a whole-number step would be 0 and the count could end short; 25 is the first with a
// step of 1.
INSTANTIATE_TEST_SUITE_P(Ui, UiWinSmallScore, testing::Values(0, 1, 7, 24, 25));

// The win state holds for many frames while the popup is up. A popup opened again in one of them
// would show a second advert or play the star sounds again.
TEST(UiWin, OpensOnceHoweverLongTheWinLasts) {
  PlayGame g;
  engine::ScriptedAdNetwork& ads = g.scriptAds();
  ads.interstitialReady = true;
  keys::Level(20).set(*g.store, 2); // the interstitial is then certain
  CountingSound& sound = g.countSounds();
  g.load();
  g.play();
  g.win(250);
  g.run(5);
  EXPECT_EQ(ads.interstitialsShown, 1);
  EXPECT_THAT(sound.stars, testing::ElementsAre(1, 2));
}

struct WinAdCase {
  const char* name;
  bool level20Won;
  int draw; // the first draw of 0..9 after the win
  bool interstitial;
  friend void PrintTo(const WinAdCase& c, std::ostream* os) { *os << c.name; }
};

class UiWinInterstitial : public testing::TestWithParam<WinAdCase> {};

// Before level 20 is won a draw of 2 to 9 shows the advert, eight values of ten, and the cases 1
// and 2 sit on either side of that limit. Once level 20 is won even a draw of 0 shows it.
TEST_P(UiWinInterstitial, ChanceIsEightInTenUntilLevelTwentyIsWon) {
  const WinAdCase& c = GetParam();
  PlayGame g;
  engine::ScriptedAdNetwork& ads = g.scriptAds();
  ads.interstitialReady = true;
  if (c.level20Won) keys::Level(20).set(*g.store, 2);
  g.load();
  g.play();
  g.win(150);
  // Reseeded only after the win, because random draws made while loading and playing would
  // otherwise use up the chosen first draw.
  g.rt.random().reseed(seedDrawing(c.draw));
  g.run(0.45f);
  EXPECT_EQ(ads.interstitialsShown, 0); // not before half a second
  // Together with the run before, this makes 0.65 seconds, so the two checks stand on either side
  // of the half second.
  g.run(0.2f);
  EXPECT_EQ(ads.interstitialsShown, c.interstitial ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiWinInterstitial,
                         testing::Values(WinAdCase{"drawOne", false, 1, false},
                                         WinAdCase{"drawTwo", false, 2, true},
                                         WinAdCase{"drawZeroPastLevel20", true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Leaving the win popup ----------------------------------------------------------

struct NextCase {
  int won, next;
  friend void PrintTo(const NextCase& c, std::ostream* os) { *os << "level " << c.won; }
};

class UiWinNext : public testing::TestWithParam<NextCase> {};

TEST_P(UiWinNext, NextPlaysTheLevelAfter) {
  const NextCase& c = GetParam();
  PlayGame g({{7, quietLevel()}, {8, quietLevel()}, {30, quietLevel()}}, c.won);
  g.load();
  g.play();
  g.win(150);
  ASSERT_TRUE(g.press("NextButton"));
  g.frames(1);
  EXPECT_EQ(g.levels().LevelNumber, c.next);
  // The next level waits for its start like a fresh one; the win state is not carried over.
  EXPECT_EQ(g.gm().CurrentGameState, GameState::PreStart);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiWinNext, testing::Values(NextCase{7, 8}),
                         [](const auto& info) { return "level" + std::to_string(info.param.won); });

// Adds the fanfare to the star sounds that the base class records, so one object can check both
// parts of the ending.
class CountingFanfare : public play_test::CountingSound {
public:
  void PlayFanfare() override { ++fanfares; }
  int fanfares = 0;
};

// After the last level there is no next one: NEXT shows the end panel with
// the stars of every level (the one just won included), and the level is
// not started again behind it; its replay button plays the last level.
TEST(UiWinEnd, NextAfterTheLastLevelShowsTheEndWithAllTheStars) {
  PlayGame g({{30, level900()}}, 30);
  keys::Level(1).set(*g.store, 4);  // three stars
  keys::Level(2).set(*g.store, 2);  // one
  keys::Level(3).set(*g.store, 1);  // open, no star
  keys::Level(29).set(*g.store, 3); // two
  g.load();
  g.play();
  g.win(650); // two stars
  g.run(3);
  // The handle turns false once its object is destroyed. It therefore tells a reloaded scene from
  // one that kept running, which the level number cannot do when the same level is loaded again.
  const engine::ObjRef attempt = g.gm().gameObject().handle();
  ASSERT_TRUE(g.press("NextButton"));
  // A scene change shows only after a frame, so the frames must pass before the handle can prove
  // that none took place.
  g.frames(2);
  EXPECT_TRUE(attempt) << "the last level started again";
  ASSERT_TRUE(shown(g.ui()._endCanvas));
  EXPECT_TRUE(g.ui()._endCanvas->get<engine::Animator>()->getBool(engine::kPlayCanvas));
  // The ending: its stars light one by one, then the stars count up to all of them.
  EXPECT_EQ(g.ui()._endStars->text, "0/90");
  for (const engine::ObjRef& star : g.ui()._endCrown) EXPECT_FALSE(star->activeSelf());
  g.run(0.5f);
  EXPECT_TRUE(g.ui()._endCrown[0]->activeSelf());
  EXPECT_FALSE(g.ui()._endCrown[2]->activeSelf());
  g.run(3);
  for (const engine::ObjRef& star : g.ui()._endCrown) EXPECT_TRUE(star->activeSelf());
  // Each stored value is the level's stars plus one: 3 + 1 + 0 + 2 from the four levels set above,
  // and 2 from the 650 points just won, make 8. The 90 is three stars for each of 30 levels.
  EXPECT_EQ(g.ui()._endStars->text, "8/90");

  ASSERT_TRUE(g.press("EndRetryButton"));
  g.frames(1);
  EXPECT_FALSE(attempt);
  EXPECT_EQ(g.levels().LevelNumber, 30);
  EXPECT_FALSE(shown(g.ui()._endCanvas));
}

TEST(UiWinEnd, TheEndingCountsWithChimesAndAFanfareAndItsMapButtonOpensTheMapAtItsTop) {
  PlayGame g({{30, level900()}}, 30);
  for (int n = 1; n < 30; ++n) keys::Level(n).set(*g.store, 4);
  CountingFanfare& sound = g.rt.create("Sound").add<CountingFanfare>();
  // An empty scene is enough here: only the camera height stored for the map is checked, not the
  // map itself.
  g.rt.addScene("Map", [](engine::Runtime&) {});
  g.load();
  g.play();
  g.win(900);
  g.run(3);
  // The win popup has already played its own star sounds, so they are dropped to leave only those
  // of the ending.
  sound.stars.clear();
  ASSERT_TRUE(g.press("NextButton"));
  g.run(3);
  EXPECT_EQ(sound.stars, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(sound.fanfares, 1);
  // The first 29 levels give 87 stars. Level 30 is read back from the store, less one because the
  // value is stars plus one, so the total has to agree with what the win saved.
  EXPECT_EQ(g.ui()._endStars->text,
            std::to_string(29 * 3 + keys::Level(30).get(*g.store) - 1) + "/90");
  // Copied before the press, since the level's interface goes away with its scene.
  const float top = g.ui().mapTop;
  EXPECT_GT(top, 10.0f); // the camera height of the last level's row
  ASSERT_TRUE(g.press("EndMapButton"));
  g.frames(1);
  EXPECT_FLOAT_EQ(keys::Camera.get(*g.store), top);
}

TEST(UiWinEnd, NoOtherLevelShowsTheEnd) {
  PlayGame g({{29, quietLevel()}}, 29);
  g.load();
  g.play();
  g.win(150);
  ASSERT_TRUE(g.press("NextButton"));
  // Checked before the frame passes: afterwards a new scene is up, and its closed panel would
  // prove nothing about the old one.
  EXPECT_FALSE(shown(g.ui()._endCanvas));
  g.frames(1);
  EXPECT_EQ(g.levels().LevelNumber, 30);
}

// Retry replays the level just won: the win moved the stored level on, so
// it steps back, except after the last level, where the win leaves it.
TEST_P(UiWinNext, RetryReplaysTheLevelJustWon) {
  const int won = GetParam().won;
  PlayGame g({{7, quietLevel()}, {8, quietLevel()}, {30, quietLevel()}}, won);
  g.load();
  g.play();
  g.win(150);
  ASSERT_TRUE(g.press("RetryButton"));
  // Read right after the press, before the scene loads: the win stored 8, and retry has already
  // put 7 back for the loading level to pick up.
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), won);
  g.frames(1);
  EXPECT_EQ(g.levels().LevelNumber, won);
}

// The map button clicks and opens the map, which marks the level after
// the one just won and shows the won level's stars; that level's play
// popup starts it.
TEST(UiWin, MapButtonOpensTheMapWhichMarksTheNextLevelAndStartsIt) {
  PlayGame g({{1, quietLevel()}, {2, quietLevel()}}, 1);
  // The real map is built here, because the test reads its buttons and goes back into the game
  // through its popup.
  g.rt.addScene("Map", [](engine::Runtime& r) { app::buildMapScene(r); });
  g.load();
  g.play();
  g.win(150);
  // The cast is unchecked and relies on the test game running with the silent audio, which counts
  // what it is asked to play.
  auto& audio = static_cast<engine::NullAudio&>(*g.rt.services().audio);
  const int heard = audio.heard;
  ASSERT_TRUE(g.press("MapButton"));
  EXPECT_EQ(audio.heard, heard + 1);
  EXPECT_EQ(audio.lastClip, engine::clips::Click);
  g.frames(2);
  // Must hold before the next line, which dereferences the map's instance.
  ASSERT_EQ(g.rt.sceneName(), "Map");
  const Map_Manager& map = *Map_Manager::Instance;
  ASSERT_NE(map.buttonOf(2), nullptr);
  EXPECT_EQ(map.buttonOf(2)->background->sprite, map.levelCurrent);
  EXPECT_TRUE(map.buttonOf(1)->star1->activeSelf()); // the win's star on its button

  // A level button does not start the level itself: it opens the play popup, and that popup's
  // button loads the game scene.
  ASSERT_TRUE(map.buttonOf(2)->button->press());
  ASSERT_TRUE(g.press("PlayButton"));
  g.frames(2);
  EXPECT_EQ(g.rt.sceneName(), "Game");
  EXPECT_EQ(g.levels().LevelNumber, 2);
}

} // namespace
