#include "play/ball_rest.h"

#include <algorithm>
#include <cmath>

#include "play/paddle_script.h"

namespace {

// Half the drawn height of an object's picture, world units.
float halfHeight(const engine::GameObject& o) {
  const engine::SpriteRenderer* s = o.sprite();
  return s ? std::fabs(s->size.y * o.lossyScale().y) / 2 : 0;
}

} // namespace

float BallRest::dropOnPaddle() const {
  const engine::GameObject* paddle = gameObject().parent();
  const PaddleScript* script = paddle ? paddle->get<PaddleScript>() : nullptr;
  const engine::GameObject* look = script ? script->paddle.get() : nullptr;
  if (!look || !look->sprite()) return 0;
  // Follows the paddle's picture and the ball's own as they grow.
  const float top = look->position().y + halfHeight(*look);
  const float restsAt = top + halfHeight(gameObject());
  return std::max(0.0f, gameObject().position().y - restsAt);
}

void BallRest::lateUpdate(float dt) {
  float drop = 0;
  if (gameObject().parent()) {
    drop = dropOnPaddle();
    _riding = true;
  } else if (_riding) {
    _riding = false;
    _launchDrop = _drop;
    _easeLeft = easeSeconds;
  }
  if (!_riding && _easeLeft > 0) {
    // Eased at both ends: the picture leaves the paddle at the body's pace
    // and lands on the body without a jolt.
    _easeLeft = std::max(0.0f, _easeLeft - dt);
    const float k = 1 - _easeLeft / std::max(easeSeconds, 1e-4f);
    drop = _launchDrop * (1 - k * k * (3 - 2 * k));
  }
  if (drop != _drop) apply(drop);
}

void BallRest::apply(float drop) {
  _drop = drop;
  const engine::Vec2 offset{0, -drop};
  if (engine::SpriteRenderer* s = gameObject().sprite()) s->offset = offset;
  for (engine::GameObject* child : gameObject().children())
    if (engine::SpriteRenderer* s = child->sprite()) s->offset = offset;
}
