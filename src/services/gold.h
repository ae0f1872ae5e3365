#pragma once
// The player's gold in the store: every change goes through here, so that a
// balance near the limits of its 32-bit value stops there instead of
// wrapping round to the other end.
#include <cstdint>

#include "engine/store.h"

// Adds `sum` (negative: takes it away) to the stored "Gold" and returns the
// new balance.
std::int32_t addGold(engine::Store& store, std::int32_t sum);

// `value` plus `sum`, held within the 32-bit range.
std::int32_t plusGold(std::int32_t value, std::int32_t sum);
