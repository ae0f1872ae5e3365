/*
 * Swells the picture along half a sine wave, then puts back the exact resting size.
 */
#include "play/tap_pulse.h"

#include <cmath>
#include <numbers>

void TapPulse::pulse() {
  engine::SpriteRenderer* picture = gameObject().sprite();
  if (!picture) return;
  // A restart in mid-pulse keeps the earlier size, or the swollen one would become permanent.
  if (!pulsing()) rest_ = picture->size;
  t_ = 0;
}

void TapPulse::update(float dt) {
  if (!pulsing()) return;
  engine::SpriteRenderer* picture = gameObject().sprite();
  if (!picture) {
    t_ = -1;
    return;
  }
  t_ += dt;
  const float k = t_ / seconds;
  if (k >= 1) {
    picture->size = rest_;
    t_ = -1;
    return;
  }
  picture->size = rest_ * (1 + swell * std::sin(std::numbers::pi_v<float> * k));
}
