#pragma once
// What play looks like beyond its rules: shards and a flash when a brick
// breaks, chips when a hard brick steps down, embers behind a fireball,
// the light trail of every ball, the paddle's flash on a catch and a short
// screen shake. All of it from a fixed pool of sprites made with the
// scene (a burst reuses the oldest when the pool is busy) and the effects'
// own random numbers, so play allocates nothing for it and a seed replays
// the same game with or without it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/random.h"
#include "engine/runtime.h"

class Effects : public engine::BehaviourOf<Effects> {
public:
  static engine::Ref<Effects> Instance;
  static constexpr std::size_t kPoolSize = 192;

  enum class Kind : std::uint8_t { Shard, Flash, Ember, Trail };

  // Set up in the scene.
  std::array<engine::ObjRef, kPoolSize> pool{}; // sprites, hidden until used
  engine::SpriteId shard{}, flash{}, ember{}, trail{};
  std::array<int, 4> orders{}; // drawing order of each Kind
  engine::ObjRef paddleFlash;  // over the paddle, shown on a catch
  // The colour of each brick look, for its shards.
  struct Look {
    engine::SpriteId sprite;
    engine::Color color;
  };
  std::vector<Look> brickColours;
  bool reduceMotion = false; // no shake
  float trailSize = 0.3f;    // a ball's points of light, world units

  void awake() override;
  // Once the level is built: the idle pieces take the looks play will
  // ask of them, so that the window paints those before the first hit.
  void start() override;
  void update(float dt) override;
  bool animating() const override { return _live > 0 || _shakeLeft > 0 || _flashLeft > 0; }

  // A brick of this look and world size broke at `at`.
  void BrickBroken(engine::Vec3 at, engine::Vec2 size, engine::SpriteId look);
  // A hard brick stepped down a kind.
  void BrickDented(engine::Vec3 at, engine::Vec2 size, engine::SpriteId look);
  // A ball in fire mode went through a brick.
  void FireHit();
  // Light left behind a ball (world size `size`), and a fireball's ember.
  void TrailPoint(engine::Vec3 at, float size);
  void Ember(engine::Vec3 at);
  // A pickup was caught: the paddle flashes.
  void PaddleFlash();
  // A short shake of the picture, `strength` world units at its start.
  void Shake(float strength, float seconds);

  std::size_t live() const { return _live; }

private:
  struct Piece {
    engine::Vec2 pos, vel;
    float age = 0, life = 0, gravity = 0, alpha = 1, fadeFrom = 0;
    std::int16_t slot = -1; // its place in _alive; -1: not alive
  };
  void hide(std::size_t i);
  void retire(std::size_t i);
  engine::Color colourOf(engine::SpriteId look) const;
  // Reached afresh for each write, so that the renderer hears of it.
  engine::SpriteRenderer* spriteOf(std::size_t i) const {
    return _objects[i] ? _objects[i]->sprite() : nullptr;
  }
  engine::Vec2 unsquashed(engine::Vec2 size) const;
  // The next piece of the pool (the oldest when all are busy).
  Piece& emit(Kind kind, engine::Color color, engine::Vec3 at, engine::Vec2 size, float life);
  void burst(engine::Vec3 at, engine::Vec2 size, engine::Color color, int count, float speed);

  std::array<Piece, kPoolSize> _pieces{};
  // The pool's objects are this object's children and go with it: plain
  // pointers, read once at awake, spare a handle's lookup per piece and
  // frame. The indices of the live pieces, in no order.
  std::array<engine::GameObject*, kPoolSize> _objects{};
  std::array<std::uint16_t, kPoolSize> _alive{};
  std::size_t _next = 0, _live = 0;
  float _shakeLeft = 0, _shakeSeconds = 0, _shakeStrength = 0;
  float _flashLeft = 0;
  engine::Vec2 _brickSize{}; // of the level's bricks at rest
  engine::Random _random{0x5eed};
};
