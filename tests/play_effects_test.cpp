// What play looks like beyond its rules, through the real "Game" scene:
// shards of a breaking brick, the pool they come from, the shake and the
// paddle's flash, the backdrop of the level's theme and its drifting
// layer, and that none of it draws from the game's random numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "play/backdrop.h"
#include "play/effects.h"
#include "play_game.h"

namespace {

using play_test::gridRow;
using play_test::levelText;
using play_test::PlayGame;

// Two blue bricks at the top left, a blue one far right.
std::string blueLevel() {
  return levelText(30, 100, 200, 300, {gridRow({10, 10, 0, 0, 0, 0, 0, 0, 0, 10})});
}

app::GameSceneSettings reduced() {
  app::GameSceneSettings s;
  s.reduceMotion = true;
  return s;
}

// Instance is set by the scene, so this may be called only after load().
Effects& effects() { return *Effects::Instance.get(); }

// The pool's pieces that show now (alpha above zero), by sprite.
std::vector<const engine::GameObject*> shown(PlayGame& g, std::string_view sprite) {
  // Spent pieces stay in the pool with alpha 0 instead of being removed, so looking for objects
  // would count them too.
  std::vector<const engine::GameObject*> out;
  for (const engine::ObjRef& r : effects().pool)
    if (const engine::GameObject* o = r.get())
      if (o->sprite()->color.a > 0 && g.rt.spriteName(o->sprite()->sprite) == sprite)
        out.push_back(o);
  return out;
}

// The level must still hold a brick, because the result is dereferenced without a check.
engine::GameObject& leftBrick(PlayGame& g) {
  engine::GameObject* first = nullptr;
  for (engine::GameObject* b : g.tagged("Brick"))
    if (!first || b->position().x < first->position().x) first = b;
  return *first;
}

TEST(PlayEffects, ABreakingBrickThrowsShardsOfItsColourThatFallAndAreGone) {
  PlayGame g({{1, blueLevel()}});
  g.load();
  g.play();
  g.noDrops();
  engine::GameObject& brick = leftBrick(g);
  // Copied before the hit, since the brick itself is removed and its position could not be read
  // later.
  const engine::Vec3 at = brick.position();
  g.hit(brick);
  g.frames(1);
  const auto shards = shown(g, "fx/shard");
  ASSERT_GE(shards.size(), 8u);
  for (const engine::GameObject* s : shards) {
    const engine::Color c = s->sprite()->color;
    EXPECT_TRUE(c.b > c.r + 100 && c.b > c.g) << "not the blue brick's colour";
  }
  EXPECT_EQ(shown(g, "fx/flash").size(), 1u);
  g.run(0.4f);
  float lowest = at.y;
  for (const engine::GameObject* s : shown(g, "fx/shard"))
    lowest = std::min(lowest, s->position().y);
  EXPECT_LT(lowest, at.y - 0.3f) << "the shards do not fall";
  g.run(0.6f);
  EXPECT_TRUE(shown(g, "fx/shard").empty());
  EXPECT_TRUE(shown(g, "fx/flash").empty());
  // The ball is in flight here and keeps leaving a trail, so live() does not reach 0. It must
  // equal the trail pieces, which shows that nothing of the burst is left.
  EXPECT_EQ(effects().live(), shown(g, "fx/trail").size()); // the flying ball's trail alone
}

TEST(PlayEffects, ThePoolIsMadeWithTheSceneAndNeverGrows) {
  PlayGame g({{1, blueLevel()}});
  g.load();
  g.untilStart();
  const std::size_t objects = g.rt.objectCount();
  // A hundred bursts without a frame between them ask for more pieces than the pool holds. live()
  // therefore stops at kPoolSize, and the object count taken before must not change.
  for (int i = 0; i < 100; ++i) effects().BrickBroken({0, 2, 0}, {0.5f, 0.25f}, {});
  EXPECT_EQ(effects().live(), Effects::kPoolSize); // the oldest pieces were reused
  g.frames(2);
  EXPECT_EQ(g.rt.objectCount(), objects);
  g.run(1.5f);
  EXPECT_EQ(effects().live(), 0u);
  EXPECT_TRUE(g.rt.resting()) << "nothing moves once the pieces are gone";
}

TEST(PlayEffects, EffectsDrawNothingFromTheGamesRandomNumbers) {
  PlayGame g({{1, blueLevel()}});
  g.load();
  g.untilStart();
  // This is a copy, so drawing from it leaves the game's generator alone. If any effect had drawn
  // even once, the game's next number would no longer match the copy's first.
  const engine::Random before = g.rt.random();
  Effects& fx = effects();
  for (int i = 0; i < 20; ++i) {
    fx.BrickBroken({0, 2, 0}, {0.5f, 0.25f}, {});
    fx.BrickDented({0, 2, 0}, {0.5f, 0.25f}, {});
    fx.Ember({0, 0, 0});
    fx.TrailPoint({0, 0, 0}, 0.3f);
    fx.FireHit();
    // Calling update by hand ages the pieces without running a game frame, in which other scripts
    // might draw numbers of their own.
    fx.update(play_test::kFrame);
  }
  engine::Random expected = before;
  EXPECT_EQ(g.rt.random().next(), expected.next());
}

TEST(PlayEffects, AFireHitShakesThePictureBrieflyAndTheCameraStaysPut) {
  PlayGame g({{1, blueLevel()}});
  g.load();
  g.untilStart();
  const engine::Vec3 camera = g.rt.camera().position;
  effects().FireHit();
  g.frames(2);
  const engine::Vec2 shake = g.rt.camera().shake;
  // The squares are summed because the shake may point either way on either axis. It is kept apart
  // from the camera's position, which must not move.
  EXPECT_GT(shake.x * shake.x + shake.y * shake.y, 0.0f);
  EXPECT_EQ(g.rt.camera().position, camera); // touches map as before
  g.run(0.5f);
  EXPECT_EQ(g.rt.camera().shake, engine::Vec2{});
}

TEST(PlayEffects, ReduceMotionShakesNothing) {
  PlayGame g({{1, blueLevel()}}, 1, reduced());
  g.load();
  g.play();
  g.noDrops();
  effects().FireHit();
  g.hit(leftBrick(g));
  // Each of ten frames is checked, since a running shake could happen to be zero on a single one.
  for (int i = 0; i < 10; ++i) {
    g.frames(1);
    EXPECT_EQ(g.rt.camera().shake, engine::Vec2{});
  }
  EXPECT_FALSE(shown(g, "fx/shard").empty()) << "the shards still show what broke";
}

TEST(PlayEffects, ACaughtPickupFlashesThePaddle) {
  PlayGame g({{1, blueLevel()}});
  g.load();
  g.play();
  // Held by reference, so the later checks read the current alpha and not the one from before the
  // catch.
  const engine::SpriteRenderer& flash = *effects().paddleFlash.get()->sprite();
  EXPECT_EQ(flash.color.a, 0);
  // The star is spawned on the paddle and handed over directly, so the test does not depend on its
  // fall or on a contact.
  engine::GameObject& star = g.rt.spawn(*g.gm().BStar, g.paddle().position());
  g.gm().PaddleCollider(star);
  g.frames(1);
  EXPECT_GT(flash.color.a, 0);
  g.run(0.5f);
  EXPECT_EQ(flash.color.a, 0);
}

TEST(PlayPickups, EveryPickupLooksAtLeastOneAndAHalfBricksHigh) {
  PlayGame g({{1, blueLevel()}});
  g.load();
  g.untilStart();
  const float brickHeight = leftBrick(g).lossyScale().y;
  for (const engine::ObjRef& t :
       {g.gm().BStar, g.gm().BSuperStar, g.gm().BFireball, g.gm().BScale, g.gm().BLive}) {
    engine::GameObject& pickup = g.rt.spawn(*t, {0, 0, 0});
    const engine::GameObject& look = *pickup.children().front();
    const engine::Vec2 size = look.sprite()->size;
    // The smaller side is measured, so a wide but flat picture does not pass. The bound used is
    // 1.6 brick heights, a little stricter than the test's name.
    EXPECT_GE(std::min(size.x * look.lossyScale().x, size.y * look.lossyScale().y),
              1.6f * brickHeight)
        << pickup.tag();
  }
}

// ---- The backdrop ---------------------------------------------------------------

std::vector<engine::Vec3> motePlaces(PlayGame& g) {
  std::vector<engine::Vec3> out;
  for (Backdrop* b : g.rt.findAll<Backdrop>())
    for (const engine::ObjRef& m : b->motes)
      if (const engine::GameObject* o = m.get(); o && o->sprite()->color.a > 0)
        out.push_back(o->position());
  return out;
}

TEST(PlayBackdrop, TheLevelShowsItsThemesBackground) {
  // Each level gets a game of its own, with a file for that level only, so no background carries
  // over from the previous pass.
  for (const auto& [level, background] :
       {std::pair{1, "background/night"}, {21, "background/sea"}, {45, "background/sunset"}}) {
    PlayGame g({{level, blueLevel()}}, level);
    g.load();
    g.frames(1);
    const engine::GameObject* bg = g.rt.find("Background");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(g.rt.spriteName(bg->sprite()->sprite), background) << "level " << level;
  }
}

TEST(PlayBackdrop, TheLayerDriftsInStepsAndTheGameStillRestsBetweenThem) {
  PlayGame g({{1, blueLevel()}});
  g.load();
  g.untilStart();
  g.run(1.0f);
  const auto before = motePlaces(g);
  ASSERT_FALSE(before.empty());
  // The motes move in timed steps, so the game can rest between two of them. dueIn() must not
  // exceed one step, with a tiny allowance for rounding, or the next move would come late.
  EXPECT_TRUE(g.rt.resting());
  EXPECT_LE(g.rt.dueIn(), Backdrop::kStepSeconds + 1e-6);
  g.run(0.5f);
  EXPECT_NE(motePlaces(g), before);
}

TEST(PlayBackdrop, ReduceMotionShowsNoDriftingLayer) {
  PlayGame g({{1, blueLevel()}}, 1, reduced());
  g.load();
  g.untilStart();
  g.run(1.0f);
  EXPECT_TRUE(motePlaces(g).empty());
  // Hiding the motes is not enough: with no layer to move, nothing may wake the game at the step's
  // pace either.
  EXPECT_GT(g.rt.dueIn(), Backdrop::kStepSeconds);
}

TEST(PlayBackdrop, StandsStillWhileTheLevelIsPaused) {
  PlayGame g({{1, blueLevel()}});
  g.load();
  g.play();
  ASSERT_TRUE(g.press("PauseButton"));
  g.run(0.5f);
  // The positions are taken half a second into the pause and compared exactly a second later, a
  // span in which a running layer would have moved.
  const auto held = motePlaces(g);
  g.run(1.0f);
  EXPECT_EQ(motePlaces(g), held);
}

} // namespace
