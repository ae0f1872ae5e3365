#include "play/ball_trail.h"

#include <cmath>

#include "play/ball_script.h"
#include "play/effects.h"

namespace {

// Where the ball's picture is drawn, which a ball resting on the paddle
// has off its body: the light follows the picture.
engine::Vec3 pictureAt(const engine::GameObject& ball) {
  engine::Vec3 at = ball.position();
  if (const engine::SpriteRenderer* s = ball.sprite()) {
    at.x += s->offset.x;
    at.y += s->offset.y;
  }
  return at;
}

} // namespace

void BallTrail::start() { _last = pictureAt(gameObject()); }

void BallTrail::lateUpdate(float dt) {
  Effects* fx = Effects::Instance.get();
  if (!fx) return;
  const engine::Vec3 at = pictureAt(gameObject());
  const engine::Vec2 step = (at - _last).xy();
  const float moved = std::sqrt(step.x * step.x + step.y * step.y);
  if (moved > 2.0f) {
    _last = at; // put back on the paddle: no streak across the field
    return;
  }
  if (moved < spacing) return;
  // Points at even spacing along the way since the last one.
  const int n = static_cast<int>(moved / spacing);
  for (int i = 1; i <= n; ++i) {
    const float f = static_cast<float>(i) * spacing / moved;
    fx->TrailPoint({_last.x + step.x * f, _last.y + step.y * f, 0}, size);
  }
  const float f = static_cast<float>(n) * spacing / moved;
  _last = {_last.x + step.x * f, _last.y + step.y * f, at.z};

  const BallScript* ball = gameObject().get<BallScript>();
  if (!ball || !ball->isFireBall) return;
  for (_emberIn -= dt; _emberIn <= 0; _emberIn += emberEvery) fx->Ember(at);
}
