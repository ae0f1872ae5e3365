#pragma once
// The "Map" scene until the scrolling level map exists: the level to play
// next and a button that plays it, so the map button never leads to a
// dead end.
#include "engine/runtime.h"

namespace app {

void buildMapScene(engine::Runtime& rt);

} // namespace app
