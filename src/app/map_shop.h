#pragma once
// The booster shop on the map's play popup: a row of three booster
// buttons (fireball, large paddle, five extra returns), each with its
// icon, its price and a check mark while bought, and the shop controller
// they run.
#include "engine/runtime.h"

namespace app {

// Adds the row to the play popup, `top` reference units below its top edge.
void buildBoosterShop(engine::Runtime& rt, engine::GameObject& playPopup, float top);

} // namespace app
