/*
 * Draws the visual side of play from a fixed pool of sprite pieces. Calls such as BrickBroken or
 * TrailPoint go through emit, which takes the next piece in ring order and lists it as live;
 * update then ages, moves and fades the live pieces and retires those whose life is over. The
 * paddle's flash and the camera shake are plain timers that update counts down beside them. awake
 * has to run first, since every write to a piece goes through the object pointers it stores.
 */
#include "play/effects.h"

#include <algorithm>
#include <cmath>

#include "levels/levels_manager.h"

engine::Ref<Effects> Effects::Instance;

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kFlashSeconds = 0.14f;
constexpr float kPaddleFlashSeconds = 0.3f;
constexpr engine::Color kWhite{255, 255, 255, 255};
// Sizes: chips a share of the brick's height (three steps of it), flashes
// a little larger than the brick, embers in two steps.
constexpr float kChip = 0.42f;
constexpr float kBreakFlash = 1.35f, kDentFlash = 1.2f;
constexpr float kEmber = 0.08f, kEmberStep = 0.03f;

// Alpha in steps of a sixteenth: a fading piece repaints when it shows.
unsigned char alphaOf(float a) {
  // Rounds to the nearest sixteenth: 0.45 gives step 7 and alpha 112. Full opacity gives step 16,
  // which is 256, so the result is capped at 255 to fit a byte.
  const int step = static_cast<int>(std::clamp(a, 0.0f, 1.0f) * 16 + 0.5f);
  return static_cast<unsigned char>(std::min(step * 16, 255));
}

} // namespace

void Effects::awake() {
  if (!Instance) Instance = self();
  for (std::size_t i = 0; i < kPoolSize; ++i) {
    // The pointer must be stored before hide, which finds the sprite through it.
    _objects[i] = pool[i].get();
    hide(i);
  }
  if (engine::GameObject* f = paddleFlash.get())
    if (engine::SpriteRenderer* s = f->sprite()) s->color.a = 0;
}

void Effects::start() {
  const LevelsManager* levels = LevelsManager::Instance.get();
  const engine::GameObject* brick = levels ? levels->brick.get() : nullptr;
  if (!brick) return;
  // Without a brick template _brickSize stays zero, and unsquashed then falls back on the size the
  // caller passes.
  const engine::Vec2 size = _brickSize = brick->localScale().xy();
  const float chip = size.y * kChip;
  struct Look {
    engine::SpriteId sprite;
    engine::Vec2 size;
  };
  // These sizes must match what burst, BrickBroken, BrickDented and Ember ask for later; the chip
  // factors 1, 1.3 and 1.6 are the three that burst can draw.
  const Look looks[] = {{shard, {chip, chip}},
                        {shard, {chip * 1.3f, chip * 1.3f}},
                        {shard, {chip * 1.6f, chip * 1.6f}},
                        {flash, size * kBreakFlash},
                        {flash, size * kDentFlash},
                        {trail, {trailSize, trailSize}},
                        {ember, {kEmber, kEmber}},
                        {ember, {kEmber + kEmberStep, kEmber + kEmberStep}}};
  for (std::size_t i = 0; i < std::size(looks) && i < kPoolSize; ++i)
    if (engine::SpriteRenderer* s = spriteOf(i)) {
      // Only sprite and size change here; the alpha stays at the zero awake gave it, so nothing
      // shows yet.
      s->sprite = looks[i].sprite;
      s->size = looks[i].size;
    }
}

engine::Color Effects::colourOf(engine::SpriteId look) const {
  for (const Look& l : brickColours)
    if (l.sprite == look) return l.color;
  return {200, 200, 210, 255};
}

void Effects::hide(std::size_t i) {
  if (engine::SpriteRenderer* s = spriteOf(i)) s->color.a = 0;
}

// Removes by swapping in the last live entry. With _alive holding 7, 3, 9, retiring 7 puts 9 in
// slot 0 and leaves two live.
void Effects::retire(std::size_t i) {
  Piece& p = _pieces[i];
  if (p.slot < 0) return;
  const std::uint16_t moved = _alive[--_live];
  _alive[static_cast<std::size_t>(p.slot)] = moved;
  _pieces[moved].slot = p.slot;
  // Comes after the swap because the piece may itself be the last entry, in which case the line
  // above has just given it its slot back.
  p.slot = -1;
  hide(i);
}

Effects::Piece& Effects::emit(Kind kind, engine::Color color, engine::Vec3 at, engine::Vec2 size,
                              float life) {
  // The cursor moves on whether or not the piece is free. One still alive is taken over and keeps
  // its slot, so _live cannot grow past the pool size.
  const std::size_t i = _next;
  _next = (_next + 1) % kPoolSize;
  Piece& p = _pieces[i];
  std::int16_t slot = p.slot;
  if (slot < 0) {
    slot = static_cast<std::int16_t>(_live);
    _alive[_live++] = static_cast<std::uint16_t>(i);
  }
  p = {};
  p.slot = slot;
  p.pos = at.xy();
  p.life = life;
  // The pool's object sits at the world origin: local is world.
  if (engine::GameObject* o = _objects[i]) o->setLocalPosition({at.x, at.y, 0});
  if (engine::SpriteRenderer* s = spriteOf(i)) {
    const auto k = static_cast<std::size_t>(kind);
    // Indexed by Kind, so the order here and in orders must follow the enumerators.
    const engine::SpriteId sprites[] = {shard, flash, ember, trail};
    s->sprite = sprites[k];
    s->order = orders[k];
    s->color = color;
    s->size = size;
  }
  return p;
}

void Effects::burst(engine::Vec3 at, engine::Vec2 size, engine::Color color, int count,
                    float speed) {
  // Three sizes of chip, so the pieces share a few paintings.
  const float chip = size.y * kChip;
  for (int n = 0; n < count; ++n) {
    const engine::Vec3 from{at.x + _random.range(-0.4f, 0.4f) * size.x,
                            at.y + _random.range(-0.35f, 0.35f) * size.y, 0};
    const float side = chip * (1 + 0.3f * static_cast<float>(_random.range(0, 3)));
    Piece& p = emit(Kind::Shard, color, from, {side, side}, _random.range(0.6f, 0.9f));
    const float a = _random.range(0.0f, kTau);
    const float v = speed * _random.range(0.35f, 1.0f);
    // Pieces fly outward from the centre with a lift on top: at speed 3 the lift is 1.65, which
    // gravity of -11 uses up in 0.15 seconds.
    p.vel = {std::cos(a) * v + (from.x - at.x) * 3, std::sin(a) * v * 0.7f + speed * 0.55f};
    p.gravity = -11;
    p.fadeFrom = 0.45f;
  }
}

engine::Vec2 Effects::unsquashed(engine::Vec2 size) const {
  // A brick hit again while it squashes is smaller for a moment: its
  // pieces keep the sizes of a brick at rest (and their paintings).
  return _brickSize.x > 0 ? _brickSize : size;
}

void Effects::BrickBroken(engine::Vec3 at, engine::Vec2 size, engine::SpriteId look) {
  size = unsquashed(size);
  burst(at, size, colourOf(look), 12, 3.0f);
  emit(Kind::Flash, kWhite, at, size * kBreakFlash, kFlashSeconds).alpha = 0.9f;
  Shake(0.02f, 0.1f);
}

void Effects::BrickDented(engine::Vec3 at, engine::Vec2 size, engine::SpriteId look) {
  size = unsquashed(size);
  burst(at, size, colourOf(look), 6, 2.0f);
  emit(Kind::Flash, kWhite, at, size * kDentFlash, kFlashSeconds).alpha = 0.6f;
}

void Effects::FireHit() { Shake(0.05f, 0.16f); }

void Effects::TrailPoint(engine::Vec3 at, float size) {
  // At the default spacing of 0.1, a ball moving at 4.8 units per second leaves 48 points a
  // second, so about ten are alive at once.
  Piece& p = emit(Kind::Trail, kWhite, at, {size, size}, 0.2f);
  p.alpha = 0.45f;
}

void Effects::Ember(engine::Vec3 at) {
  const float side = kEmber + kEmberStep * static_cast<float>(_random.range(0, 2));
  const engine::Vec3 from{at.x + _random.range(-0.06f, 0.06f), at.y + _random.range(-0.06f, 0.06f),
                          0};
  Piece& p = emit(Kind::Ember, kWhite, from, {side, side}, _random.range(0.3f, 0.45f));
  p.vel = {_random.range(-0.4f, 0.4f), _random.range(0.2f, 0.7f)};
  p.gravity = -2.5f;
  p.fadeFrom = 0.3f;
}

void Effects::PaddleFlash() { _flashLeft = kPaddleFlashSeconds; }

// The running shake is compared by what is left of it: strength 0.05 with half its time to go
// counts as 0.025, so a brick's 0.02 does not replace it. Refusing zero seconds keeps the division
// in update valid.
void Effects::Shake(float strength, float seconds) {
  if (reduceMotion || seconds <= 0) return;
  // A shake already stronger goes on; a new one starts afresh.
  if (_shakeLeft > 0 && _shakeStrength * _shakeLeft / _shakeSeconds > strength) return;
  _shakeStrength = strength;
  _shakeSeconds = _shakeLeft = seconds;
}

void Effects::update(float dt) {
  // Goes backwards because retire moves the last entry into the freed slot, and that entry has
  // already been handled in this pass.
  for (std::size_t n = _live; n-- > 0;) {
    const std::size_t i = _alive[n];
    Piece& p = _pieces[i];
    p.age += dt;
    if (p.age >= p.life) {
      retire(i);
      continue;
    }
    if (p.vel.x != 0 || p.vel.y != 0 || p.gravity != 0) {
      p.vel.y += p.gravity * dt;
      p.pos = p.pos + p.vel * dt;
      if (engine::GameObject* o = _objects[i]) o->setLocalPosition({p.pos.x, p.pos.y, 0});
    }
    const float t = p.age / p.life;
    // Full until fadeFrom, then a straight line to zero: with fadeFrom 0.45, a piece at 0.725 of
    // its life is at half.
    const float fade = t <= p.fadeFrom ? 1 : 1 - (t - p.fadeFrom) / (1 - p.fadeFrom);
    if (engine::SpriteRenderer* s = spriteOf(i)) s->color.a = alphaOf(p.alpha * fade);
  }
  if (_flashLeft > 0) {
    _flashLeft = std::max(0.0f, _flashLeft - dt);
    if (engine::GameObject* f = paddleFlash.get())
      if (engine::SpriteRenderer* s = f->sprite())
        s->color.a = alphaOf(0.85f * _flashLeft / kPaddleFlashSeconds);
  }
  if (_shakeLeft > 0) {
    _shakeLeft = std::max(0.0f, _shakeLeft - dt);
    const float k = _shakeLeft / _shakeSeconds;
    const float a = _random.range(0.0f, kTau);
    // The square makes the shake die away quickly: at half time a quarter of the strength is left.
    // The last pass writes a zero offset, without which the camera would stay displaced.
    rt().camera().shake = _shakeLeft > 0
                              ? engine::Vec2{std::cos(a), std::sin(a)} * (_shakeStrength * k * k)
                              : engine::Vec2{};
  }
}
