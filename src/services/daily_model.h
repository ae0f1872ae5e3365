#pragma once
// One day cell of the daily bonus calendar: the gold it pays, the store key
// of its claim flag, and how it shows once claimed (its own picture
// changes and its claimed mark appears).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime.h"
#include "engine/widgets.h"

class DailyModel : public engine::BehaviourOf<DailyModel> {
public:
  // --- Set up in the scene ----------------------------------------------------
  engine::SpriteId _usedBonusImage = engine::kNoSprite; // the cell's picture once claimed
  engine::ObjRef _usedBonus;                            // the claimed mark
  std::int32_t GoldAmount = 0;
  // The store key of the claim flag ("day3" for the third cell); the
  // calendar sets it for every cell up to the next to claim.
  std::string Name;

  // Stores `name`; with `result` true the cell shows as claimed.
  void SetUsed(bool result, std::string_view name);
};
