#pragma once
// A stand-in level for measuring the window: a full field of 14 x 10
// bricks of every kind, balls bouncing and breaking them, a paddle
// following the lowest ball, and an interface with labels, a bar, stars
// and a button. Built with the engine only, like the game's own scene.
#include "engine/runtime.h"

namespace bench {

struct DemoLevel {
  int rows = 14;
  int balls = 3;
  bool hud = true;
};

void buildDemoLevel(engine::Runtime& rt, const DemoLevel& level);

} // namespace bench
