/*
 * Adds in 64 bits, where two 32-bit values cannot overflow, and clamps the total before it is
 * stored.
 */
#include "services/gold.h"

#include <algorithm>
#include <limits>

#include "levels/keys.h"

std::int32_t plusGold(std::int32_t value, std::int32_t sum) {
  using Limits = std::numeric_limits<std::int32_t>;
  // 2147483647 plus 100 is 2147483747 here and is clamped to 2147483647.
  const std::int64_t total = std::int64_t{value} + sum;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, Limits::min(), Limits::max()));
}

std::int32_t addGold(engine::Store& store, std::int32_t sum) {
  const std::int32_t gold = plusGold(keys::Gold.get(store), sum);
  keys::Gold.set(store, gold);
  return gold;
}
