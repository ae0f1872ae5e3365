#include "app/game_scene.h"

#include "app/map_layout.h"

#include <vector>

#include "app/game_interface.h"
#include "levels/level_range.h"
#include "levels/levels_manager.h"
#include "levels/themes.h"
#include "play/backdrop.h"
#include "play/ball_rest.h"
#include "play/ball_script.h"
#include "play/ball_trail.h"
#include "play/block_script.h"
#include "play/bounus_move.h"
#include "play/destroy.h"
#include "play/effects.h"
#include "play/explosion_effect.h"
#include "play/fireball.h"
#include "play/floor_script.h"
#include "play/game_manager.h"
#include "play/limit_screen_move.h"
#include "play/object_pool.h"
#include "play/paddle_script.h"
#include "play/rotate_script.h"
#include "play/tap_pulse.h"
#include "play/text_score_script.h"
#include "play/tutorial_hint.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"
#include "ui/win_confetti.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Runtime;
using engine::Vec2;
using engine::Vec3;

// Layout in world units; the camera is centred on the origin.
constexpr float kWallWidth = 1.1f;
constexpr float kWallLength = 14.0f; // beyond the visible height on any phone
constexpr float kPaddleY = -3.8f;    // a thumb's height above the bottom edge
constexpr float kPaddleLooksTall = 0.25f;
constexpr float kFloorY = -4.9f; // just below the paddle's reach
constexpr float kFloorHeight = 0.6f;
constexpr float kBallRadius = 0.14f;
constexpr float kTrailSize = 2.2f * kBallRadius; // a ball's points of light
constexpr float kPickupSize = 0.45f;             // the box that meets the paddle
// The picture is larger than its box, to read on a phone: twice a brick's
// height on a 9:16 screen (bricks are 0.27 high there).
constexpr float kPickupLooks = 0.56f;
constexpr float kExplosionSize = 2.2f; // at the scale a brick gives it, a brick wide
constexpr float kPopupFontSize = 0.32f;

// Drawing order, back to front (the backdrop at engine::kBackdropOrder or
// below).
constexpr int kBackgroundOrder = -100;
constexpr int kMoteOrder = -90;
constexpr int kWallOrder = -10;
constexpr int kBrickOrder = 0;
constexpr int kFlashOrder = 2;
constexpr int kPickupOrder = 5;
constexpr int kTrailOrder = 7;
constexpr int kPaddleOrder = 8;
constexpr int kFlameOrder = 9;
constexpr int kBallOrder = 10;
constexpr int kShardOrder = 12;
constexpr int kExplosionOrder = 20;
constexpr int kFingerOrder = 50;

// Copies play spawns that are set aside when the level is built, so that
// the hits of play take no memory from the heap (a few hundred bytes
// each): explosions last 0.3 s and three balls in fire mode break up to
// about 40 bricks a second; pickups fall for about 2 s; extra balls stay
// until the floor takes them, and a field of bricks can give a dozen.
constexpr std::size_t kExplosionsAtOnce = 24, kPickupsAtOnce = 8, kBallsAtOnce = 16;

// Sets memory aside for the copies play spawns once the level's own
// objects exist (the bricks and the popups are made from the same memory).
class SpawnReserve final : public engine::BehaviourOf<SpawnReserve> {
public:
  struct Entry {
    engine::ObjRef source;
    std::size_t count;
  };
  std::vector<Entry> copies;

  void start() override {
    std::vector<Runtime::CopyReserve> wanted;
    for (const Entry& e : copies)
      if (e.source) wanted.push_back({e.source.get(), e.count});
    rt().reserveCopies(wanted);
  }
};

struct Walls {
  GameObject* left;
  GameObject* right;
  LimitScreenMove* placer;
};

void setUpCameraAndBackground(Runtime& rt, const GameSceneSettings& s) {
  rt.camera().orthographicSize = s.cameraHalfHeight;
  rt.camera().position = {0, 0, -10};
  GameObject& bg = rt.create("Background");
  const float h = 2 * s.cameraHalfHeight;
  // Wide enough for any portrait or square screen, a little taller than
  // the screen so that a shake shows no edge.
  bg.addSprite(rt.sprite(levels::kThemes[0].background), {}, kBackgroundOrder,
               {h * 1.2f, h * 1.04f});
  // The theme's drifting layer: sprites the backdrop places and lights.
  auto& backdrop = rt.create("Backdrop").add<Backdrop>();
  backdrop.background = bg.handle();
  backdrop.reduceMotion = s.reduceMotion;
  for (std::size_t i = 0; i < Backdrop::kMaxMotes; ++i) {
    GameObject& mote = rt.create("mote", &backdrop.gameObject());
    mote.addSprite(rt.sprite(levels::kThemes[0].mote), {255, 255, 255, 0}, kMoteOrder,
                   {0.2f, 0.2f});
    backdrop.motes[i] = mote.handle();
  }
}

// The pool of play's effects and what they are drawn with.
Effects& makeEffects(Runtime& rt, const GameSceneSettings& s, GameObject& paddleLook) {
  auto& fx = rt.create("Effects").add<Effects>();
  fx.reduceMotion = s.reduceMotion;
  fx.shard = rt.sprite("fx/shard");
  fx.flash = rt.sprite("fx/flash");
  fx.ember = rt.sprite("fx/ember");
  fx.trail = rt.sprite("fx/trail");
  fx.trailSize = kTrailSize;
  for (std::size_t i = 0; i < Effects::kPoolSize; ++i) {
    GameObject& piece = rt.create("piece", &fx.gameObject());
    piece.addSprite(fx.shard, {255, 255, 255, 0}, kShardOrder, {0.1f, 0.1f});
    fx.pool[i] = piece.handle();
  }
  fx.orders = {kShardOrder, kFlashOrder, kFlameOrder, kTrailOrder};
  // Over the paddle's picture, in its units: it grows with the paddle.
  GameObject& flash = rt.create("flash", &paddleLook);
  const engine::SpriteRenderer* look = paddleLook.sprite();
  flash.addSprite(rt.sprite("fx/paddle_flash"), {255, 255, 255, 0}, kPaddleOrder,
                  look ? look->size : Vec2{1, 1});
  fx.paddleFlash = flash.handle();
  const std::pair<const char*, engine::Color> colours[] = {
      {"brick/blue", {47, 124, 246, 255}},          {"brick/green", {47, 194, 91, 255}},
      {"brick/yellow", {255, 212, 28, 255}},        {"brick/red", {242, 54, 60, 255}},
      {"brick/white", {241, 244, 250, 255}},        {"brick/purple", {155, 85, 238, 255}},
      {"brick/other", {255, 138, 36, 255}},         {"brick/gold", {240, 180, 60, 255}},
      {"brick/silver", {190, 200, 212, 255}},       {"brick/silver_crack1", {190, 200, 212, 255}},
      {"brick/bronze", {214, 138, 80, 255}},        {"brick/bronze_crack1", {214, 138, 80, 255}},
      {"brick/bronze_crack2", {214, 138, 80, 255}}, {"brick/block", {90, 96, 116, 255}}};
  for (const auto& [name, colour] : colours) fx.brickColours.push_back({rt.sprite(name), colour});
  return fx;
}

GameObject& makeWall(Runtime& rt, std::string name, Vec2 size, Vec2 offset) {
  GameObject& wall = rt.create(std::move(name));
  engine::Collider& box = wall.addCollider(engine::Collider::box(size, offset));
  box.setMaterial({0.0f, 1.0f, 1.0f});
  GameObject& look = rt.create("look", &wall);
  look.setLocalPosition(offset);
  look.addSprite(rt.sprite("wall"), {}, kWallOrder, size);
  return wall;
}

Walls makeWalls(Runtime& rt) {
  GameObject& left = makeWall(rt, "LeftWall", {kWallWidth, kWallLength}, {});
  GameObject& right = makeWall(rt, "RightWall", {kWallWidth, kWallLength}, {});
  // The top wall's lower face is its position: the line above the field.
  GameObject& top = makeWall(rt, "TopWall", {kWallLength, kWallWidth}, {0, kWallWidth / 2});
  auto& placer = rt.create("Walls").add<LimitScreenMove>();
  placer._leftSide = left.handle();
  placer._rightSide = right.handle();
  placer._topBlock = top.handle();
  return {&left, &right, &placer};
}

GameObject& makePaddle(Runtime& rt, const GameSceneSettings& s, const Walls& walls) {
  GameObject& paddle = rt.create("Paddle");
  paddle.setTag("Paddle");
  paddle.setLocalPosition({0, kPaddleY, 0});
  paddle.addBody(engine::BodyType::Kinematic);
  paddle.addCollider(engine::Collider::box(s.colliderRegularSize)).setMaterial({0, 1, 1});

  GameObject& look = rt.create("paddle", &paddle);
  // At every size the picture is as wide as the box and about this tall.
  const Vec2 spriteSize{s.colliderRegularSize.x / s.paddleRegularSize.x,
                        kPaddleLooksTall / s.paddleRegularSize.y};
  look.addSprite(rt.sprite("paddle"), {}, kPaddleOrder, spriteSize);
  look.setLocalScale({s.paddleRegularSize.x, s.paddleRegularSize.y, 0});

  auto& script = paddle.add<PaddleScript>();
  script.leftLimit = walls.left->handle();
  script.rightLimit = walls.right->handle();
  script.paddle = look.handle();
  script.paddleRegularSize = s.paddleRegularSize;
  script.paddleLargeSize = s.paddleLargeSize;
  script.paddleXLargeSize = s.paddleXLargeSize;
  script.colliderRegularSize = s.colliderRegularSize;
  script.colliderLargeSize = s.colliderLargeSize;
  script.colliderXLargeSize = s.colliderXLargeSize;
  return paddle;
}

void makeFloor(Runtime& rt) {
  GameObject& floor = rt.create("Floor");
  floor.setLocalPosition({0, kFloorY, 0});
  floor.addCollider(engine::Collider::box({kWallLength * 2, kFloorHeight})).setSensor(true);
  floor.addSprite(rt.sprite("floor"), {}, kWallOrder, {kWallLength, kFloorHeight});
  floor.add<FloorScript>();
}

GameObject& makeBallTemplate(Runtime& rt, const GameSceneSettings& s) {
  GameObject& ball = rt.createTemplate("Ball");
  ball.setTag("Ball");
  ball.setLayer(rt.physics().layer("Ball"));
  ball.addBody(engine::BodyType::Kinematic).setFixedRotation(true);
  ball.addCollider(engine::Collider::circle(kBallRadius)).setMaterial({0.0f, 1.0f, 1.0f});
  ball.addSprite(rt.sprite("ball"), {}, kBallOrder, {2 * kBallRadius, 2 * kBallRadius});

  GameObject& flame = rt.create("flame", &ball);
  flame.addSprite(rt.sprite("flame"), {}, kFlameOrder, {4 * kBallRadius, 4 * kBallRadius});
  flame.add<Fireball>();
  flame.setActive(false);

  auto& script = ball.add<BallScript>();
  script._speedY = s.ballStartSpeed;
  script._maxSpeedY = s.ballMaxSpeed;
  script.fireBall = flame.handle();
  // Sets where the picture is drawn before the trail follows it.
  ball.add<BallRest>();
  ball.add<BallTrail>().size = kTrailSize;
  // Balls still flying when the level is won go with the bricks.
  ball.add<Destroy>();
  ball.add<TapPulse>(); // a tap while it grows in

  return ball;
}

GameObject& makeExplosionTemplate(Runtime& rt) {
  GameObject& effect = rt.createTemplate("Explosion");
  effect.addSprite(rt.sprite("explosion"), {}, kExplosionOrder, {kExplosionSize, kExplosionSize});
  effect.add<ExplosionEffect>();
  return effect;
}

GameObject& makeBrickTemplate(Runtime& rt, GameObject& effect) {
  GameObject& brick = rt.createTemplate("Brick");
  brick.setTag("Brick");
  brick.addCollider(engine::Collider::box({1, 1})).setMaterial({0.0f, 1.0f, 1.0f});
  brick.addSprite(rt.sprite("brick/other"), {}, kBrickOrder);
  auto& script = brick.add<Block_Script>();
  script.blue = rt.sprite("brick/blue");
  script.green = rt.sprite("brick/green");
  script.white = rt.sprite("brick/white");
  script.red = rt.sprite("brick/red");
  script.purple = rt.sprite("brick/purple");
  script.yellow = rt.sprite("brick/yellow");
  script.silver = rt.sprite("brick/silver");
  script.bronze = rt.sprite("brick/bronze");
  script.gold = rt.sprite("brick/gold");
  script.block = rt.sprite("brick/block");
  script.silverCracked = rt.sprite("brick/silver_crack1");
  script.bronzeCracked = rt.sprite("brick/bronze_crack1");
  script.bronzeBroken = rt.sprite("brick/bronze_crack2");
  script.explosion = effect.handle();
  return brick;
}

GameObject& makePickupTemplate(Runtime& rt, const GameSceneSettings& s, std::string tag,
                               std::string_view sprite) {
  GameObject& pickup = rt.createTemplate(tag);
  pickup.setTag(std::move(tag));
  pickup.setLayer(rt.physics().layer("Pickup"));
  // Dynamic, so that it meets the kinematic paddle and the static floor;
  // it is moved by code, never by gravity.
  engine::RigidBody& body = pickup.addBody(engine::BodyType::Dynamic);
  body.setGravityScale(0);
  body.setFixedRotation(true);
  pickup.addCollider(engine::Collider::box({kPickupSize, kPickupSize})).setSensor(true);
  pickup.add<BounusMove>().Speed = s.pickupFallSpeed;
  pickup.add<Destroy>();

  GameObject& look = rt.create("look", &pickup);
  look.addSprite(rt.sprite(sprite), {}, kPickupOrder, {kPickupLooks, kPickupLooks});
  look.add<RotateScript>().speed = s.pickupSpin;
  return pickup;
}

void setUpLayers(Runtime& rt) {
  engine::Physics& physics = rt.physics();
  const int ball = physics.layer("Ball");
  const int pickup = physics.layer("Pickup");
  // Pickups fall through balls and one another; they meet paddle and floor.
  physics.setLayerCollision(pickup, ball, false);
  physics.setLayerCollision(pickup, pickup, false);
}

ObjectPool& makePopupPool(Runtime& rt, const GameSceneSettings& s) {
  GameObject& label = rt.createTemplate("ScoreLabel");
  label.addText({"", kPopupFontSize, engine::Color{255, 236, 140, 255}});
  label.add<TextScoreScript>();

  // At the world origin: popups are placed by world position.
  GameObject& holder = rt.create("ScorePopups");
  auto& pool = holder.add<ObjectPool>();
  pool.prefab = label.handle();
  pool.initialSize = s.popupPoolSize;
  return pool;
}

// The hint of the first levels: the hand drags under the paddle, and the
// words over the floor say what must not happen there.
GameObject& makeTutorialFinger(Runtime& rt, GameObject& paddle) {
  GameObject& finger = rt.create("TutorialFinger");
  GameObject& hand = rt.create("Hand", &finger);
  hand.setLocalPosition({0.6f, kPaddleY - 0.6f, 0});
  hand.addSprite(rt.sprite("tutorial_finger"), {}, kFingerOrder, {0.8f, 0.8f});
  GameObject& warning = rt.create("Warning", &finger);
  warning.setLocalPosition({0, kFloorY + 0.1f, 0});
  warning.addText({"Don't let the ball fall!", 0.22f, {255, 150, 150, 255}, kFingerOrder});
  auto& hint = finger.add<TutorialHint>();
  hint.paddle = paddle.handle();
  hint.hand = hand.handle();
  hint.warning = warning.handle();
  return finger;
}

} // namespace

void buildGameScene(Runtime& rt, const GameSceneSettings& s) {
  setUpCameraAndBackground(rt, s);
  setUpLayers(rt);
  const Walls walls = makeWalls(rt);
  GameObject& paddle = makePaddle(rt, s, walls);
  makeFloor(rt);
  makeEffects(rt, s, *paddle.get<PaddleScript>()->paddle.get());
  GameObject& ball = makeBallTemplate(rt, s);
  GameObject& explosion = makeExplosionTemplate(rt);
  GameObject& brick = makeBrickTemplate(rt, explosion);

  // The loader wakes before the controller, which has it load the level.
  GameObject& bricks = rt.create("Bricks");
  auto& levels = rt.create("LevelsManager").add<LevelsManager>();
  levels.brick = brick.handle();
  levels.parentBrick = bricks.handle();
  levels.DistanceBrickSpace = s.distanceBrickSpace;
  levels.walls = walls.placer->self();

  ObjectPool& pool = makePopupPool(rt, s);
  GameObject& finger = makeTutorialFinger(rt, paddle);
  auto& ui = rt.create("UiManager").add<UiManager>();
  buildGameInterface(rt, ui);
  for (WinConfetti* c : rt.findAll<WinConfetti>()) c->reduceMotion = s.reduceMotion;
  rt.create("SoundManager").add<SoundManager>();

  auto& game = rt.create("GameManager").add<GameManager>();
  game.ballInstance = ball.handle();
  game.paddle = paddle.handle();
  GameObject& star = makePickupTemplate(rt, s, "Star", "pickup/star");
  GameObject& superStar = makePickupTemplate(rt, s, "SuperStar", "pickup/superstar");
  GameObject& fireBall = makePickupTemplate(rt, s, "FireBall", "pickup/fireball");
  GameObject& largePaddle = makePickupTemplate(rt, s, "LargePaddle", "pickup/largepaddle");
  GameObject& live = makePickupTemplate(rt, s, "Live", "pickup/live");
  game.BStar = star.handle();
  game.BSuperStar = superStar.handle();
  game.BFireball = fireBall.handle();
  game.BScale = largePaddle.handle();
  game.BLive = live.handle();
  game.maxLevel = levels::lastLevel(rt.resources());
  ui.mapTop = map_layout::endMap(game.maxLevel);
  game.uiManager = ui.self();
  game.tutorialFinger = finger.handle();
  game._textScorePooling = pool.self();

  // Made last: it starts after the popups are made.
  rt.create("SpawnReserve").add<SpawnReserve>().copies = {
      {explosion.handle(), kExplosionsAtOnce}, {ball.handle(), kBallsAtOnce},
      {star.handle(), kPickupsAtOnce},         {superStar.handle(), kPickupsAtOnce},
      {fireBall.handle(), kPickupsAtOnce},     {largePaddle.handle(), kPickupsAtOnce},
      {live.handle(), kPickupsAtOnce}};
}

} // namespace app
