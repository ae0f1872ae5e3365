/*
 * Builds a playing field in code and keeps it moving without input. The camera is set up first,
 * because the width it shows sizes the walls and the bricks. The paddle is made before the balls,
 * so that each new ball can be added to the list it follows. From then on fixed updates correct
 * the balls' speed, contacts wear the bricks down and frame updates move the paddle. Broken bricks
 * are not replaced, so the field thins out as it runs.
 */
#include "demo_level.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/widgets.h"

namespace bench {
namespace {

// A brick that takes a few hits: hard kinds step down a look each hit.
class DemoBrick final : public engine::BehaviourOf<DemoBrick> {
public:
  int hits = 1;
  // Indexed by the hits left minus one: next[0] is the look with one hit to go. An empty entry
  // keeps the current sprite.
  engine::SpriteId next[3]{};
  void onContactBegin(engine::GameObject& other) override {
    if (other.tag() != "Ball") return;
    // The count drops before the look is chosen. A gold brick starts at 3: the first hit leaves 2
    // and shows next[1], silver; the second leaves 1 and shows next[0], bronze; the third destroys
    // it.
    if (--hits <= 0) {
      gameObject().destroy();
      return;
    }
    // The bound is tested before the array is read, since an unbreakable brick's count is far
    // beyond its three entries.
    if (hits <= 3 && next[hits - 1]) gameObject().sprite()->sprite = next[hits - 1];
  }
};

// Keeps a ball at one speed and away from flat paths.
class DemoBall final : public engine::BehaviourOf<DemoBall> {
public:
  float speed = 6;
  void fixedUpdate(float) override {
    engine::RigidBody* b = gameObject().body();
    engine::Vec2 v = b->velocity();
    // A flat path would bounce between the side walls without end. A velocity of (6, 0) becomes
    // (6, 1.5) and is then scaled back to speed 6, about (5.82, 1.46). Zero counts as upward.
    if (std::fabs(v.y) < 1.5f) v.y = v.y < 0 ? -1.5f : 1.5f;
    b->setVelocity(v.normalized() * speed);
  }
};

// Slides under the lowest ball.
class DemoPaddle final : public engine::BehaviourOf<DemoPaddle> {
public:
  std::vector<engine::ObjRef> balls;
  void update(float dt) override {
    // With no ball left, x stays the paddle's own position and it stands still.
    float lowest = 1e9f, x = gameObject().position().x;
    for (const engine::ObjRef& b : balls)
      if (b && b->position().y < lowest) {
        lowest = b->position().y;
        x = b->position().x;
      }
    engine::Vec3 p = gameObject().position();
    // Moves at most 8 units a second, about 0.13 in a frame of 1/60 s, so the paddle glides to the
    // ball and does not jump.
    p.x += std::clamp(x - p.x, -8 * dt, 8 * dt);
    p.x = std::clamp(p.x, -2.1f, 2.1f);
    gameObject().setPosition(p);
  }
};

// The side walls and floor are one unit thick and centred half a unit outside the area, so their
// inner faces lie exactly on its edges. The top wall sits lower: with h = 10 it spans y 3.8 to
// 4.1. The floor is solid, so balls bounce off it and are not lost.
void walls(engine::Runtime& rt, float w, float h) {
  const engine::SpriteId wall = rt.sprite("wall");
  struct Side {
    engine::Vec3 at;
    engine::Vec2 size;
  };
  const Side sides[] = {{{-w / 2 - 0.5f, 0}, {1, h + 2}},
                        {{w / 2 + 0.5f, 0}, {1, h + 2}},
                        {{0, h / 2 - 1.05f}, {w + 2, 0.3f}},
                        {{0, -h / 2 - 0.5f}, {w + 2, 1}}};
  for (const Side& s : sides) {
    engine::GameObject& o = rt.create("Wall");
    o.setPosition(s.at);
    o.addCollider(engine::Collider::box(s.size));
    o.addSprite(wall, {}, -5, s.size);
  }
}

void field(engine::Runtime& rt, const DemoLevel& level, float w, float top) {
  const char* kinds[] = {"brick/red",    "brick/yellow", "brick/green", "brick/blue",
                         "brick/purple", "brick/white",  "brick/gold",  "brick/silver",
                         "brick/bronze", "brick/block",  "brick/other"};
  // A brick and its gap take 0.094 + 0.006 = 0.1 of the width, so ten columns fill it exactly.
  // Changing one share means changing the other or the column count.
  const float bw = w * 0.094f, bh = bw / 2, gap = w * 0.006f;
  engine::GameObject& parent = rt.create("Bricks");
  for (int r = 0; r < level.rows; ++r)
    for (int c = 0; c < 10; ++c) {
      // Columns 0, 3, 6 and 9 run one kind ahead of the rest, which breaks up the rows. The
      // remainder wraps the list: row 10, column 0 gives 11 % 11 = 0, red again.
      const std::string kind = kinds[(r + (c % 3 == 0 ? 1 : 0)) % 11];
      engine::GameObject& b = rt.create("Brick", &parent);
      b.setTag("Brick");
      b.setPosition({-w / 2 + (bw + gap) * (c + 0.5f), top - (bh + gap) * (r + 0.5f)});
      b.setLocalScale({bw, bh, 0});
      b.addCollider(engine::Collider::box({1, 1}));
      b.addSprite(rt.sprite(kind), {}, 0);
      auto& brick = b.add<DemoBrick>();
      if (kind == "brick/gold") {
        brick.hits = 3;
        brick.next[1] = rt.sprite("brick/silver");
        brick.next[0] = rt.sprite("brick/bronze");
      } else if (kind == "brick/silver") {
        brick.hits = 2;
        brick.next[0] = rt.sprite("brick/bronze");
      } else if (kind == "brick/block") {
        brick.hits = 1 << 30; // never breaks
      }
    }
}

void hud(engine::Runtime& rt) {
  engine::GameObject& canvas = rt.create("Canvas");
  canvas.add<engine::Canvas>();
  engine::GameObject& bar = engine::makeWidget(rt, canvas, "Top", {0.5f, 1}, {0, -95}, {1080, 190});
  bar.add<engine::Image>().sprite = rt.sprite("ui/panel_dark");
  auto label = [&](const char* name, engine::Vec2 at, float size,
                   const char* text) -> engine::Label& {
    engine::GameObject& o = engine::makeWidget(rt, bar, name, {0.5f, 0.5f}, at, {300, 90});
    auto& l = o.add<engine::Label>();
    l.text = text;
    l.fontSize = size;
    return l;
  };
  label("Level", {-400, 20}, 44, "LEVEL").color = {190, 200, 255, 255};
  label("LevelNumber", {-400, -35}, 64, "1");
  label("Score", {0, 30}, 70, "0");
  label("Moves", {400, 20}, 44, "MOVES").color = {190, 200, 255, 255};
  label("MovesLeft", {400, -35}, 64, "30");
  engine::GameObject& slider =
      engine::makeWidget(rt, bar, "Stars", {0.5f, 0.5f}, {0, -45}, {420, 34});
  auto& s = slider.add<engine::Slider>();
  s.maxValue = 3000;
  s.value = 1250;
  // Stars stand at thirds of the 420 wide bar, which match 1000, 2000 and 3000 points. The value
  // 1250 has passed just the first, so only that one is lit.
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& st =
        engine::makeWidget(rt, slider, "Star", {0, 0.5f}, {140.0f * (i + 1), 0}, {56, 56});
    st.add<engine::Image>().sprite = rt.sprite(i == 0 ? "ui/star" : "ui/star_empty");
  }
  engine::GameObject& pause =
      engine::makeWidget(rt, canvas, "Pause", {1, 1}, {-80, -270}, {110, 110});
  pause.add<engine::Image>().sprite = rt.sprite("ui/button_round");
  pause.add<engine::Button>();
  engine::GameObject& icon = engine::makeWidget(rt, pause, "Icon", {0.5f, 0.5f}, {0, 6}, {60, 60});
  icon.add<engine::Image>().sprite = rt.sprite("ui/icon_pause");
}

} // namespace

void buildDemoLevel(engine::Runtime& rt, const DemoLevel& level) {
  rt.camera().orthographicSize = 5;
  rt.camera().position = {0, 0, -10};
  const float h = 10, w = static_cast<float>(rt.camera().visibleWidth(rt.screen()));
  engine::GameObject& bg = rt.create("Background");
  bg.addSprite(rt.sprite("background"), {}, -10, {w, h});
  walls(rt, w, h);
  // The field's top is 5 - 1.3 = 3.7, just under the top wall's lower face at 3.8.
  field(rt, level, w, h / 2 - 1.3f);

  engine::GameObject& paddle = rt.create("Paddle");
  paddle.setTag("Paddle");
  paddle.setPosition({0, -4.1f});
  paddle.addBody(engine::BodyType::Kinematic);
  paddle.addCollider(engine::Collider::box({1.3f, 0.22f}));
  paddle.addSprite(rt.sprite("paddle"), {}, 2, {1.3f, 0.22f});
  auto& follow = paddle.add<DemoPaddle>();

  const int ballLayer = rt.physics().layer("Ball");
  // Balls pass through one another, so they cannot knock each other off course.
  rt.physics().setLayerCollision(ballLayer, ballLayer, false);
  for (int i = 0; i < level.balls; ++i) {
    engine::GameObject& ball = rt.create("Ball");
    ball.setTag("Ball");
    ball.setLayer(ballLayer);
    ball.setPosition({-1.0f + static_cast<float>(i), -3.0f + 0.3f * static_cast<float>(i)});
    auto& body = ball.addBody(engine::BodyType::Dynamic);
    body.setGravityScale(0);
    body.setInterpolate(true);
    // Box2D then checks the ball's whole path against moving bodies such as the paddle too, so it
    // cannot skip through between steps.
    body.setBullet(true);
    body.setFixedRotation(true);
    // Each ball starts in a different direction. The starting speed need not be exact, as DemoBall
    // sets it to 6 at every fixed update.
    body.setVelocity({1.5f - static_cast<float>(i), 5.5f});
    auto& col = ball.addCollider(engine::Collider::circle(0.12f));
    col.setMaterial({0, 1, 1});
    ball.addSprite(rt.sprite("ball"), {}, 5, {0.24f, 0.24f});
    ball.add<DemoBall>();
    follow.balls.push_back(ball.handle());
    if (i == 0) {
      engine::GameObject& flame = rt.create("Flame", &ball);
      flame.addSprite(rt.sprite("flame"), {}, 4, {0.5f, 0.5f});
    }
  }
  // A falling pickup and a floating score, as play shows them.
  engine::GameObject& pickup = rt.create("Pickup");
  // Neither object gets a body or a behaviour, so both stay where they are put and only add to
  // what is drawn.
  pickup.setPosition({1.2f, -1});
  pickup.setLocalRotation(20);
  pickup.addSprite(rt.sprite("pickup/superstar"), {}, 3, {0.45f, 0.45f});
  engine::GameObject& popup = rt.create("Popup");
  popup.setPosition({-1.4f, -0.6f});
  engine::TextMesh t;
  t.text = "100";
  t.fontSize = 0.32f;
  popup.addText(t);
  if (level.hud) hud(rt);
}

} // namespace bench
