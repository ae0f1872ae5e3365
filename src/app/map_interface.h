#pragma once
// The level map's screen-space interface: the top bar (back to the start
// screen, the gold, the settings), the rate button, the play popup, the
// settings panel, the booster shop on the play popup, the daily bonus and
// the "my level" button, wired to the map controller and the camera.
#include "engine/runtime.h"
#include "levels/map_camera.h"
#include "levels/map_manager.h"

namespace app {

void buildMapInterface(engine::Runtime& rt, Map_Manager& map, MapCamera& camera);

} // namespace app
