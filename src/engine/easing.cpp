/*
 * Maps a tween's progress to its eased value, exactly 0 and 1 at and beyond the ends; bounce-in is
 * bounce-out mirrored.
 */
#include "engine/easing.h"

namespace engine {
namespace {

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Centres t on this arc: at either end it is 0.5 / d from the middle, giving 0.25 + 0.75 = 1.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

} // namespace

float ease(Ease curve, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (curve) {
  case Ease::Linear: return t;
  case Ease::InQuad: return t * t;
  case Ease::OutQuad: return t * (2 - t);
  case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
  case Ease::InBounce: return 1 - outBounce(1 - t);
  case Ease::OutBounce: return outBounce(t);
  }
  return t;
}

} // namespace engine
