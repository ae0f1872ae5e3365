#include "ui/ui_manager.h"

#include "levels/levels_manager.h"

engine::Ref<UiManager> UiManager::Instance;

namespace {
constexpr int kLiveReturns = 5;
} // namespace

void UiManager::awake() {
  if (Instance && Instance.get() != this) return;
  Instance = self();
}

void UiManager::CollectBonus(engine::GameObject& bonus) {
  const bool live = bonus.compareTag("Live");
  if (!live && !bonus.compareTag("Star") && !bonus.compareTag("SuperStar")) return;
  if (live)
    if (LevelsManager* levels = LevelsManager::Instance.get()) levels->LimitLevel += kLiveReturns;
  bonus.destroy();
}
