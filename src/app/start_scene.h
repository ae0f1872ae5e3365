#pragma once
// The "Start" scene, the first screen: the title, a loading bar that fills
// while the next screen loads behind it, and on a cold start the logo over
// everything for a moment.
#include <functional>

#include "engine/runtime.h"

namespace app {

// `services` makes the objects kept for the whole run (the ad wrapper and
// the analytics sender) when they do not exist yet; it runs after the logo
// is made, so that the logo finds no ad wrapper on a cold start.
void buildStartScene(engine::Runtime& rt, const std::function<void(engine::Runtime&)>& services);

} // namespace app
