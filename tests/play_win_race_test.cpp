// A win and a loss close together in the real physics world: once the last
// countable brick is gone the level is won, recorded once, and nothing in
// that attempt (a ball returning or falling in the same frame or later, a
// continue) can lose it or record it again.
#include <gtest/gtest.h>

#include "levels/keys.h"
#include "play_game.h"
#include "services/ads_manager.h"

namespace {

using engine::GameObject;
using play_test::gridRow;
using play_test::levelText;
using play_test::PlayGame;

constexpr float kStep = engine::Runtime::kFixedStep;
constexpr float kBallRadius = 0.14f;
constexpr float kSpeed = 4.8f;
constexpr float kFloorFace = -4.9f + 0.6f / 2; // the floor sensor's upper face

// Level 1 with one blue brick in the top row, five returns, stars at 20.
class PlayWinRace : public testing::Test {
protected:
  PlayWinRace()
      : g({{1, levelText(5, 20, 20, 20, {gridRow({0, 0, 0, 0, 10})})},
           {2, play_test::quietLevel()}}) {
    sound = &g.countSounds();
    ads = &g.scriptAds();
    ads->rewardedAvailable = true;
    g.load();
    g.play();
    g.noDrops();
    brick = g.brickOfKind(TypeBrick::blue);
  }

  // A second ball in play, as an extra-ball drop makes one.
  GameObject& secondBall() {
    GameObject& copy = g.rt.spawn(g.ball(), {2, 0, 0}, 0);
    ++g.gm().CountBalls;
    const int layer = g.rt.physics().layer("Ball");
    g.rt.physics().setLayerCollision(layer, layer, false);
    g.frames(1); // its start-up
    return copy;
  }
  // A ball one step short of the brick's lower face, flying up at it.
  void aimAtTheBrick(GameObject& ball) {
    const float face = brick->position().y - brick->lossyScale().y / 2;
    g.fly(ball, {brick->position().x, face - kBallRadius - 0.05f}, {0, kSpeed});
  }
  void step() { g.rt.frame(kStep); }

  // Won and recorded once: level 1 with a star, level 2 open and next.
  void expectWonOnce() {
    EXPECT_EQ(g.gm().CurrentGameState, GameState::Won);
    EXPECT_TRUE(g.gm().levelWon());
    EXPECT_GE(keys::Level(1).get(*g.store), 2);
    EXPECT_EQ(keys::Level(2).get(*g.store), 1);
    EXPECT_EQ(keys::CurrentLevel.get(*g.store), 2);
    EXPECT_EQ(keys::LastLevel.get(*g.store), 2);
    EXPECT_FALSE(g.ui()._loseCanvas->activeSelf());
    EXPECT_EQ(sound->lose, 0);
  }

  PlayGame g;
  play_test::CountingSound* sound;
  engine::ScriptedAdNetwork* ads;
  GameObject* brick;
};

// The last brick breaks and the other ball takes the last return off the
// paddle in the same physics step: the win stands, the returns do not lose
// it, and no continue can replay the empty field into a second win.
TEST_F(PlayWinRace, LastReturnSpentAsTheLastBrickBreaksIsAWin) {
  GameObject& second = secondBall();
  g.levels().LimitLevel = 0;
  aimAtTheBrick(g.ball());
  const float paddleFace = g.paddle().position().y + 0.05f;
  g.fly(second, {g.paddle().position().x, paddleFace + kBallRadius + 0.05f}, {0, -kSpeed});
  step();
  ASSERT_EQ(g.gm().bricksNumber, 0);
  ASSERT_EQ(g.levels().LimitLevel, -1);
  expectWonOnce();

  g.run(3); // the win popup has long been up
  expectWonOnce();
  EXPECT_TRUE(g.ui()._winCanvas->activeSelf());

  // Even a reward waiting from a video starts the level over rather than
  // continuing a won one.
  AdsManager::Instance->Result = true;
  const engine::ObjRef attempt = g.gm().gameObject().handle();
  g.ui().AgainLevel();
  EXPECT_NE(g.gm().CurrentGameState, GameState::Again);
  g.frames(1);
  EXPECT_FALSE(attempt); // a new scene: no ball put back on the won field
  EXPECT_EQ(keys::CurrentLevel.get(*g.store), 2);
  EXPECT_EQ(keys::LastLevel.get(*g.store), 2);
}

// The only ball, a step above the floor, falls out in the frame in which
// the last brick goes: a win, not a loss.
TEST_F(PlayWinRace, LastBallFallingInTheWinningFrameIsAWin) {
  g.fly(g.ball(), {2, kFloorFace + kBallRadius + 0.05f}, {0, -kSpeed});
  g.hit(*brick); // broken by a contact just before this frame's physics
  step();
  expectWonOnce();
  g.run(2);
  expectWonOnce();
}

// A ball that outlives the win (its clean-up has not acted yet) reaching
// the floor loses nothing: no lose popup over a saved win, whose "again"
// would load the next level.
TEST_F(PlayWinRace, BallReachingTheFloorAfterTheWinLosesNothing) {
  aimAtTheBrick(g.ball());
  step();
  expectWonOnce();

  GameObject& straggler = g.rt.create("Straggler");
  straggler.setTag("Ball");
  straggler.setLayer(g.rt.physics().layer("Ball"));
  straggler.setPosition({2, kFloorFace + kBallRadius + 0.05f, 0});
  straggler.addBody(engine::BodyType::Dynamic).setGravityScale(0);
  straggler.addCollider(engine::Collider::circle(kBallRadius));
  straggler.body()->setVelocity({0, -kSpeed});
  const engine::ObjRef fell = straggler.handle();
  g.run(0.5f);
  ASSERT_FALSE(fell); // the floor took it
  expectWonOnce();
  g.run(2);
  expectWonOnce();
}

} // namespace
