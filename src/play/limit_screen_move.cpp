#include "play/limit_screen_move.h"

#include <cmath>

namespace {
constexpr float kFieldTop = 0.65f; // of the camera's half-height; the bricks start there too
} // namespace

void LimitScreenMove::start() {
  if (!_leftSide || !_rightSide || !_topBlock) return;
  const engine::Camera& camera = rt().camera();
  const double width = camera.visibleWidth(rt().screen());
  const engine::Collider* wall = _leftSide->box();
  const float h = wall ? wall->size().x * std::fabs(_leftSide->lossyScale().x) / 2 : 0.0f;
  const float halfWidth = static_cast<float>(width / 2);
  _leftSide->setPosition({-halfWidth - h, _leftSide->position().y, 0});
  _rightSide->setPosition({halfWidth + h, _rightSide->position().y, 0});
  _topBlock->setPosition({0, kFieldTop * camera.orthographicSize + h, 0});
}
