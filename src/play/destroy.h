#pragma once
// Removes its object once the level is won (or when asked).
#include "engine/runtime.h"

class Destroy : public engine::BehaviourOf<Destroy> {
public:
  void update(float dt) override;
  void DestroyObject();
};
