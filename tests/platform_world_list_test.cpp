// What the world shows each frame and the change signal behind the cached
// brick-field layer: settled sprites join the layer, and only what joins,
// leaves or changes there is repainted.
#include "platform/render/world_list.h"

#include <gtest/gtest.h>

namespace {

using platform::PixelRect;
using platform::WorldItem;
using platform::WorldList;

// A portrait scene of one background and three bricks in a row, which the tests change one thing
// at a time. The flags and rects from the last frame are kept, so a test can ask what had to be
// repainted.
class World : public testing::Test {
protected:
  World() {
    rt.screen() = box.screen();
    background = &rt.create("Background");
    background->addSprite(rt.sprite("background"), {}, -100, {6, 10});
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& b = rt.create("Brick");
      b.setPosition({-1.5f + 1.5f * static_cast<float>(i), 3});
      b.setLocalScale({0.5f, 0.25f, 1});
      b.addCollider(engine::Collider::box({1, 1}));
      b.addSprite(rt.sprite("brick/red"), {}, 0);
      bricks.push_back(&b);
    }
  }
  // One frame as the renderer sees it; the cached layer is repainted when asked.
  void frame() {
    // The order is fixed: the runtime steps, build() compares the scene with the layer, and the
    // results are copied. Only then does cacheRepainted() tell the list that the layer is up to
    // date. Without that call the same changes would stay pending.
    rt.frame(1 / 60.0f);
    list.build(rt, box);
    full = list.fullRepaint();
    dirty.assign(list.dirty().begin(), list.dirty().end());
    repainted = full || !dirty.empty();
    if (repainted) list.cacheRepainted();
  }
  void settle() {
    // A sprite has to stay still for a while before it joins the layer; four frames are enough for
    // that.
    for (int i = 0; i < 4; ++i) frame();
  }
  const WorldItem* itemOf(const engine::GameObject* o) const {
    // Gives null for an object that isn't drawn. Tests copy the values they need before the next
    // frame, as build() makes the list anew.
    for (const WorldItem* it : list.drawOrder())
      if (it->obj == o) return it;
    return nullptr;
  }
  static bool covers(const PixelRect& outer, const PixelRect& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
  }
  // Without gravity the ball climbs at a steady 3 units a second, so its place one step earlier
  // can be worked out exactly.
  engine::GameObject& ball(bool interpolate) {
    engine::GameObject& b = rt.create("Ball");
    b.setPosition({0, -2});
    auto& body = b.addBody(engine::BodyType::Dynamic);
    body.setGravityScale(0);
    body.setInterpolate(interpolate);
    body.setVelocity({0, 3});
    b.addCollider(engine::Collider::circle(0.1f));
    b.addSprite(rt.sprite("ball"), {}, 10, {0.2f, 0.2f});
    return b;
  }

  engine::Runtime rt;
  platform::Letterbox box{540, 960, 540, 960};
  WorldList list;
  engine::GameObject* background = nullptr;
  std::vector<engine::GameObject*> bricks;
  bool repainted = false, full = false;
  std::vector<PixelRect> dirty; // what the last frame repainted
};

TEST_F(World, AStillSceneSettlesIntoTheLayerAndThenRepaintsNothing) {
  frame();
  EXPECT_TRUE(full); // nothing cached yet
  settle();
  // The background and the three bricks.
  EXPECT_EQ(list.cachedCount(), 4u);
  // Equal signatures mean that the whole picture is unchanged, not just the layer.
  const auto signature = list.signature();
  frame();
  EXPECT_FALSE(repainted);
  EXPECT_EQ(list.signature(), signature);
}

TEST_F(World, ItemsDrawInOrderAndMapToPixels) {
  settle();
  ASSERT_EQ(list.drawOrder().size(), 4u);
  EXPECT_EQ(list.drawOrder()[0]->obj, background);
  const WorldItem* b = itemOf(bricks[1]);
  ASSERT_NE(b, nullptr);
  // 10 world units over 960 pixels: 96 per unit; the camera looks at 0,0.
  EXPECT_FLOAT_EQ(b->cx, 270);
  // World y grows upwards and pixel y downwards, so 3 units above the centre is 480 - 288 = 192.
  // The size follows from the local scale: 0.5 * 96 = 48 wide and 0.25 * 96 = 24 high.
  EXPECT_FLOAT_EQ(b->cy, 480 - 3 * 96);
  EXPECT_FLOAT_EQ(b->w, 48);
  EXPECT_FLOAT_EQ(b->h, 24);
}

TEST_F(World, ASpriteChangedInPlaceRepaintsOnlyItsOwnRect) {
  settle();
  const PixelRect before = itemOf(bricks[0])->bounds;
  // Neither position nor size changes, so the list has to notice the new sprite itself.
  bricks[0]->sprite()->sprite = rt.sprite("brick/silver"); // as a hard brick's hit does
  frame();
  ASSERT_TRUE(repainted);
  EXPECT_FALSE(full);
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_TRUE(covers(dirty[0], before));
  // The next brick is 144 pixels away and each is 48 wide, so a tight rect can't touch it.
  EXPECT_FALSE(dirty[0].overlaps(itemOf(bricks[1])->bounds));
  settle();
  EXPECT_EQ(list.cachedCount(), 4u);
}

TEST_F(World, ARemovedBrickRepaintsWhereItWas) {
  settle();
  // Saved first, because after the removal there is no item left to ask for its bounds.
  const PixelRect was = itemOf(bricks[2])->bounds;
  bricks[2]->destroy(); // gone from the picture at once, from the runtime at the frame's end
  frame();
  ASSERT_TRUE(repainted);
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_TRUE(covers(dirty[0], was));
  EXPECT_EQ(list.cachedCount(), 3u);
}

TEST_F(World, ASquashedBrickLeavesTheLayerUntilItRestsAgain) {
  settle();
  bricks[1]->setLocalScale({0.3f, 0.15f, 1});
  frame();
  // A brick that changes size leaves the layer at once, so that a running animation doesn't
  // repaint it each frame.
  EXPECT_EQ(list.cachedCount(), 3u);
  // Items outside the layer are drawn after it, so this brick now comes last although its sort
  // order hasn't changed.
  EXPECT_EQ(list.drawOrder().back()->obj, bricks[1]);
  bricks[1]->setLocalScale({0.5f, 0.25f, 1});
  frame();
  settle();
  EXPECT_EQ(list.cachedCount(), 4u);
}

TEST_F(World, AMovingBallIsDrawnEveryFrameOverTheLayer) {
  engine::GameObject& b = ball(false);
  settle();
  EXPECT_EQ(list.cachedCount(), 4u);
  EXPECT_EQ(list.drawOrder().back()->obj, &b);
  const auto signature = list.signature();
  // The two signals part here: the picture changes because the ball moved, while the cached layer
  // needs no work.
  frame();
  EXPECT_NE(list.signature(), signature);
  EXPECT_FALSE(repainted); // the layer under it stays as it is
}

TEST_F(World, AnInterpolatedBodyIsDrawnBetweenItsLastTwoSteps) {
  engine::GameObject& b = ball(true);
  settle();
  // 4.5 frames of 1/60 s past the last full step: blend 0.75 of the way.
  rt.frame(0.035f);
  list.build(rt, box);
  const float ppu = 96;
  const WorldItem* it = itemOf(&b);
  ASSERT_NE(it, nullptr);
  const float stepped = b.position().y;
  // At constant speed the previous step lies exactly 3 * kFixedStep lower.
  const float previous = stepped - 3 * engine::Runtime::kFixedStep;
  // Turns the drawn pixel back into world units, the reverse of 480 - y * 96.
  const float drawnY = (480 - it->cy) / ppu;
  // Strictly between the two steps: drawing at either end would mean that no blending took place.
  EXPECT_GT(drawnY, previous + 1e-4f);
  EXPECT_LT(drawnY, stepped - 1e-4f);
  EXPECT_NEAR(drawnY, previous + (stepped - previous) * rt.interpolationAlpha(), 1e-3);
}

TEST_F(World, AOneShotEffectPlaysItsFramesThenShowsNothing) {
  engine::GameObject& boom = rt.create("Explosion");
  boom.addSprite(rt.sprite("explosion"), {}, 20, {1, 1});
  const platform::ArtInfo art = platform::artInfo("explosion");
  // With a single frame the test couldn't tell playing from standing still.
  ASSERT_GT(art.frames, 1);
  frame();
  ASSERT_NE(itemOf(&boom), nullptr);
  EXPECT_EQ(itemOf(&boom)->frame, 0);
  int last = 0;
  // Stops as soon as the effect vanishes, with last holding the final frame seen. The limit of 60
  // keeps an effect that never ends from hanging the test.
  for (int i = 0; i < 60 && itemOf(&boom); ++i) {
    last = itemOf(&boom)->frame;
    frame();
  }
  EXPECT_EQ(last, art.frames - 1);
  EXPECT_EQ(itemOf(&boom), nullptr);
}

TEST_F(World, HiddenTemplatesAndOffScreenSpritesAreNotDrawn) {
  engine::GameObject& tmpl = rt.createTemplate("Pickup");
  tmpl.addSprite(rt.sprite("pickup/star"), {}, 5, {0.5f, 0.5f});
  engine::GameObject& far = rt.create("Far");
  // The view is 540 / 96, about 5.6 units wide, so x = 40 is far outside it.
  far.setPosition({40, 0});
  far.addSprite(rt.sprite("wall"), {}, 0, {1, 1});
  bricks[0]->setActive(false);
  settle();
  EXPECT_EQ(itemOf(&tmpl), nullptr);
  EXPECT_EQ(itemOf(&far), nullptr);
  EXPECT_EQ(itemOf(bricks[0]), nullptr);
  // The background and the two bricks still active.
  EXPECT_EQ(list.drawOrder().size(), 3u);
}

TEST_F(World, AMovingBackdropStaysInTheLayerAndRepaintsOnlyWhereItWasAndIs) {
  engine::GameObject& mote = rt.create("mote");
  mote.setPosition({0, -3});
  mote.addSprite(rt.sprite("mote/star"), {}, engine::kBackdropOrder - 10, {0.2f, 0.2f});
  settle();
  ASSERT_EQ(list.cachedCount(), 5u);
  const PixelRect was = itemOf(&mote)->bounds;
  // A step of 0.1 units is 9.6 pixels, half the mote's width. The old and new places overlap, and
  // one rect about 1.5 times the mote's area covers both; the bound of 4 leaves room for margins.
  mote.setPosition({0.1f, -3});
  frame();
  // Still under the bricks in the layer, which repaints a small rect only.
  EXPECT_EQ(list.cachedCount(), 5u);
  ASSERT_FALSE(full);
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_TRUE(covers(dirty[0], was));
  EXPECT_TRUE(covers(dirty[0], itemOf(&mote)->bounds));
  EXPECT_LT(dirty[0].area(), 4 * was.area());
}

TEST_F(World, AShakeMovesTheLayerWholeAndWhatIsOnItWithoutRepaintingOrMovingAnything) {
  const engine::GameObject& b = ball(false);
  settle();
  const std::size_t cached = list.cachedCount();
  const float bx = itemOf(bricks[0])->cx, ballX = itemOf(&b)->cx;
  const auto still = list.signature();
  rt.camera().shake = {0.05f, 0};
  frame();
  const float ppu = 960.0f / 10; // whole pixels: 4.8 rounds to 5
  EXPECT_EQ(list.shake(), (engine::Vec2{5, 0}));
  // The bricks stay in the layer as painted; the layer is drawn off instead.
  EXPECT_FALSE(repainted);
  EXPECT_EQ(list.cachedCount(), cached);
  EXPECT_TRUE(itemOf(bricks[0])->inLayer);
  EXPECT_FLOAT_EQ(itemOf(bricks[0])->cx, bx);
  // The ball, drawn over the layer, moves with it.
  EXPECT_FLOAT_EQ(itemOf(&b)->cx, ballX + 5);
  EXPECT_NE(list.signature(), still);
  EXPECT_FLOAT_EQ(bricks[0]->position().x, -1.5f);
  EXPECT_NEAR(0.05f * ppu, 5, 0.5f);
  rt.camera().shake = {};
  frame();
  EXPECT_EQ(list.shake(), (engine::Vec2{}));
  EXPECT_FALSE(repainted);
  EXPECT_FLOAT_EQ(itemOf(&b)->cx, ballX);
}

} // namespace
