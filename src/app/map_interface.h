#pragma once
// The level map's screen-space interface: the top bar (back to the start
// screen, the gold, the settings), the rate button, the play popup, the
// settings panel, the rate thank-you, the booster shop on the play popup
// and the daily bonus, wired to the map controller.
#include "engine/runtime.h"
#include "levels/map_manager.h"

namespace app {

void buildMapInterface(engine::Runtime& rt, Map_Manager& map);

} // namespace app
