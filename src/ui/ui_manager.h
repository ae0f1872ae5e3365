#pragma once
// The in-level interface controller. For now only the end of a caught
// bonus: the flight to its counter comes with the heads-up display.
#include "engine/runtime.h"

class UiManager : public engine::BehaviourOf<UiManager> {
public:
  static engine::Ref<UiManager> Instance;

  void awake() override;

  // A caught star, super star or extra-returns pickup. Until the flight to
  // the counters exists it goes at once, and a "Live" adds its five returns
  // at once too.
  void CollectBonus(engine::GameObject& bonus);
};
