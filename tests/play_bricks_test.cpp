// The brick hit table: what each kind scores and counts, how hard bricks
// step down, the one-break rule, the squash, and hits by a real ball.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "play/text_score_script.h"
#include "play_game.h"

namespace {

using play_test::CountingSound;
using play_test::gridRow;
using play_test::levelText;
using play_test::PlayGame;
using testing::ElementsAre;
using testing::IsEmpty;

// The texts of the score popups in flight.
std::vector<std::string> popups(PlayGame& g) {
  std::vector<std::string> out;
  for (TextScoreScript* t : g.rt.findAll<TextScoreScript>())
    out.push_back(t->gameObject().text()->text);
  std::sort(out.begin(), out.end());
  return out;
}

int explosions(PlayGame& g) {
  int n = 0;
  for (engine::GameObject* o : g.rt.findWithTag(""))
    if (o->name() == "Explosion") ++n;
  return n;
}

std::string spriteOf(PlayGame& g, engine::GameObject& brick) {
  return g.rt.spriteName(brick.sprite()->sprite);
}

// A level whose top row starts with `code` and holds a blue brick far right.
std::string levelStartingWith(int code) {
  return levelText(30, 100, 200, 300, {gridRow({code, 0, 0, 0, 0, 0, 0, 0, 0, 10})});
}

// The brick built from the first cell.
engine::GameObject& firstBrick(PlayGame& g) {
  engine::GameObject* first = nullptr;
  for (engine::GameObject* b : g.tagged("Brick"))
    if (!first || b->position().x < first->position().x) first = b;
  return *first;
}

struct ColouredCase {
  int code;
  TypeBrick kind;
  const char* sprite; // shown from start-up
};

class PlayColouredBrick : public testing::TestWithParam<ColouredCase> {};

TEST_P(PlayColouredBrick, BreaksAtOneHitForTwentyPoints) {
  PlayGame g({{1, levelStartingWith(GetParam().code)}});
  g.load();
  g.play();
  g.noDrops();
  engine::GameObject& brick = firstBrick(g);
  ASSERT_EQ(brick.get<Block_Script>()->CurrentType, GetParam().kind);
  EXPECT_EQ(spriteOf(g, brick), GetParam().sprite);

  g.hit(brick);
  EXPECT_EQ(g.gm().Score, 20);
  EXPECT_EQ(g.gm().bricksNumber, 1);
  EXPECT_TRUE(brick.removalRequested());
  EXPECT_TRUE(brick.get<Block_Script>()->IsExplosion);
  EXPECT_THAT(popups(g), ElementsAre("20"));
  g.frames(1);
  EXPECT_EQ(explosions(g), 1);
  g.run(1);
  EXPECT_EQ(explosions(g), 0); // the effect removes itself
}

INSTANTIATE_TEST_SUITE_P(
    PlayKinds, PlayColouredBrick,
    testing::Values(ColouredCase{10, TypeBrick::blue, "brick/blue"},
                    ColouredCase{11, TypeBrick::green, "brick/green"},
                    ColouredCase{12, TypeBrick::white, "brick/white"},
                    ColouredCase{13, TypeBrick::purple, "brick/purple"},
                    ColouredCase{14, TypeBrick::red, "brick/red"},
                    ColouredCase{15, TypeBrick::yellow, "brick/yellow"},
                    // A code without a kind keeps the template's kind and look.
                    ColouredCase{5, TypeBrick::empty, "brick/other"}));

TEST(PlayColouredBrickOther, WhatBronzeBecomesBreaksLikeAColouredOne) {
  PlayGame g({{1, levelStartingWith(10)}});
  g.load();
  g.play();
  g.noDrops();
  engine::GameObject& brick = firstBrick(g);
  brick.get<Block_Script>()->CurrentType = TypeBrick::other;
  g.hit(brick);
  EXPECT_EQ(g.gm().Score, 20);
  EXPECT_EQ(g.gm().bricksNumber, 1);
  EXPECT_TRUE(brick.removalRequested());
}

struct HardCase {
  int code;
  std::vector<std::string> spritesAfterHits; // until it turns into a colour
  std::vector<int> scoreAfterHits;
};

class PlayHardBrick : public testing::TestWithParam<HardCase> {};

TEST_P(PlayHardBrick, StepsDownAKindPerHitAndCountsOnlyWhenItBreaks) {
  const HardCase& c = GetParam();
  PlayGame g({{1, levelStartingWith(c.code)}});
  g.load();
  g.play();
  g.noDrops();
  engine::GameObject& brick = firstBrick(g);
  const std::vector<std::string> colours = {"brick/blue",   "brick/green", "brick/red",
                                            "brick/yellow", "brick/white", "brick/purple"};
  const std::size_t hits = c.scoreAfterHits.size();
  for (std::size_t i = 0; i < hits; ++i) {
    g.hit(brick);
    EXPECT_EQ(g.gm().Score, c.scoreAfterHits[i]) << "hit " << i + 1;
    if (i + 1 < hits) {
      EXPECT_EQ(g.gm().bricksNumber, 2) << "hit " << i + 1;
      EXPECT_FALSE(brick.removalRequested()) << "hit " << i + 1;
      if (i < c.spritesAfterHits.size())
        EXPECT_EQ(spriteOf(g, brick), c.spritesAfterHits[i]) << "hit " << i + 1;
      else
        EXPECT_THAT(colours, testing::Contains(spriteOf(g, brick))) << "hit " << i + 1;
    }
    g.run(0.5f); // let the squash end
  }
  EXPECT_EQ(g.gm().bricksNumber, 1);
  EXPECT_TRUE(g.tagged("Brick").size() == 1);
}

INSTANTIATE_TEST_SUITE_P(PlayKinds, PlayHardBrick,
                         // Each step down shows the hits taken: one crack, then two and a dent.
                         testing::Values(HardCase{23,
                                                  {"brick/silver_crack1", "brick/bronze_crack2"},
                                                  {100, 150, 180, 200}},
                                         HardCase{22, {"brick/bronze_crack1"}, {50, 80, 100}},
                                         HardCase{21, {}, {30, 50}}));

TEST(PlayBlock, NeverScoresCountsOrBreaksButAlwaysSounds) {
  PlayGame g({{1, levelStartingWith(20)}});
  CountingSound& sound = g.countSounds();
  g.load();
  g.play();
  g.noDrops();
  engine::GameObject& block = firstBrick(g);
  EXPECT_EQ(spriteOf(g, block), "brick/block");
  for (int i = 0; i < 5; ++i) g.hit(block);
  EXPECT_EQ(sound.brick, 5);
  EXPECT_EQ(g.gm().Score, 0);
  EXPECT_EQ(g.gm().bricksNumber, 1);
  EXPECT_FALSE(block.removalRequested());
  EXPECT_THAT(popups(g), IsEmpty());
}

TEST(PlayBrickTwice, BreakingBrickHitTwiceInOneFrameScoresOnce) {
  PlayGame g({{1, levelStartingWith(10)}});
  g.load();
  g.play();
  g.noDrops();
  engine::GameObject& brick = firstBrick(g);
  g.hit(brick);
  g.hit(brick); // a second ball, or a contact and an overlap
  EXPECT_EQ(g.gm().Score, 20);
  EXPECT_EQ(g.gm().bricksNumber, 1);
  EXPECT_THAT(popups(g), ElementsAre("20"));
  g.frames(1);
  EXPECT_EQ(explosions(g), 1);
}

TEST(PlayBrickTwice, HardBrickHitTwiceInOneFrameTakesTwoHits) {
  PlayGame g({{1, levelStartingWith(23)}});
  g.load();
  g.play();
  g.noDrops();
  engine::GameObject& brick = firstBrick(g);
  g.hit(brick);
  g.hit(brick);
  EXPECT_EQ(brick.get<Block_Script>()->CurrentType, TypeBrick::bronze);
  EXPECT_EQ(spriteOf(g, brick), "brick/bronze_crack2");
  EXPECT_EQ(g.gm().Score, 150);
}

TEST(PlayBrickSquash, SecondHitDuringTheSquashDoesNotRestartIt) {
  PlayGame g({{1, levelStartingWith(23)}});
  g.load();
  g.play();
  g.noDrops();
  engine::GameObject& brick = firstBrick(g);
  const engine::Vec3 size = brick.localScale();
  ASSERT_EQ(g.rt.tweens().runningOn(brick), 0);
  g.hit(brick);
  g.run(0.1f);
  EXPECT_LT(brick.localScale().x, size.x);
  g.hit(brick);
  EXPECT_EQ(g.rt.tweens().runningOn(brick), 1);
  EXPECT_EQ(brick.get<Block_Script>()->CurrentType, TypeBrick::bronze);
  g.run(0.35f); // 0.45 s after the first hit
  EXPECT_FLOAT_EQ(brick.localScale().x, size.x);
  EXPECT_FALSE(brick.get<Block_Script>()->_isAnimate);
}

// ---- Hits by a real ball -------------------------------------------------------

// A blue brick right above the paddle's starting place (columns 4 and 5
// meet at the middle; the paddle moves under column 5).
std::string levelAboveThePaddle() {
  return levelText(30, 100, 200, 300, {gridRow({0, 0, 0, 0, 0, 10, 0, 0, 0, 10})});
}

engine::GameObject& brickAbovePaddle(PlayGame& g) {
  engine::GameObject* best = nullptr;
  for (engine::GameObject* b : g.tagged("Brick"))
    if (!best || std::abs(b->position().x) < std::abs(best->position().x)) best = b;
  return *best;
}

TEST(PlayBallOnBricks, LaunchedBallBreaksTheBrickAboveAndComesBack) {
  PlayGame g({{1, levelAboveThePaddle()}});
  g.load();
  g.untilStart();
  engine::GameObject& brick = brickAbovePaddle(g);
  g.paddle().setPosition({brick.position().x, g.paddle().position().y, 0});
  g.launch();
  g.noDrops();
  engine::GameObject& ball = g.ball();
  g.gm().ball = nullptr; // no copy to drop as an extra ball
  for (int i = 0; i < 240 && g.gm().Score == 0; ++i) g.frames(1);
  EXPECT_EQ(g.gm().Score, 20);
  EXPECT_EQ(g.gm().bricksNumber, 1);
  g.frames(1);
  EXPECT_EQ(g.tagged("Brick").size(), 1u);
  EXPECT_LT(ball.body()->velocity().y, 0.0f); // bounced off it
}

TEST(PlayBallOnBricks, InFireModeTheBallFliesThroughAndStillScores) {
  PlayGame g({{1, levelAboveThePaddle()}});
  g.load();
  g.untilStart();
  engine::GameObject& brick = brickAbovePaddle(g);
  const float brickY = brick.position().y; // the brick is gone once hit
  g.paddle().setPosition({brick.position().x, g.paddle().position().y, 0});
  g.launch();
  g.noDrops();
  engine::GameObject& ball = g.ball();
  g.ballScript().SetFireBall(true);
  g.gm().becomeBrickToTrigger(true);
  g.gm().ball = nullptr; // no copy to drop as an extra ball
  for (int i = 0; i < 240 && g.gm().Score == 0; ++i) g.frames(1);
  EXPECT_EQ(g.gm().Score, 20);
  g.frames(1);
  EXPECT_GT(ball.body()->velocity().y, 0.0f); // on its way up still
  EXPECT_GT(ball.position().y, brickY - 0.3f);
}

} // namespace
