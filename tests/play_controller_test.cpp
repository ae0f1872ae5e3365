// The level in play as a whole: start-up, the grow-in and the launch, the
// boosters, winning and saving, losing by returns, and the continue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/analytics.h"
#include "engine/notifier.h"
#include "levels/keys.h"
#include "play_game.h"
#include "services/analytics_manager.h"
#include "support/watched_store.h"
#include "ui/sound_manager.h"

namespace {

using play_test::gridRow;
using play_test::levelText;
using play_test::PlayGame;
using play_test::quietLevel;

// ---- Start-up and the grow-in ----------------------------------------------

TEST(PlayStart, AbsentCurrentLevelStoresAndPlaysLevelOne) {
  PlayGame g({{1, quietLevel()}}, /*currentLevel=*/0);
  g.load();
  // Start-up writes the fallback into the store as well as playing it, so the key reads 1
  // afterwards. A stored number past the last level is treated differently and stays as it was.
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 1);
  EXPECT_EQ(g.levels().LevelNumber, 1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::PreStart);
  EXPECT_EQ(g.gm().bricksNumber, 1);
  EXPECT_EQ(g.gm().startBricks, 1);
  EXPECT_EQ(g.gm().CountBalls, 1);
  EXPECT_EQ(g.rt.targetFrameRate(), 60);
}

TEST(PlayStart, TheLastLevelIsTheNumberOfLevelFiles) {
  // Supplying a file for level 40 moves the last level to 40. With an empty map, as in the next
  // test, the last level is 30.
  PlayGame g({{40, quietLevel()}}, 1);
  g.load();
  EXPECT_EQ(g.gm().maxLevel, 40);
  EXPECT_EQ(g.levels().GetMaxLevel(), 40);
}

TEST(PlayStart, AStoredLevelPastTheLastPlaysTheLastAndSaysSo) {
  PlayGame g({}, 99);
  g.load();
  // 99 is cut down to the last level, 30, for play only. The log line reports the mismatch, and
  // the key must still hold 99 afterwards, so start-up does not overwrite it.
  EXPECT_EQ(g.levels().LevelNumber, 30);
  EXPECT_TRUE(g.levels().isReady);
  EXPECT_TRUE(g.logged("CurrentLevel 99 is not a level (1 to 30); playing level 30"));
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 99);
}

TEST(PlayStart, ANegativeStoredLevelPlaysLevelOneAndItsWinMovesOnToTwo) {
  PlayGame g({}, -4);
  g.load();
  EXPECT_EQ(g.levels().LevelNumber, 1);
  g.play();
  // Emptying the brick count by hand stands for clearing the level, and the next frame notices it.
  // The win counts on from the level played: 1 gives 2, whereas counting from the stored -4 would
  // give -3.
  g.gm().bricksNumber = 0;
  g.frames(1);
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 2);
  EXPECT_EQ(keys::LastLevel.get(*g.store), 2);
}

TEST(PlayStart, BallRidesOnThePaddleAndGrowsInForTwoSeconds) {
  PlayGame g;
  g.load();
  engine::GameObject& ball = g.ball();
  EXPECT_EQ(ball.parent(), &g.paddle());
  EXPECT_NEAR(ball.position().y - g.paddle().position().y, 0.55f, 1e-5f);
  EXPECT_EQ(ball.localScale().x, 0.0f);
  // The two runs bracket the two seconds: at 1.95 s the state is still PreStart, at 2.05 s it must
  // be Start with the ball at full scale.
  g.run(1.95f);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::PreStart);
  g.run(0.1f);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Start);
  EXPECT_FLOAT_EQ(ball.localScale().x, 1.0f);
  // The ball stays kinematic while it waits on the paddle. The launch is what makes it dynamic and
  // gives it a velocity.
  EXPECT_EQ(ball.body()->type(), engine::BodyType::Kinematic);
}

struct FingerCase {
  int level;
  bool shown;
};

class PlayTutorialFinger : public testing::TestWithParam<FingerCase> {};

TEST_P(PlayTutorialFinger, ShowsInTheFirstFiveLevelsOnly) {
  const int n = GetParam().level;
  PlayGame g({{n, quietLevel()}}, n);
  g.load();
  // Three seconds is past the two-second grow-in, so the finger is looked at once the ball is
  // ready to launch. Cases 5 and 6 sit on either side of the limit.
  g.run(3);
  EXPECT_EQ(g.gm().tutorialFinger->activeSelf(), GetParam().shown) << "level " << n;
}

INSTANTIATE_TEST_SUITE_P(PlayLevels, PlayTutorialFinger,
                         testing::Values(FingerCase{1, true}, FingerCase{5, true},
                                         FingerCase{6, false}, FingerCase{12, false}));

TEST(PlayStart, LevelThatDoesNotLoadNeverStarts) {
  PlayGame g({{4, "4\n30\n100\n200\n300\n10 10\n"}}, 4); // a grid line too short
  g.load();
  // Three seconds would be enough to reach Start in a level that loads. Neither that wait nor the
  // launch attempt may move the state on, and nothing may be stored for the level either.
  g.run(3);
  g.launch();
  EXPECT_EQ(g.gm().CurrentGameState, GameState::PreStart);
  EXPECT_TRUE(g.tagged("Ball").empty());
  EXPECT_FALSE(g.store->hasKey(keys::Level(4).name()));
  EXPECT_TRUE(g.logged("GameManager: level 4 did not load; play does not start"));
}

TEST(PlayStart, ReloadedSceneGetsAFreshController) {
  PlayGame g;
  g.load();
  g.play();
  g.gm().Score = 140;
  // The handle tests false once its object is gone. It is taken before the second load so that the
  // test can tell a replaced controller from a reused one, which a look at Instance alone would
  // not show.
  const engine::ObjRef first = g.gm().gameObject().handle();
  g.load();
  EXPECT_FALSE(first);
  EXPECT_TRUE(GameManager::Instance);
  EXPECT_EQ(g.gm().Score, 0);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::PreStart);
}

TEST(PlayStart, ServiceControllersOutliveTheSceneAndStayAlone) {
  PlayGame g;
  g.rt.create("Analytics").add<AnalyticsManager>();
  g.load();
  g.frames(1);
  // Raw pointers are kept for comparing identity: after the second load, Instance must still be
  // the very same object, not an equal newcomer. The counts at the end then show that the
  // duplicates are gone.
  const SoundManager* sound = SoundManager::Instance.get();
  const AnalyticsManager* analytics = AnalyticsManager::Instance.get();
  ASSERT_NE(sound, nullptr);
  g.rt.create("Analytics again").add<AnalyticsManager>();
  g.load(); // brings a SoundManager of its own
  g.frames(1);
  EXPECT_EQ(SoundManager::Instance.get(), sound);
  EXPECT_EQ(AnalyticsManager::Instance.get(), analytics);
  EXPECT_EQ(g.rt.findAll<SoundManager>().size(), 1u);
  EXPECT_EQ(g.rt.findAll<AnalyticsManager>().size(), 1u);
}

// ---- The launch --------------------------------------------------------------

enum class LaunchBy { Space, TouchEnd, Both };

// Presses launch in one of three ways and runs the frame that sees it. For Both, the finger goes
// down two frames earlier, then Space and the lift land in the same frame, so one frame carries
// two launch requests.
void pressLaunch(PlayGame& g, LaunchBy by) {
  if (by != LaunchBy::Space) {
    g.touchDown(0);
    g.frames(2); // began, then stationary: no launch yet
  }
  if (by != LaunchBy::TouchEnd) g.input->now().keySpace();
  if (by != LaunchBy::Space) g.touchUp(0);
  g.frames(1);
}

class PlayLaunch : public testing::TestWithParam<LaunchBy> {};

TEST_P(PlayLaunch, IgnoredWhileTheFirstBallGrowsIn) {
  PlayGame g;
  g.load();
  g.run(1.0f);
  // The press comes at 1.0 s, halfway through the grow-in. At 2.1 s the state must be Start and
  // not Playing, which proves that an early press is dropped and not remembered.
  pressLaunch(g, GetParam());
  EXPECT_EQ(g.gm().CurrentGameState, GameState::PreStart);
  g.run(1.1f);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Start); // and not launched late
  EXPECT_EQ(g.ball().parent(), &g.paddle());
}

TEST_P(PlayLaunch, IgnoredWhileAContinuedBallGrowsIn) {
  PlayGame g;
  g.load();
  g.play();
  // Asking for a new ball in mid-play leads to the Again state, which has its own two-second
  // grow-in. The same presses must be ignored there, and 2.1 s later the state is Start, ready for
  // a fresh press.
  g.gm().RestBallPaddle();
  g.frames(1);
  ASSERT_EQ(g.gm().CurrentGameState, GameState::Again);
  pressLaunch(g, GetParam());
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Again);
  g.run(2.1f);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Start);
}

TEST_P(PlayLaunch, FromStartSendsTheBallStraightUp) {
  PlayGame g;
  g.load();
  g.untilStart();
  pressLaunch(g, GetParam());
  ASSERT_EQ(g.gm().CurrentGameState, GameState::Playing);
  engine::GameObject& ball = g.ball();
  // The launch takes the ball off the paddle as well as changing its body type, so later paddle
  // moves no longer carry it. For the Both case these checks also show that two requests in one
  // frame give one ordinary launch.
  EXPECT_EQ(ball.parent(), nullptr);
  EXPECT_EQ(ball.body()->type(), engine::BodyType::Dynamic);
  const engine::Vec2 v = ball.body()->velocity();
  EXPECT_FLOAT_EQ(v.x, 0.0f);
  EXPECT_FLOAT_EQ(v.y, g.ballScript()._speedY);
}

INSTANTIATE_TEST_SUITE_P(PlayInputs, PlayLaunch,
                         testing::Values(LaunchBy::Space, LaunchBy::TouchEnd, LaunchBy::Both));

TEST(PlayLaunchTouch, FingerDownAloneDoesNotLaunch) {
  PlayGame g;
  g.load();
  g.untilStart();
  g.touchDown(0);
  // Holding for 30 frames rules out a launch that is merely delayed. The lift is what triggers it,
  // which leaves the player free to drag the paddle first.
  g.frames(30);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Start);
  g.touchUp(0);
  g.frames(1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
}

// ---- Boosters ------------------------------------------------------------------

std::string levelWithBlock() {
  // Codes 20, 10 and 23 build a block, a blue brick and a gold one, the three kinds that the fire
  // mode tests look up with brickOfKind.
  return levelText(30, 100, 200, 300, {gridRow({20, 0, 0, 0, 0, 0, 0, 0, 10, 23})});
}

TEST(PlayBoosters, ReturnsBoosterIsSpentAtStartUp) {
  PlayGame g({{1, quietLevel(12)}});
  // The booster adds 5 returns to the level's own 12, giving 17. Loading clears the key in the
  // same go, so the second load finds no booster and falls back to 12.
  keys::Limit.set(*g.store, 1);
  g.load();
  EXPECT_EQ(g.levels().LimitLevel, 17);
  EXPECT_EQ(keys::Limit.get(*g.store), 0);
  g.load(); // leaving and coming back: spent
  EXPECT_EQ(g.levels().LimitLevel, 12);
}

TEST(PlayBoosters, FireballAndPaddleBoostersWaitForTheLaunch) {
  PlayGame g;
  keys::Fireball.set(*g.store, 1);
  keys::Paddle.set(*g.store, 1);
  g.load();
  // One second is short of the grow-in, so this visit ends without a launch. Both keys must
  // survive the second load and drop to 0 only when play() launches the ball.
  g.run(1);
  g.load(); // left before the launch
  EXPECT_EQ(keys::Fireball.get(*g.store), 1);
  EXPECT_EQ(keys::Paddle.get(*g.store), 1);
  g.play();
  EXPECT_EQ(keys::Fireball.get(*g.store), 0);
  EXPECT_EQ(keys::Paddle.get(*g.store), 0);
}

TEST(PlayBoosters, TheLaunchSpendsBothBoostersTogether) {
  PlayGame g;
  // The new store starts without the level that PlayGame set up, so the keys are written again
  // before loading. The reference is taken before the move, because the runtime owns the store
  // from then on.
  auto watch = std::make_unique<testing_support::WatchedStore>();
  testing_support::WatchedStore& store = *watch;
  g.rt.setStore(std::move(watch));
  keys::CurrentLevel.set(store, 1);
  keys::Fireball.set(store, 1);
  keys::Paddle.set(store, 1);
  g.load();
  g.untilStart();
  // Drops the writes made while setting up and loading, leaving the launch's own. The batch
  // counter is not reset, so the final count of 1 also says that start-up opened no batch.
  store.writes.clear();
  g.launch();
  EXPECT_THAT(store.keys(/*inBatch=*/true), testing::ElementsAre("Fireball", "Paddle"));
  EXPECT_THAT(store.keys(/*inBatch=*/false), testing::IsEmpty());
  EXPECT_EQ(store.batches, 1);
}

// A brick whose box is a sensor lets the ball pass through and still reports the hit, so this
// tells whether fire mode is on for that brick.
bool sensor(engine::GameObject* brick) { return brick->box()->isSensor(); }

TEST(PlayBoosters, FireballBoosterBurnsUntilFifteenSecondsAfterTheLaunch) {
  PlayGame g({{1, levelWithBlock()}});
  keys::Fireball.set(*g.store, 1);
  g.load();
  engine::GameObject* blue = g.brickOfKind(TypeBrick::blue);
  engine::GameObject* gold = g.brickOfKind(TypeBrick::gold);
  engine::GameObject* block = g.brickOfKind(TypeBrick::block);
  // Fire mode is already on after loading, before any launch. Blocks are left solid, so even a
  // burning ball cannot pass them.
  EXPECT_TRUE(sensor(blue));
  EXPECT_TRUE(sensor(gold));
  EXPECT_FALSE(sensor(block));
  g.frames(1);
  // The ball's own start-up clears the flag; the flame burns on.
  EXPECT_FALSE(g.ballScript().isFireBall);
  EXPECT_TRUE(g.ballScript().fireBall->activeSelf());

  g.play();
  // The clock starts at the launch and not at loading: 14.8 s after play() the bricks are still
  // sensors, and at 15.2 s they are solid again and the flame on each ball is off.
  g.run(14.8f);
  EXPECT_TRUE(sensor(blue));
  g.run(0.4f);
  EXPECT_FALSE(sensor(blue));
  EXPECT_FALSE(sensor(gold));
  for (engine::GameObject* b : g.tagged("Ball"))
    EXPECT_FALSE(b->get<BallScript>()->fireBall->activeSelf());
}

TEST(PlayBoosters, PaddleBoosterLastsUntilThirtyFiveSecondsAfterTheLaunch) {
  PlayGame g;
  keys::Paddle.set(*g.store, 1);
  g.load();
  EXPECT_TRUE(g.gm().paddleIsLarge);
  EXPECT_FLOAT_EQ(g.paddle().box()->size().x, 2.6f);
  g.play();
  // Here too the time runs from the launch, and 34.8 s and 35.2 s bracket the 35. The paddle's box
  // goes from 2.6 back to 1.2, so its collision width is checked and not just the flag.
  g.run(34.8f);
  EXPECT_TRUE(g.gm().paddleIsLarge);
  g.run(0.4f);
  EXPECT_FALSE(g.gm().paddleIsLarge);
  EXPECT_FLOAT_EQ(g.paddle().box()->size().x, 1.2f);
  EXPECT_TRUE(g.logged("ReturnPaddleScale"));
}

// ---- Winning -------------------------------------------------------------------

// Level n with thresholds 100 / 200 / 300; the next level's limit is 25.
class PlayWin : public testing::Test {
protected:
  PlayWin()
      : g({{7, quietLevel(18)},
           {8, quietLevel(25)},
           {30, quietLevel(18)},
           {3, quietLevel(18)},
           {4, quietLevel(22)}},
          7) {
    // The services take ownership of each fake, so a raw pointer is kept before the move. It stays
    // valid as long as g holds that service, which means a test must not replace the service and
    // go on using the pointer.
    auto notifier = std::make_unique<engine::MemoryNotifier>();
    notifier_ = notifier.get();
    g.rt.services().notifier = std::move(notifier);
    auto app = std::make_unique<engine::RecordingAnalytics>();
    app_ = app.get();
    g.rt.services().appAnalytics = std::move(app);
    auto engineChannel = std::make_unique<engine::RecordingAnalytics>();
    engine_ = engineChannel.get();
    g.rt.services().engineAnalytics = std::move(engineChannel);
    // Created after the fake channels are in place, so that the events it sends at its start-up
    // already go to them.
    g.rt.create("Analytics").add<AnalyticsManager>();
  }

  // Plays the level up to the launch and then forces the win. The score and brick count are set
  // after play(), because loading starts a fresh controller with a score of 0, and the single
  // frame at the end lets the controller see both.
  void winWithScore(int level, int score) {
    keys::CurrentLevel.set(*g.store, level);
    g.load();
    g.play();
    g.gm().Score = score;
    g.gm().bricksNumber = 0;
    g.frames(1);
  }

  // The levels of the app channel's level-up events, in order (the
  // sender's login at its start-up comes first and is not one).
  std::vector<std::int64_t> levelUps() const {
    std::vector<std::int64_t> out;
    // The level is the event's first parameter and must be a 64-bit integer. Another type makes
    // std::get throw and so fails the test.
    for (const auto& e : app_->events)
      if (e.name == "level_up") out.push_back(std::get<std::int64_t>(e.params.at(0).second));
    return out;
  }

  PlayGame g;
  engine::MemoryNotifier* notifier_;
  engine::RecordingAnalytics* app_;
  engine::RecordingAnalytics* engine_;
};

TEST_F(PlayWin, RecordsStarsUnlocksAndAdvances) {
  keys::LastLevel.set(*g.store, 7);
  winWithScore(7, 210);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Won);
  // The stored state is one more than the number of thresholds reached: 210 reaches 100 and 200
  // but not 300, which gives 3. The next level becomes 1, the state of a level that is open but
  // has no result.
  EXPECT_EQ(keys::Level(7).get(*g.store), 3);
  EXPECT_EQ(keys::Level(8).get(*g.store), 1);
  EXPECT_EQ(keys::TargetLevel(8).get(*g.store), 25);
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 8);
  EXPECT_EQ(keys::LastLevel.get(*g.store), 8);
  EXPECT_EQ(levelUps(), std::vector<std::int64_t>{8});
  EXPECT_TRUE(engine_->events.empty());
  g.frames(1);
  EXPECT_TRUE(g.tagged("Brick").empty());
}

TEST_F(PlayWin, ReplacesThePendingLevelReminder) {
  keys::LastLevel.set(*g.store, 7);
  // The old reminder's id goes into the store, as an earlier win would have left it. The win needs
  // that id to withdraw the old reminder, and one pending entry with a new id shows that it did.
  const int old = notifier_->schedule(86400, "x", "Level 7 waiting for you!", {}, "bell");
  keys::NotifyLevelId.set(*g.store, old);
  winWithScore(7, 0);
  ASSERT_EQ(notifier_->pending.size(), 1u);
  const engine::Reminder& r = notifier_->pending[0];
  EXPECT_NE(r.id, old);
  EXPECT_EQ(keys::NotifyLevelId.get(*g.store), r.id);
  EXPECT_EQ(r.message, "Level 8 waiting for you!");
  EXPECT_EQ(r.title, g.rt.services().appInfo->productName());
  EXPECT_DOUBLE_EQ(r.delaySeconds, 86400.0);
  EXPECT_EQ(r.smallIconColor, (engine::Color{255, 255, 255, 255}));
  EXPECT_EQ(r.icon, "bell");
}

TEST_F(PlayWin, ReplayingAnOlderLevelSchedulesNoReminder) {
  // LastLevel is ahead at 9, so winning level 3 moves CurrentLevel to 4 but leaves the furthest
  // level alone. The reminder hangs on the latter, while the level-up event is sent all the same.
  keys::LastLevel.set(*g.store, 9);
  winWithScore(3, 120);
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 4);
  EXPECT_EQ(keys::LastLevel.get(*g.store), 9);
  EXPECT_TRUE(notifier_->pending.empty());
  EXPECT_EQ(levelUps(), std::vector<std::int64_t>{4});
}

TEST_F(PlayWin, KeepsAKnownLimitOfTheNextLevel) {
  // Level 8's file says 25. The stored 40 must win, so the file's limit is used only when the key
  // has no value yet.
  keys::TargetLevel(8).set(*g.store, 40);
  winWithScore(7, 0);
  EXPECT_EQ(keys::TargetLevel(8).get(*g.store), 40);
}

TEST_F(PlayWin, LastLevelSendsFinishAndLeavesTheJourneyAlone) {
  keys::LastLevel.set(*g.store, 30);
  keys::Gold.set(*g.store, 57);
  winWithScore(30, 300);
  // A score equal to a threshold reaches it, so 300 gives the top state 4. Level 31 still gets its
  // open state although it has no file, but no limit is stored for it and CurrentLevel does not
  // move there.
  EXPECT_EQ(keys::Level(30).get(*g.store), 4);
  EXPECT_EQ(keys::Level(31).get(*g.store), 1);
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 30);
  EXPECT_EQ(keys::LastLevel.get(*g.store), 30);
  EXPECT_FALSE(g.store->hasKey(keys::TargetLevel(31).name()));
  EXPECT_TRUE(notifier_->pending.empty());
  EXPECT_TRUE(levelUps().empty());
  ASSERT_EQ(engine_->events.size(), 1u);
  const auto& e = engine_->events[0];
  EXPECT_EQ(e.name, "finish_levels");
  ASSERT_EQ(e.params.size(), 2u);
  EXPECT_EQ(e.params[0].first, "Levels");
  EXPECT_EQ(std::get<std::int32_t>(e.params[0].second), 30);
  EXPECT_EQ(e.params[1].first, "Coins");
  EXPECT_EQ(std::get<std::int32_t>(e.params[1].second), 57);
}

TEST_F(PlayWin, SavesTheWinAndItsReminderInOneBatch) {
  auto watch = std::make_unique<testing_support::WatchedStore>();
  testing_support::WatchedStore& store = *watch;
  g.rt.setStore(std::move(watch));
  keys::LastLevel.set(store, 7);
  // A pending reminder is planted so that the win has to replace it, which brings the
  // notify_level_id write into the check.
  keys::NotifyLevelId.set(store, notifier_->schedule(86400, "x", "Level 7", {}, "bell"));
  keys::CurrentLevel.set(store, 7);
  g.load();
  g.play();
  // Clears what loading and launching wrote, leaving the win's own writes. The empty list outside
  // a batch is the strict part below. The superset match lets further keys join the batch without
  // breaking the test.
  store.writes.clear();
  store.batches = 0;
  g.gm().bricksNumber = 0;
  g.frames(1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Won);
  EXPECT_THAT(store.keys(/*inBatch=*/false), testing::IsEmpty());
  EXPECT_EQ(store.batches, 1);
  EXPECT_THAT(store.keys(/*inBatch=*/true),
              testing::IsSupersetOf(
                  {"7", "8", "TargetLevel8", "CurrentLevel", "LastLevel", "notify_level_id"}));
}

struct StarsCase {
  int stored; // the level's state before the win
  int score;  // thresholds 100 / 200 / 300
  int expected;
};

// PlayWin already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class PlayWinStars : public PlayWin, public testing::WithParamInterface<StarsCase> {};

TEST_P(PlayWinStars, KeepsTheBestResult) {
  keys::Level(7).set(*g.store, GetParam().stored);
  winWithScore(7, GetParam().score);
  EXPECT_EQ(keys::Level(7).get(*g.store), GetParam().expected);
}

// A win stores the larger of the old state and the new result. Over a stored 2, a score of 199
// gives 2 and 200 gives 3, while 100 is worth only 2 and leaves a stored 4 alone. With nothing won
// before, a score of 0 still gives 1.
INSTANTIATE_TEST_SUITE_P(PlayResults, PlayWinStars,
                         testing::Values(StarsCase{0, 0, 1}, StarsCase{1, 0, 1},
                                         StarsCase{1, 300, 4}, StarsCase{2, 199, 2},
                                         StarsCase{2, 200, 3}, StarsCase{4, 100, 4},
                                         StarsCase{3, 0, 3}));

TEST(PlayWinAtOnce, LevelWithoutCountableBricksIsWonRightAfterTheLaunch) {
  PlayGame g({{1, levelText(30, 0, 0, 0, {gridRow({20, 20})})}});
  g.load();
  g.untilStart();
  // Blocks are not counted, so the brick count is 0 from the start. The win is looked for only
  // while Playing, so the level waits in Start for the launch and is won on the frame after it.
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Start);
  g.launch();
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
  g.frames(1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Won);
  // All three thresholds are 0, so a score of 0 reaches each of them and the level gets the top
  // state.
  EXPECT_EQ(keys::Level(1).get(*g.store), 4);
  g.frames(1);
  EXPECT_TRUE(g.tagged("Brick").empty()); // blocks go too
  EXPECT_TRUE(g.tagged("Ball").empty());  // balls carry the win's clean-up
}

// ---- Losing by returns and the continue ---------------------------------------

TEST(PlayLose, ReturnsRunningOutLosesAndRemovesTheBalls) {
  PlayGame g;
  g.load();
  g.play();
  // Zero returns left is still a level in play. The loss comes only when the count drops below
  // zero, and the balls go a frame after the state changes.
  g.levels().LimitLevel = 0;
  g.frames(1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
  g.levels().LimitLevel = -1;
  g.frames(1);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Lose);
  g.frames(1);
  EXPECT_TRUE(g.tagged("Ball").empty());
}

TEST(PlayLose, WinAndLossInOneFrameResolveAsTheWin) {
  PlayGame g;
  g.load();
  g.play();
  // Both end conditions are met before the same frame. The win must be saved in full: a score of
  // 100 reaches one threshold, which gives state 2, and CurrentLevel moves on. The loss must not
  // overwrite the state afterwards.
  g.gm().Score = 100;
  g.gm().bricksNumber = 0;
  g.levels().LimitLevel = -1;
  g.frames(1);
  EXPECT_EQ(keys::Level(1).get(*g.store), 2);
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 2);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Won);
}

TEST(PlayLose, TimeCountsOnlyWhilePlaying) {
  PlayGame g;
  g.load();
  g.untilStart();
  g.run(1);
  EXPECT_EQ(g.gm().TimeGameplay, 0.0f);
  g.launch();
  g.run(1);
  g.gm().CurrentGameState = GameState::Pause;
  g.run(1);
  // Of the three seconds run, only the one after the launch counts, plus the launch's own frame.
  // The second before the launch and the second in Pause add nothing.
  EXPECT_NEAR(g.gm().TimeGameplay, 1.0f + play_test::kFrame, 0.02f);
}

TEST(PlayContinue, PutsOneNewBallOnThePaddleAndKeepsTheLevel) {
  PlayGame g({{1, levelWithBlock()}});
  g.load();
  g.play();
  g.gm().Score = 70;
  engine::GameObject* blue = g.brickOfKind(TypeBrick::blue);
  g.gm().becomeBrickToTrigger(true);
  engine::GameObject& old = g.ball();
  g.gm().CurrentGameState = GameState::Lose;
  g.gm().RestBallPaddle();
  // The old ball is only marked here and goes with the next frame. That is why the ball count and
  // g.ball() are checked after frames(1), when the new ball is the only one.
  EXPECT_TRUE(old.removalRequested());
  EXPECT_FALSE(sensor(blue));
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Again);
  g.frames(1);
  ASSERT_EQ(g.tagged("Ball").size(), 1u);
  EXPECT_EQ(g.ball().parent(), &g.paddle());
  EXPECT_EQ(g.gm().CountBalls, 1);
  EXPECT_EQ(g.gm().Score, 70);
  g.untilStart();
  g.launch();
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
}

TEST(PlayContinue, PendingFireEndStillFiresAtItsTime) {
  PlayGame g({{1, levelWithBlock()}});
  keys::Fireball.set(*g.store, 1);
  g.load();
  g.play();
  // Counted from the first launch: 5 s of play, about 2 s of grow-in, then 6.8 s makes roughly
  // 13.8 s, and 1.4 s more passes 15. The continue does not cancel the first timer, so it ends the
  // second fire mode early.
  g.run(5);
  g.gm().RestBallPaddle(); // ends fire mode at once
  g.untilStart();
  g.launch();
  g.gm().becomeBrickToTrigger(true); // fire mode again, as a pickup would
  engine::GameObject* blue = g.brickOfKind(TypeBrick::blue);
  g.run(6.8f); // still short of 15 s after the first launch
  EXPECT_TRUE(sensor(blue));
  g.run(1.4f);
  EXPECT_FALSE(sensor(blue));
}

} // namespace
