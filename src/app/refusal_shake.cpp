/*
 * Swings the object sideways along a fading sine and colours its price, driven by a linear tween
 * from 0 to 1. Each play() takes a new round number, which silences the callbacks of earlier
 * tweens.
 */
#include "app/refusal_shake.h"

#include <cmath>

#include "engine/easing.h"
#include "engine/tweens.h"

namespace app {

void RefusalShake::play() {
  engine::GameObject& o = gameObject();
  // During a shake the position is displaced, so a restart keeps the rest values already saved.
  if (!playing_) {
    rest_ = o.localPosition();
    if (engine::Label* l = price.get()) restColor_ = l->color;
  }
  playing_ = true;
  const std::uint32_t round = ++round_;
  const auto me = self();
  rt().tweens()
      .value(o, 0, 1, kSeconds,
             [me, round](float k) {
               RefusalShake* s = me.get();
               if (!s || s->round_ != round) return;
               // At k = 0.25 the sine is -1, giving -16 * 0.75 = -12 units.
               const float swing = std::sin(k * 6.2831853f * kSwings) * kReach * (1 - k);
               engine::Vec3 at = s->rest_;
               at.x += swing;
               s->gameObject().setLocalPosition(at);
               if (engine::Label* l = s->price.get())
                 l->color = k < 0.8f ? s->flash : s->restColor_;
             })
      .ease(engine::Ease::Linear)
      .onComplete([me, round] {
        if (RefusalShake* s = me.get(); s && s->round_ == round) s->settle();
      });
}

void RefusalShake::settle() {
  gameObject().setLocalPosition(rest_);
  if (engine::Label* l = price.get()) l->color = restColor_;
  playing_ = false;
}

} // namespace app
