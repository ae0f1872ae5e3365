#pragma once
// Traces where a ball leaving the paddle in a given direction goes: off
// the side walls, the ceiling and blocks, until it meets a brick it can
// break. The autoplay bot uses it to choose where on the paddle to take
// the ball.
#include <vector>

#include "engine/math.h"

namespace app {

struct AimBox {
  engine::Vec2 min, max; // already grown by the ball's radius
  bool breakable;
};

struct AimField {
  float left, right, ceiling; // where the ball's centre turns back
  std::vector<AimBox> boxes;
};

// Index of the first breakable box the path meets within `bounces`
// reflections, or -1.
int traceAim(const AimField& field, engine::Vec2 from, engine::Vec2 dir, int bounces = 6);

} // namespace app
