/*
 * Names the cell on each call but marks it one way: false does not restore the unclaimed look.
 */
#include "services/daily_model.h"

void DailyModel::SetUsed(bool result, std::string_view name) {
  Name = name;
  if (!result) return;
  if (auto* picture = gameObject().get<engine::Image>()) picture->sprite = _usedBonusImage;
  if (engine::GameObject* mark = _usedBonus.get()) mark->setActive(true);
}
