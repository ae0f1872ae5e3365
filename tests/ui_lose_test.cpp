// The lose side of the level interface in the real scene: the lose popup's
// figures, the interstitial chance by play time and progress, the one
// rewarded continue per attempt, the again button's lock, and restarting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/audio.h"
#include "levels/keys.h"
#include "play_game.h"
#include "services/ads_manager.h"

namespace {

using play_test::PlayGame;
using play_test::quietLevel;

// A null or dead reference counts as not shown, so a false result does not prove that the object
// exists.
bool shown(const engine::ObjRef& o) { return o && o->activeSelf(); }
bool shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeSelf(); }

// Tries seeds 1 to 9999 until one gives the wanted value as its first range(0, 10). The promise
// covers only that first draw, and a draw outside the range ends in the throw instead of a test
// that runs on the wrong number.
std::uint64_t seedDrawing(int draw) {
  for (std::uint64_t seed = 1; seed < 10'000; ++seed)
    if (engine::Random(seed).range(0, 10) == draw) return seed;
  throw std::runtime_error("no seed found");
}

// Level 7 in play with an ad network that has a video ready.
class UiLose : public testing::Test {
protected:
  // The ad network and the analytics recorder go in before load(), so the scene starts with both
  // in place. Each test then begins in play.
  UiLose() : g({{7, quietLevel()}}, 7) {
    ads = &g.scriptAds();
    analytics = &g.recordEngineAnalytics();
    g.load();
    g.play();
  }
  // The scene's current controller (a restart makes a new one).
  UiManager& ui() { return g.ui(); }
  // Lost with `returns` left, then the popup's rewarded-video button.
  void loseAndAskForTheVideo(int returns = -1) {
    // The ASSERT below leaves only this helper, not the calling test, so a failed press is
    // reported and the caller still runs on.
    g.loseAfter(3);
    // Written after the loss and before the popup's first frame, so the continue counts from a
    // number the test chose, not from what play left over.
    g.levels().LimitLevel = returns;
    g.frames(1);
    ASSERT_TRUE(g.press("RewardButton"));
  }
  // Counts the reward_continue events and checks the shape of each on the way: one parameter,
  // Level, holding 7. The total covers the whole test, so a second answer is expected to read 2.
  int rewardEvents() const {
    int n = 0;
    for (const auto& e : analytics->events) {
      if (e.name != "reward_continue") continue;
      ++n;
      EXPECT_EQ(e.params.size(), 1u);
      EXPECT_EQ(e.params.at(0).first, "Level");
      // std::get throws if the value is held as another type, so this checks the stored integer
      // type as well as the number.
      EXPECT_EQ(std::get<std::int32_t>(e.params.at(0).second), 7);
    }
    return n;
  }
  bool interactable(const engine::Ref<engine::Button>& b) { return b && b->interactable; }
  // The reward panel shows its failure face, whose button starts the level
  // over (a new attempt: the old play controller is gone).
  void restartsFromTheFailureFace() {
    EXPECT_TRUE(shown(ui()._rewardCanvas));
    EXPECT_FALSE(shown(ui()._rewardSuccsess));
    EXPECT_TRUE(shown(ui()._rewardUnSuccsess));
    // The handle does not keep the object alive. It turns false once the object is gone, which
    // tells a real restart from a continue, where the same controller plays on.
    const engine::ObjRef attempt = g.gm().gameObject().handle();
    ASSERT_TRUE(g.press("RestartButton"));
    g.frames(1);
    EXPECT_FALSE(attempt);
  }

  PlayGame g;
  // Both pointers are borrowed from g in the constructor and are not deleted here.
  engine::ScriptedAdNetwork* ads;
  engine::RecordingAnalytics* analytics;
};

TEST_F(UiLose, PopupShowsLevelScoreTargetAndBricksLeft) {
  g.gm().Score = 150;
  g.gm().bricksNumber = 12;
  g.gm().startBricks = 40;
  // One frame at 0 writes "0" into the counter. The last check needs that text still there after
  // the count has dropped to -1.
  g.levels().LimitLevel = 0;
  g.frames(1);
  g.levels().LimitLevel = -1; // the returns run out in play
  g.frames(2);
  // The checks below read the popup, so the test stops here if the level is not lost.
  ASSERT_EQ(g.gm().CurrentGameState, GameState::Lose);
  ASSERT_TRUE(shown(ui()._loseCanvas));
  EXPECT_TRUE(ui()._loseCanvas->get<engine::Animator>()->getBool(engine::kPlayCanvas));
  EXPECT_EQ(ui()._levelTextLose->text, "7");
  EXPECT_EQ(ui()._loseScore->text, "150");
  EXPECT_EQ(ui()._loseTarget->text, "200"); // 150 has the first star: the second is next
  EXPECT_EQ(ui()._loseTargetCaption->text, "2 STARS AT");
  // Bricks left over bricks at the start, from the 12 and 40 set above.
  EXPECT_EQ(ui()._loseBricks->text, "12/40");
  EXPECT_EQ(ui()._limit->text, "0"); // -1 leaves the last value shown
}

// The target is the next star still missed, counted as the HUD lights
// them (strictly above a threshold of 100 / 200 / 300).
struct TargetCase {
  int score;
  const char* caption;
  const char* target;
  // gtest prints the parameter through this operator, so a failure names the score.
  friend std::ostream& operator<<(std::ostream& os, const TargetCase& c) { return os << c.score; }
};
class UiLoseTarget : public UiLose, public testing::WithParamInterface<TargetCase> {};

TEST_P(UiLoseTarget, IsTheNextStarStillMissed) {
  // The score is set before the loss, because the popup takes its caption and target from it.
  g.gm().Score = GetParam().score;
  g.loseAfter(3);
  g.frames(1);
  ASSERT_TRUE(shown(ui()._loseCanvas));
  EXPECT_EQ(ui()._loseTargetCaption->text, GetParam().caption);
  EXPECT_EQ(ui()._loseTarget->text, GetParam().target);
}

// The cases sit on both sides of a threshold: 100 still misses the first star and 101 has it, 300
// still misses the third and 301 has them all. With no star left to name, the target becomes the
// count 3/3.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiLoseTarget,
    testing::Values(TargetCase{0, "1 STAR AT", "100"}, TargetCase{100, "1 STAR AT", "100"},
                    TargetCase{101, "2 STARS AT", "200"}, TargetCase{250, "3 STARS AT", "300"},
                    TargetCase{300, "3 STARS AT", "300"}, TargetCase{301, "ALL STARS", "3/3"}));

class UiLoseRewardButton : public UiLose, public testing::WithParamInterface<bool> {};

TEST_P(UiLoseRewardButton, ShowsOnlyWhenAVideoIsReady) {
  // Set before the loss, so the popup meets this state when it opens. The again button must show
  // either way, or a player without a video would be stuck.
  ads->rewardedAvailable = GetParam();
  g.loseAfter(3);
  g.frames(1);
  EXPECT_EQ(shown(ui()._rewardButton), GetParam());
  EXPECT_TRUE(shown(ui()._againButton));
}

INSTANTIATE_TEST_SUITE_P(Ui, UiLoseRewardButton, testing::Bool(),
                         [](const auto& info) { return info.param ? "ready" : "none"; });

// ---- Interstitial chance ------------------------------------------------------------

struct ChanceCase {
  const char* name;
  // A true flag stores 2 under that level's key before the scene loads; a false one leaves the key
  // unwritten.
  bool level6Won, level20Won;
  float played;
  int random; // the argument of the chance taken; 10: none taken
  friend void PrintTo(const ChanceCase& c, std::ostream* os) { *os << c.name; }
};

// Not built on UiLose, because that fixture loads its scene in the constructor, before a test
// could write the won levels to the store.
class UiLoseInterstitial : public testing::TestWithParam<ChanceCase> {};

// With draws of 3, 4 and 6 the shown adverts tell which rule was taken:
// a draw shows one when it is above the rule's number.
TEST_P(UiLoseInterstitial, ChanceFollowsPlayTimeAndProgress) {
  const ChanceCase& c = GetParam();
  // The three draws separate the rules by how many adverts appear: rule 2 shows one for each draw,
  // rule 3 for 4 and 6, rule 5 for 6 alone, and 10 for none.
  for (int draw : {3, 4, 6}) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    // A new game for each draw keeps the advert count starting at 0 and the store free of the
    // previous round.
    PlayGame g;
    engine::ScriptedAdNetwork& ads = g.scriptAds();
    ads.interstitialReady = true;
    if (c.level6Won) keys::Level(6).set(*g.store, 2);
    if (c.level20Won) keys::Level(20).set(*g.store, 2);
    g.load();
    g.play();
    g.loseAfter(c.played);
    // Reseeded after the loss, so draws made during play cannot shift the result. The chance must
    // be the first number taken after this line, since the seed fixes only that one.
    g.rt.random().reseed(seedDrawing(draw));
    // 0.45 s is just short of the half second and the further 0.2 s makes 0.65 s, so the advert
    // has to fall between the two checks.
    g.run(0.45f);
    EXPECT_EQ(ads.interstitialsShown, 0); // half a second after the popup
    g.run(0.2f);
    EXPECT_EQ(ads.interstitialsShown, draw > c.random ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Ui, UiLoseInterstitial,
                         testing::Values(ChanceCase{"shortPlay", false, false, 4.9f, 10},
                                         ChanceCase{"fiveSeconds", false, false, 5.0f, 5},
                                         ChanceCase{"level6WonSixSeconds", true, false, 6.0f, 3},
                                         ChanceCase{"level6WonJustShort", true, false, 5.9f, 5},
                                         ChanceCase{"level20WonEightSeconds", true, true, 8.0f, 2},
                                         ChanceCase{"level20WonSevenSeconds", true, true, 7.0f, 3},
                                         ChanceCase{"level20WonOnlySevenSeconds", false, true, 7.0f,
                                                    5},
                                         ChanceCase{"level20WonShortPlay", true, true, 4.0f, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The continue ---------------------------------------------------------------------

struct ContinueCase {
  int returnsLeft, after;
  friend void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.returnsLeft; }
};

class UiLoseContinue : public UiLose, public testing::WithParamInterface<ContinueCase> {};

// Walks the whole way of a paid continue: lock, reward panel, added returns, then back through the
// start into play with the score kept.
TEST_P(UiLoseContinue, AddsThreeReturnsCountedFromNone) {
  const ContinueCase& c = GetParam();
  g.gm().Score = 90;
  loseAndAskForTheVideo(c.returnsLeft);
  // Both buttons are locked while the video is open, so neither a second video nor a restart can
  // cross the pending answer.
  EXPECT_FALSE(interactable(ui()._rewardButton));
  EXPECT_FALSE(interactable(ui()._againButton));
  EXPECT_EQ(ads->videosShown, 1);
  // The reward comes before the close, so the close must not turn the success into a failure.
  // UiLose tests below cover a close that comes first.
  ads->payOut();
  ads->close();
  EXPECT_TRUE(shown(ui()._rewardCanvas));
  EXPECT_FALSE(shown(ui()._loseCanvas));
  EXPECT_TRUE(shown(ui()._rewardSuccsess));
  EXPECT_FALSE(shown(ui()._rewardUnSuccsess));
  // Emptied here so that the counter's line, looked for below, can only come from the continue.
  g.log.clear();
  ASSERT_TRUE(g.press("ContinueButton"));
  // A count below zero is taken as none before the three are added: -1 gives 3, while 4 gives 7.
  EXPECT_EQ(g.levels().LimitLevel, c.after);
  // The continue uses the reward up, so the same one cannot pay for another.
  EXPECT_FALSE(AdsManager::Instance->Result);
  EXPECT_FALSE(shown(ui()._rewardCanvas));
  EXPECT_FALSE(shown(ui()._loseCanvas));
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Again);
  g.frames(1);
  EXPECT_EQ(ui()._limit->text, std::to_string(c.after));
  // The pulse is expected only at five returns or fewer: 3 logs the line and 7 must not.
  EXPECT_EQ(g.logged("LevelsManager.Instance.LimitLevel " + std::to_string(c.after)),
            c.after <= 5); // and the counter pulses
  g.untilStart();
  g.launch();
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
  EXPECT_EQ(g.gm().Score, 90);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiLoseContinue,
                         testing::Values(ContinueCase{-1, 3}, ContinueCase{4, 7}),
                         [](const auto& info) {
                           // gtest allows no minus sign in a test name, so -1 gets a word instead
                           // of its number.
                           return info.param.returnsLeft < 0
                                      ? std::string("noneLeft")
                                      : "left" + std::to_string(info.param.returnsLeft);
                         });

// Loses again after a continue was used.
class UiLoseAgain : public UiLose {
protected:
  // The base constructor has already put the level in play, so this one can lose, continue and
  // lose again. It uses EXPECT_TRUE for the press because ASSERT macros return from the function,
  // which a constructor does not allow.
  UiLoseAgain() {
    loseAndAskForTheVideo();
    ads->payOut();
    EXPECT_TRUE(g.press("ContinueButton"));
    g.play();
    // Taken after the continue, so the tests can tell whether the second loss ends in a new
    // controller.
    attempt = g.gm().gameObject().handle();
    ads->rewardedAvailable = false; // the button keeps its looks all the same
    g.loseAfter(10);
    g.frames(1);
  }
  engine::ObjRef attempt;
};

TEST_F(UiLoseAgain, TheVideoButtonShowsButIsDeadAndAgainRestarts) {
  EXPECT_TRUE(shown(ui()._loseCanvas));
  EXPECT_TRUE(shown(ui()._rewardButton));
  // press() answers false for a button that cannot be used, and the video count stays at the one
  // from the first continue.
  EXPECT_FALSE(g.press("RewardButton"));
  EXPECT_EQ(ads->videosShown, 1);
  ASSERT_TRUE(g.press("AgainButton"));
  g.frames(1);
  EXPECT_FALSE(attempt); // the scene was loaded again
  EXPECT_EQ(g.levels().LevelNumber, 7);
  // A restart brings the level's count back to 30; the continue had left 3.
  EXPECT_EQ(g.levels().LimitLevel, 30);
}

// The second payout still brings up the success face, but its button loads the level anew: the old
// controller is gone, where a granted continue would have kept it.
TEST_F(UiLoseAgain, ALatePayoutCannotBuyASecondContinue) {
  ads->payOut();
  ASSERT_TRUE(shown(ui()._rewardSuccsess));
  ASSERT_TRUE(g.press("ContinueButton"));
  g.frames(1);
  EXPECT_FALSE(attempt);
}

// Checked at 1.9 s and 2.1 s, on both sides of the two seconds. Only the again button returns; the
// video button stays locked, as its video has not answered.
TEST_F(UiLose, AgainButtonComesBackAfterTwoSecondsWithoutAnAnswer) {
  loseAndAskForTheVideo();
  g.run(1.9f);
  EXPECT_FALSE(g.press("AgainButton"));
  g.run(0.2f);
  EXPECT_TRUE(interactable(ui()._againButton));
  EXPECT_FALSE(interactable(ui()._rewardButton));
  EXPECT_TRUE(shown(ui()._loseCanvas));
}

// A close without a payout counts as a failed answer. It frees the button after 0.5 s, well before
// the two seconds are over.
TEST_F(UiLose, AnEarlyAnswerReleasesTheAgainButtonAtOnce) {
  loseAndAskForTheVideo();
  g.run(0.5f);
  ads->close(); // closed before its reward
  EXPECT_TRUE(interactable(ui()._againButton));
  EXPECT_EQ(rewardEvents(), 1);
  restartsFromTheFailureFace();
}

// The first answer fixes the face, but the later payout still counts. The failure face's button
// then continues with 3 returns instead of loading the level again.
TEST_F(UiLose, ASuccessAfterAFailureKeepsTheFaceButContinues) {
  loseAndAskForTheVideo();
  ads->close();
  ads->payOut();
  EXPECT_FALSE(shown(ui()._rewardSuccsess));
  EXPECT_TRUE(shown(ui()._rewardUnSuccsess));
  EXPECT_EQ(rewardEvents(), 2); // one per answer
  ASSERT_TRUE(g.press("RestartButton"));
  EXPECT_EQ(g.levels().LimitLevel, 3);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Again);
}

TEST_F(UiLose, AFailedShowOffersOnlyARestart) {
  loseAndAskForTheVideo();
  ads->failToShow();
  EXPECT_EQ(rewardEvents(), 1);
  restartsFromTheFailureFace();
}

// A video closed before its end offers another while one is ready: the
// lose popup comes back under it (not filled again), and a second video
// watched to its end continues the level.
TEST_F(UiLose, AVideoClosedEarlyOffersAnotherWhileOneIsReady) {
  loseAndAskForTheVideo();
  ads->close();
  ASSERT_TRUE(shown(ui()._watchAgainButton));
  ASSERT_TRUE(g.press("WatchAgainButton"));
  EXPECT_FALSE(shown(ui()._rewardCanvas));
  EXPECT_TRUE(shown(ui()._loseCanvas));
  EXPECT_EQ(ads->videosShown, 2);
  ads->payOut();
  EXPECT_TRUE(shown(ui()._rewardSuccsess));
  ASSERT_TRUE(g.press("ContinueButton"));
  EXPECT_EQ(g.levels().LimitLevel, 3);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Again);
}

TEST_F(UiLose, AVideoClosedEarlyOffersAnotherOnlyWhileOneIsReady) {
  loseAndAskForTheVideo();
  ads->rewardedAvailable = false;
  ads->close();
  g.frames(1);
  EXPECT_FALSE(shown(ui()._watchAgainButton));
  ads->rewardedAvailable = true; // the next video has loaded
  g.frames(1);
  EXPECT_TRUE(shown(ui()._watchAgainButton));
  ads->rewardedAvailable = false;
  g.frames(1);
  EXPECT_FALSE(shown(ui()._watchAgainButton));
  restartsFromTheFailureFace();
}

// The popup says why the level was lost; the bar shows the balls in play.
TEST_F(UiLose, ThePopupSaysWhyTheLevelWasLost) {
  EXPECT_EQ(ui()._balls->text, "1");
  g.loseAfter(3); // the returns ran out
  g.frames(1);
  EXPECT_EQ(ui()._loseReason->text, "No returns left");
  EXPECT_EQ(ui()._balls->text, "0");
}

TEST_F(UiLose, AFallenBallIsNamedAsTheReason) {
  g.levels().LimitLevel = 12;
  for (engine::GameObject* b : g.tagged("Ball")) g.gm().FloorCollider(*b);
  g.frames(1);
  ASSERT_TRUE(shown(ui()._loseCanvas));
  EXPECT_EQ(ui()._loseReason->text, "The ball fell");
  EXPECT_EQ(ui()._balls->text, "0");
}

// The payout is the first event and the late failure the second. The second must neither reopen a
// panel over the running game nor change the 3 returns.
TEST_F(UiLose, AnAnswerAfterTheContinueOnlyReportsAndReleases) {
  loseAndAskForTheVideo();
  ads->payOut();
  ASSERT_TRUE(g.press("ContinueButton"));
  ads->failToShow(); // a late answer of the same video
  EXPECT_EQ(rewardEvents(), 2);
  EXPECT_FALSE(shown(ui()._rewardCanvas));
  EXPECT_FALSE(shown(ui()._loseCanvas));
  EXPECT_EQ(g.levels().LimitLevel, 3);
}

TEST_F(UiLose, AgainWithoutARewardClicksAndRestarts) {
  g.loseAfter(3);
  g.frames(1);
  // static_cast does not check the type, so this holds only while the game runs on NullAudio.
  auto& audio = static_cast<engine::NullAudio&>(*g.rt.services().audio);
  const int heard = audio.heard;
  const engine::ObjRef attempt = g.gm().gameObject().handle();
  ASSERT_TRUE(g.press("AgainButton"));
  EXPECT_EQ(audio.heard, heard + 1);
  EXPECT_EQ(audio.lastClip, engine::clips::Click);
  // The stored level must still be 7, as the reload is expected to bring that level back.
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 7);
  g.frames(1);
  EXPECT_FALSE(attempt);
  EXPECT_EQ(g.levels().LevelNumber, 7);
}

// Starting the level clears a reward flag set earlier. If it stayed, the again button could
// continue the old attempt instead of replacing it.
TEST(UiLoseEarlierReward, ARewardLeftFromBeforeTheLevelCannotBeSpent) {
  PlayGame g;
  engine::ScriptedAdNetwork& ads = g.scriptAds();
  g.frames(1); // the wrapper starts before the level
  AdsManager::Instance->Result = true;
  g.load();
  g.play();
  EXPECT_FALSE(AdsManager::Instance->Result);
  g.loseAfter(3);
  g.frames(1);
  const engine::ObjRef attempt = g.gm().gameObject().handle();
  ASSERT_TRUE(g.press("AgainButton"));
  g.frames(1);
  EXPECT_FALSE(attempt);
  EXPECT_EQ(ads.videosShown, 0);
}

// No ad network is scripted here, so the button is hidden and ShowRewarded() is called directly.
// The failure face and the free again button are checked with no frame between, so the answer must
// come within the call.
TEST(UiLoseNoWrapper, TheVideoButtonAnswersAsAFailedVideo) {
  PlayGame g;
  g.load();
  g.play();
  g.loseAfter(3);
  g.frames(1);
  UiManager& ui = g.ui();
  EXPECT_FALSE(shown(ui._rewardButton)); // left as the scene set it
  ui.ShowRewarded();
  EXPECT_TRUE(g.logged("AdsManager: no ad wrapper; the rewarded video is answered false"));
  EXPECT_TRUE(shown(ui._rewardUnSuccsess));
  EXPECT_TRUE(ui._againButton->interactable);
}

struct RetryCase {
  int stored, after;
  friend void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.stored; }
};

class UiRetry : public testing::TestWithParam<RetryCase> {};

TEST_P(UiRetry, StepsTheStoredLevelBackButNotBelowOne) {
  // Only levels 1 and 4 are supplied, the two the cases end on: 5 steps back to 4, and 1 stays at
  // 1. The stored level is changed after the load, so the step is seen to start from the store and
  // not from the level in play.
  PlayGame g({{1, quietLevel()}, {4, quietLevel()}}, 1);
  g.load();
  g.play();
  keys::CurrentLevel.set(*g.store, GetParam().stored);
  g.ui().RetryLevel();
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), GetParam().after);
  g.frames(1);
  EXPECT_EQ(g.levels().LevelNumber, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Ui, UiRetry, testing::Values(RetryCase{5, 4}, RetryCase{1, 1}),
                         [](const auto& info) {
                           return "from" + std::to_string(info.param.stored);
                         });

} // namespace
