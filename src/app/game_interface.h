#pragma once
// The "Game" scene's interface: the heads-up display, the win, lose,
// reward, pause and rate-us popups, laid out with the widget layer and
// wired to the interface controller's fields and handlers.
#include "engine/runtime.h"

class UiManager;

namespace app {

void buildGameInterface(engine::Runtime& rt, UiManager& ui);

} // namespace app
