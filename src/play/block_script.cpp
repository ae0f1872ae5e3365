/*
 * Steps a brick through its hits and hands the visible results to Effects and the tween system.
 * HitMe squashes the brick, reports its old look through dented, then changes the sprite and
 * CurrentType, so a gold brick goes to silver, bronze and a random colour on successive hits.
 * PlayAnimation handles the final break but only raises IsExplosion and starts the effects;
 * destroying the object and scoring are left to GameManager.
 */
#include "play/block_script.h"

#include "play/effects.h"

namespace {

constexpr float kSquash = 0.6f;
constexpr float kSquashSeconds = 0.2f;
constexpr float kExplosionWidth = 2.2f; // the effect at scale 1 spans this many bricks' scale

} // namespace

engine::SpriteId Block_Script::spriteOf(TypeBrick kind) const {
  switch (kind) {
  case TypeBrick::blue: return blue;
  case TypeBrick::green: return green;
  case TypeBrick::yellow: return yellow;
  case TypeBrick::red: return red;
  case TypeBrick::white: return white;
  case TypeBrick::purple: return purple;
  case TypeBrick::silver: return silver;
  case TypeBrick::bronze: return bronze;
  case TypeBrick::gold: return gold;
  case TypeBrick::block: return block;
  case TypeBrick::empty:
  case TypeBrick::other: break;
  }
  return engine::kNoSprite;
}

engine::SpriteId Block_Script::colourSprite(int r) const {
  switch (r) {
  case 0: return blue;
  case 1: return green;
  case 2: return red;
  case 3: return yellow;
  case 4: return white;
  default: return purple;
  }
}

// Prefers the sprite on the object itself; failing that, only the first child that has one is
// changed.
void Block_Script::show(engine::SpriteId sprite) {
  engine::GameObject& o = gameObject();
  if (engine::SpriteRenderer* s = o.sprite()) {
    s->sprite = sprite;
    return;
  }
  for (engine::GameObject* child : o.children())
    if (engine::SpriteRenderer* s = child->sprite()) {
      s->sprite = sprite;
      return;
    }
}

void Block_Script::start() {
  const engine::SpriteId look = spriteOf(CurrentType);
  if (look != engine::kNoSprite) show(look);
}

void Block_Script::HitMe() {
  squash();
  switch (CurrentType) {
  case TypeBrick::silver:
    dented(bronze, bronzeCracked, bronzeBroken);
    CurrentType = TypeBrick::bronze;
    break;
  case TypeBrick::gold:
    dented(silver, silverCracked, silverCracked);
    CurrentType = TypeBrick::silver;
    break;
  case TypeBrick::bronze:
    // With no sprites given, dented only counts the hit and throws the chips. The colour is drawn
    // afterwards, so those chips still take the bronze look.
    dented(engine::kNoSprite, engine::kNoSprite, engine::kNoSprite);
    show(colourSprite(rt().random().range(0, 6)));
    CurrentType = TypeBrick::other;
    break;
  default: break;
  }
}

void Block_Script::dented(engine::SpriteId plain, engine::SpriteId cracked,
                          engine::SpriteId broken) {
  engine::GameObject& o = gameObject();
  // Read before show() replaces the sprite, because Effects picks the chips' colour from the look
  // the brick had when it was hit.
  const engine::SpriteRenderer* before = o.sprite();
  if (Effects* fx = Effects::Instance.get())
    fx->BrickDented(o.position(), o.lossyScale().xy(), before ? before->sprite : engine::kNoSprite);
  ++_hitsTaken;
  if (plain == engine::kNoSprite) return;
  // A brick that began as gold shows silverCracked after one hit and bronzeBroken after two; one
  // that began as silver has taken a single hit when it turns bronze, so it shows bronzeCracked.
  const engine::SpriteId look = _hitsTaken >= 2 ? broken : cracked;
  show(look != engine::kNoSprite ? look : plain);
}

void Block_Script::squash() {
  if (_isAnimate) return; // a running squash is not restarted
  _isAnimate = true;
  engine::GameObject& o = gameObject();
  // Captured only while no squash is running, so this is the resting scale. Captured halfway
  // through one, the brick would settle at the smaller size for good.
  const engine::Vec3 size = o.localScale();
  // The tweens die with the brick, and so does this behaviour: `this` is safe.
  rt().tweens().scale(o, size * kSquash, kSquashSeconds).onComplete([this, size] {
    rt().tweens().scale(gameObject(), size, kSquashSeconds).onComplete([this] {
      _isAnimate = false;
    });
  });
}

void Block_Script::PlayAnimation() {
  IsExplosion = true;
  engine::GameObject& o = gameObject();
  if (Effects* fx = Effects::Instance.get()) {
    const engine::SpriteRenderer* look = o.sprite();
    fx->BrickBroken(o.position(), o.lossyScale().xy(), look ? look->sprite : engine::kNoSprite);
  }
  if (!explosion) return;
  engine::GameObject& effect = rt().spawn(*explosion, o.position(), 0);
  // A brick with an x scale of 1.1 gets an effect at scale 0.5.
  const float s = o.localScale().x / kExplosionWidth;
  effect.setLocalScale({s, s, 0});
}

engine::SpriteId Block_Script::RandomColor() { return colourSprite(rt().random().range(0, 6)); }
