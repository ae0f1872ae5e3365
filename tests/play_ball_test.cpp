// The ball's motion rules in the real physics world: constant speed, the
// anti-horizontal tilt, steering and speed-up off the paddle, the escape
// from block traps, the pause hold, and the flame.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "engine/number_text.h"
#include "play_game.h"

namespace {

using engine::Vec2;
using play_test::gridRow;
using play_test::levelText;
using play_test::PlayGame;

constexpr float kStep = engine::Runtime::kFixedStep;

std::string shortest(float v) {
  char buf[32];
  const auto end = engine::writeShortest(buf, buf + sizeof buf, v).ptr; // as the log writes floats
  return std::string(buf, end);
}

// A ball in flight in the empty middle of the field.
class PlayBall : public testing::Test {
protected:
  PlayBall() : g({{1, levelText(30, 100, 200, 300, {gridRow({20, 0, 0, 0, 0, 0, 0, 0, 0, 10})})}}) {
    g.load();
    g.play();
    g.noDrops();
  }
  BallScript& ball() { return g.ballScript(); }
  engine::RigidBody& body() { return *g.ball().body(); }
  // Exactly one physics step.
  void step() { g.rt.frame(kStep); }

  PlayGame g;
};

TEST_F(PlayBall, HoldsItsSpeedWhateverTheDirection) {
  g.fly(g.ball(), {0, -1}, {1.5f, 2.0f});
  step();
  step();
  EXPECT_NEAR(body().velocity().length(), ball()._speedY, 1e-4f);
  const Vec2 v = body().velocity().normalized();
  EXPECT_NEAR(v.x, 0.6f, 1e-4f);
  EXPECT_NEAR(v.y, 0.8f, 1e-4f);
}

TEST_F(PlayBall, StandingStillInPlayLeavesStraightUp) {
  g.fly(g.ball(), {0, -1}, {0, 0});
  step();
  const Vec2 v = body().velocity();
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_GE(v.y, 0.9f);
  EXPECT_LE(v.y, ball()._speedY);
}

TEST_F(PlayBall, FirstStepInPlayDetachesABallStillOnThePaddle) {
  g.gm().RestBallPaddle();
  g.untilStart();
  engine::GameObject& riding = g.ball();
  ASSERT_EQ(riding.parent(), &g.paddle());
  g.gm().CurrentGameState = GameState::Playing; // without the launch
  step();
  EXPECT_EQ(riding.parent(), nullptr);
}

struct FlatCase {
  Vec2 velocity; // of length 1, the ball's speed here
  bool corrected;
  bool up; // where a corrected ball goes
};

class PlayBallFlat : public PlayBall, public testing::WithParamInterface<FlatCase> {};

TEST_P(PlayBallFlat, NearHorizontalPathsAreTilted) {
  const FlatCase& c = GetParam();
  ball()._speedY = 1.0f;
  g.fly(g.ball(), {0, -1}, c.velocity);
  step();
  const Vec2 v = body().velocity();
  EXPECT_NEAR(v.x, c.velocity.x, 1e-5f);
  if (!c.corrected) {
    EXPECT_NEAR(v.y, c.velocity.y, 1e-5f);
    return;
  }
  EXPECT_GE(std::fabs(v.y), 0.9f);
  EXPECT_LE(std::fabs(v.y), 1.0f);
  EXPECT_EQ(v.y > 0, c.up);
}

INSTANTIATE_TEST_SUITE_P(
    PlayVelocities, PlayBallFlat,
    testing::Values(FlatCase{{0.6f, 0.8f}, true, true}, FlatCase{{0.6f, -0.8f}, true, false},
                    FlatCase{{-0.6f, 0.8f}, true, true}, FlatCase{{0.58643f, 0.81f}, false, false},
                    FlatCase{{-0.58643f, -0.81f}, false, false}, FlatCase{{1.0f, 0.0f}, true, true},
                    FlatCase{{-1.0f, 0.0f}, true, true},
                    FlatCase{{0.9539392f, -0.3f}, true, false}));

// ---- Off the paddle ------------------------------------------------------------

struct ReturnCase {
  float speed, maxSpeed, speedAfter;
  float offset;     // where the ball meets the paddle, from its centre
  float slopeAfter; // vx / vy leaving the paddle
};

class PlayBallReturn : public PlayBall, public testing::WithParamInterface<ReturnCase> {};

TEST_P(PlayBallReturn, SteersBySpotAndSpeedsUpToTheMaximum) {
  const ReturnCase& c = GetParam();
  ball()._speedY = c.speed;
  ball()._maxSpeedY = c.maxSpeed;
  ball().countHitBlock = 2;
  const int returns = g.levels().LimitLevel;
  const engine::Vec3 p = g.paddle().position();
  g.fly(g.ball(), {p.x + c.offset, p.y + 0.6f}, {0, -c.speed});
  for (int i = 0; i < 60 && g.levels().LimitLevel == returns; ++i) step();
  ASSERT_EQ(g.levels().LimitLevel, returns - 1);
  EXPECT_FLOAT_EQ(ball()._speedY, c.speedAfter);
  EXPECT_EQ(ball().countHitBlock, 0);
  // Off along the line from the paddle's centre through the ball, at the
  // speed the ball came with.
  const Vec2 v = body().velocity();
  const Vec2 away = (g.ball().position() - g.paddle().position()).xy().normalized();
  EXPECT_NEAR(v.x, away.x * c.speed, 1e-4f);
  EXPECT_NEAR(v.y, away.y * c.speed, 1e-4f);
  EXPECT_GT(v.y, 0.0f);
  EXPECT_NEAR(v.x / v.y, c.slopeAfter, 0.5f);
}

// At the contact the ball's centre is about 0.05 + 0.14 above the paddle's.
INSTANTIATE_TEST_SUITE_P(PlayReturns, PlayBallReturn,
                         testing::Values(ReturnCase{4.8f, 5.5f, 4.9f, 0.0f, 0.0f},
                                         ReturnCase{5.45f, 5.5f, 5.55f, 0.5f, 0.5f / 0.19f},
                                         ReturnCase{5.55f, 5.5f, 5.55f, -0.5f, -0.5f / 0.19f},
                                         ReturnCase{5.5f, 5.5f, 5.5f, 0.3f, 0.3f / 0.19f}));

// ---- Block traps -----------------------------------------------------------------

struct TrapCase {
  std::string contacts; // B: a block, P: the paddle
  bool fireMode;
  bool restarts;
};

class PlayBallTrap : public PlayBall, public testing::WithParamInterface<TrapCase> {};

TEST_P(PlayBallTrap, ThreeBlocksWithoutAReturnOpenTheLastOne) {
  const TrapCase& c = GetParam();
  if (c.fireMode) {
    ball().SetFireBall(true);
    g.gm().becomeBrickToTrigger(true);
  }
  engine::GameObject& block = *g.brickOfKind(TypeBrick::block);
  ASSERT_FALSE(block.box()->isSensor()); // blocks stay solid in fire mode
  g.fly(g.ball(), {0, -1}, {-3, -3});
  for (char k : c.contacts) ball().onContactBegin(k == 'B' ? block : g.paddle());
  g.log.clear();
  step();
  const Vec2 v = body().velocity();
  if (!c.restarts) {
    EXPECT_FALSE(block.box()->isSensor());
    for (const std::string& line : g.log) EXPECT_EQ(line.find("Ball is Random"), std::string::npos);
    return;
  }
  // Up and to the right, the counter from 0 again.
  EXPECT_GE(v.x, 0.2f);
  EXPECT_LE(v.x, ball()._speedY);
  EXPECT_GT(v.y, 0.0f);
  EXPECT_EQ(ball().countHitBlock, 0);
  EXPECT_TRUE(g.logged("Ball is Random Velocity  block is:3"));
  EXPECT_TRUE(block.box()->isSensor());
  g.run(0.3f);
  EXPECT_TRUE(block.box()->isSensor());
  g.run(0.15f);
  EXPECT_FALSE(block.box()->isSensor());
}

INSTANTIATE_TEST_SUITE_P(PlayContacts, PlayBallTrap,
                         testing::Values(TrapCase{"BBB", false, true}, TrapCase{"BBB", true, true},
                                         TrapCase{"BB", false, false},
                                         TrapCase{"BBPB", false, false},
                                         TrapCase{"BPBB", false, false}));

// ---- Pause -------------------------------------------------------------------------

TEST_F(PlayBall, AnOpenedBlockStaysOpenThroughAPause) {
  engine::GameObject& block = *g.brickOfKind(TypeBrick::block);
  g.fly(g.ball(), {0, -1}, {-3, -3});
  for (int i = 0; i < 3; ++i) ball().onContactBegin(block);
  step();
  ASSERT_TRUE(block.box()->isSensor());
  g.gm().CurrentGameState = GameState::Pause;
  g.run(1);
  EXPECT_TRUE(block.box()->isSensor());
  g.gm().CurrentGameState = GameState::Playing;
  g.run(0.3f);
  EXPECT_TRUE(block.box()->isSensor());
  g.run(0.15f);
  EXPECT_FALSE(block.box()->isSensor());
}

TEST_F(PlayBall, PauseHoldsTheBallAndResumesAlongTheSamePath) {
  g.fly(g.ball(), {0, -1}, {3, 4});
  g.run(0.2f);
  const Vec2 before = body().velocity();
  g.gm().CurrentGameState = GameState::Pause;
  step();
  const engine::Vec3 held = ball().velocityTemp;
  const engine::Vec3 paused = g.ball().position();
  ASSERT_NE(held, engine::Vec3{});
  g.run(1.0f);
  EXPECT_NEAR(g.ball().position().x, paused.x, 1e-5f);
  EXPECT_NEAR(g.ball().position().y, paused.y, 1e-5f);
  EXPECT_FALSE(body().interpolate());
  // Once, when the hold began: not once per step.
  EXPECT_EQ(g.loggedCount("Ball held at " + shortest(held.x) + ", " + shortest(held.y)), 1)
      << (g.log.empty() ? std::string("(no log)") : g.log.back());
  EXPECT_NEAR(paused.x, held.x, 1e-5f); // the paused step itself did not move it
  EXPECT_NEAR(paused.y, held.y, 1e-5f);

  g.gm().CurrentGameState = GameState::Playing;
  step();
  step();
  EXPECT_EQ(ball().velocityTemp, engine::Vec3{});
  EXPECT_TRUE(body().interpolate());
  const Vec2 after = body().velocity();
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.y, before.y, 1e-4f);
  // On from the held point: the two steps since the resume.
  EXPECT_NEAR(g.ball().position().x, held.x + before.x * 2 * kStep, 1e-4f);
  EXPECT_NEAR(g.ball().position().y, held.y + before.y * 2 * kStep, 1e-4f);
}

// A pause is a freeze: a ball held a step short of a brick or of the
// paddle touches neither until the level resumes.
class PlayPause : public testing::Test {
protected:
  PlayPause() : g({{1, levelText(30, 100, 200, 300, {gridRow({0, 0, 0, 0, 0, 0, 0, 0, 0, 10})})}}) {
    sound = &g.countSounds();
    g.load();
    g.play();
    g.noDrops();
    g.run(0.5f);
  }
  // The ball one step (at its speed) short of a face, flying at it.
  void aimAt(float x, float face, float dir) {
    const float speed = g.ballScript()._speedY;
    g.fly(g.ball(), {x, face - dir * (kBallRadius + 0.5f * speed * kStep)}, {0, dir * speed});
  }
  void pauseFor(float seconds) {
    g.gm().CurrentGameState = GameState::Pause;
    g.run(seconds);
  }
  void resume() { g.gm().CurrentGameState = GameState::Playing; }
  void step() { g.rt.frame(kStep); }

  static constexpr float kBallRadius = 0.14f;
  PlayGame g;
  play_test::CountingSound* sound;
};

TEST_F(PlayPause, ABallHeldAStepShortOfABrickBreaksItOnlyAfterTheResume) {
  engine::GameObject* brick = g.brickOfKind(TypeBrick::blue);
  aimAt(brick->position().x, brick->position().y - brick->lossyScale().y / 2, 1);
  pauseFor(1);
  EXPECT_FALSE(brick->removalRequested());
  EXPECT_EQ(g.gm().bricksNumber, 1);
  EXPECT_EQ(g.gm().Score, 0);
  EXPECT_EQ(sound->brick, 0);
  resume();
  step();
  step();
  EXPECT_EQ(g.gm().bricksNumber, 0);
  EXPECT_EQ(sound->brick, 1);
}

TEST_F(PlayPause, ABallHeldAStepAboveThePaddleSpendsAReturnOnlyAfterTheResume) {
  const int returns = g.levels().LimitLevel;
  aimAt(g.paddle().position().x, g.paddle().position().y + 0.05f, -1);
  pauseFor(1);
  EXPECT_EQ(g.levels().LimitLevel, returns);
  EXPECT_EQ(sound->paddle, 0);
  EXPECT_EQ(g.ball().body()->velocity(), (Vec2{0, 0})); // standing, not pushed back
  resume();
  step();
  EXPECT_EQ(g.levels().LimitLevel, returns - 1);
  EXPECT_EQ(sound->paddle, 1);
  EXPECT_GT(g.ball().body()->velocity().y, 0.0f);
}

// The timed effects a pickup starts run out in play, not while paused.
struct EffectCase {
  const char* name;
  engine::ObjRef GameManager::*pickup; // its template
  float seconds;
  bool (*on)(PlayGame&);
  friend void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }
};

class PlayPauseEffects : public testing::TestWithParam<EffectCase> {};

TEST_P(PlayPauseEffects, LastTheirFullTimeOfPlay) {
  const EffectCase& c = GetParam();
  PlayGame g;
  g.load();
  g.play();
  // Caught far from where the real paddle would catch it again.
  g.gm().PaddleCollider(g.rt.spawn(*(g.gm().*c.pickup), {0, 2, 0}, 0));
  ASSERT_TRUE(c.on(g));
  g.run(c.seconds / 2);
  g.gm().CurrentGameState = GameState::Pause;
  g.run(c.seconds * 2);
  EXPECT_TRUE(c.on(g)) << "ran out while paused";
  g.gm().CurrentGameState = GameState::Playing;
  g.run(c.seconds / 2 - 0.1f);
  EXPECT_TRUE(c.on(g));
  g.run(0.2f);
  EXPECT_FALSE(c.on(g));
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, PlayPauseEffects,
    testing::Values(EffectCase{"FireMode", &GameManager::BFireball, 10,
                               [](PlayGame& g) { return g.ballScript().isFireBall; }},
                    EffectCase{"LargePaddle", &GameManager::BScale, 35,
                               [](PlayGame& g) { return g.gm().paddleIsLarge; }}),
    [](const testing::TestParamInfo<EffectCase>& i) { return std::string(i.param.name); });

// ---- Fire mode's flame -------------------------------------------------------------

TEST_F(PlayBall, FireModeShowsTheFlameAndLogsItsFormerState) {
  engine::GameObject& flame = *ball().fireBall;
  ASSERT_EQ(flame.parent(), &g.ball());
  g.log.clear();
  ball().SetFireBall(true);
  EXPECT_TRUE(flame.activeSelf());
  EXPECT_TRUE(ball().isFireBall);
  ball().SetFireBall(false);
  EXPECT_FALSE(flame.activeSelf());
  EXPECT_EQ(g.log, (std::vector<std::string>{"False", "Fireball", "True", "Fireball"}));
}

TEST_F(PlayBall, FlameKeepsPointingTheSameWay) {
  engine::GameObject& flame = *ball().fireBall;
  ball().SetFireBall(true);
  g.ball().setRotation(40);
  g.frames(1);
  EXPECT_FLOAT_EQ(flame.rotation(), 0.0f);
}

TEST_F(PlayBall, StopAndSensorSwitch) {
  g.fly(g.ball(), {0, -1}, {3, 4});
  ball().StopBall();
  EXPECT_EQ(body().velocity(), (Vec2{0, 0}));
  ball().TriggerForSec(true);
  EXPECT_TRUE(g.ball().circle()->isSensor());
  ball().TriggerForSec(false);
  EXPECT_FALSE(g.ball().circle()->isSensor());
}

// A tap while the ball is still growing in cannot launch it: the ball's
// picture swells and settles back instead, its body untouched.
TEST(PlayBallGrowing, ATapMakesItPulseWithoutLaunchingIt) {
  PlayGame g;
  g.load();
  g.run(0.8f); // growing
  ASSERT_EQ(g.gm().CurrentGameState, GameState::PreStart);
  engine::GameObject& ball = g.ball();
  const Vec2 rest = ball.sprite()->size;
  const float radius = ball.circle()->radius();
  g.touchDown(0);
  g.frames(1);
  g.touchUp(0);
  g.frames(1);
  g.run(0.12f);
  EXPECT_GT(ball.sprite()->size.x, rest.x * 1.2f);
  EXPECT_FLOAT_EQ(ball.circle()->radius(), radius);
  g.run(0.3f);
  EXPECT_EQ(ball.sprite()->size, rest);
  EXPECT_NE(g.gm().CurrentGameState, GameState::Playing);
  g.untilStart(); // grown, it waits for the launch as ever
  EXPECT_EQ(ball.sprite()->size, rest);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Start);
}

} // namespace
