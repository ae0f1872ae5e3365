/*
 * Places the three walls from the camera's view, moving each side wall out by half its width so
 * that its inner face meets the screen's edge. Heights are computed on demand, so they can be
 * asked before start() runs.
 */
#include "play/limit_screen_move.h"

#include <cmath>

namespace {
constexpr float kFieldTop = 0.65f; // of the camera's half-height; the bricks start there too
} // namespace

void LimitScreenMove::start() {
  if (!_leftSide || !_rightSide || !_topBlock) return;
  const double width = rt().camera().visibleWidth(rt().screen());
  const float h = halfWallWidth();
  const float halfWidth = static_cast<float>(width / 2);
  _leftSide->setPosition({-halfWidth - h, _leftSide->position().y, 0});
  _rightSide->setPosition({halfWidth + h, _rightSide->position().y, 0});
  _topBlock->setPosition({0, topWallY(), 0});
}

float LimitScreenMove::halfWallWidth() const {
  const engine::Collider* wall = _leftSide ? _leftSide->box() : nullptr;
  return wall ? wall->size().x * std::fabs(_leftSide->lossyScale().x) / 2 : 0.0f;
}

float LimitScreenMove::topWallY() const {
  return kFieldTop * rt().camera().orthographicSize + halfWallWidth();
}

// With a half-height of 5 and 1 by 1 centred boxes at scale 1, the wall's centre is at 3.75 and
// this face at 3.25.
float LimitScreenMove::TopFaceY() const {
  const engine::Collider* box = _topBlock ? _topBlock->box() : nullptr;
  if (!box) return topWallY();
  const float scale = std::fabs(_topBlock->lossyScale().y);
  return topWallY() + (box->offset().y - box->size().y / 2) * scale;
}
