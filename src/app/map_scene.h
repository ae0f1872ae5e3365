#pragma once
// The "Map" scene: the level map, a tall world-space column of level
// buttons along a winding road that the camera scrolls, with the gold, the
// way back to the start screen, the settings and the rate button on top,
// and the play popup that starts a level.
#include "engine/runtime.h"

namespace app {

// Every level the game ships (levels::lastLevel) gets a button.
void buildMapScene(engine::Runtime& rt);

} // namespace app
