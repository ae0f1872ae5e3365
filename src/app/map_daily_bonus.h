#pragma once
// The daily bonus on the level map: its button with the countdown under
// it (bottom left), and the calendar panel of nine day cells with the claim
// button, run by the daily bonus controller. The map camera and the back
// key treat the panel as open over the map.
#include <array>
#include <cstdint>

#include "engine/runtime.h"

class DailyBonus;

namespace app {

// The gold of the nine days. It rises through the week so that coming back
// pays: day 1 already buys the large paddle (3), day 7 a fireball or five
// extra returns (6), and the ninth, the end of the calendar, all three
// boosters at once (15).
inline constexpr std::array<std::int32_t, 9> kDailyGold{3, 3, 4, 4, 5, 5, 6, 8, 15};

// The controller with its button and countdown, made before the panels so
// that they cover it.
DailyBonus& buildDailyBonusButton(engine::Runtime& rt, engine::GameObject& canvas);
// The calendar panel, over everything else on the map.
engine::GameObject& buildDailyBonusPanel(engine::Runtime& rt, engine::GameObject& canvas,
                                         DailyBonus& bonus);

} // namespace app
