#pragma once
// The win popup's celebration (star bursts and confetti), built on the
// popup so that it plays whenever the popup opens.
#include <array>

#include "engine/runtime.h"
#include "ui/win_confetti.h"

namespace app {

// `lit`: the popup's lit star images, whose centres are `at` (reference
// units from the popup's top centre).
WinConfetti& buildWinConfetti(engine::Runtime& rt, engine::GameObject& popup,
                              const std::array<engine::ObjRef, 3>& lit,
                              const std::array<engine::Vec2, 3>& at);

} // namespace app
