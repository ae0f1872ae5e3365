#include "play/explosion_effect.h"

void ExplosionEffect::start() {
  engine::GameObject& o = gameObject();
  // The brick sets the effect's size when it spawns it, before this runs.
  rt().tweens().scale(o, o.localScale() * growth, duration).onComplete([this] {
    gameObject().destroy();
  });
  if (o.sprite())
    rt().tweens().value(o, 255, 0, duration, [this](float a) {
      if (engine::SpriteRenderer* s = gameObject().sprite())
        s->color.a = static_cast<unsigned char>(a);
    });
}
