#pragma once
// The win popup's celebration (a star burst and confetti), built on the
// popup so that it plays whenever the popup opens.
#include "engine/runtime.h"

namespace app {

void buildWinConfetti(engine::Runtime& rt, engine::GameObject& popup);

} // namespace app
