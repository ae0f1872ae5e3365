#pragma once
// The burst of a breaking brick: swells and fades, then removes itself.
#include "engine/runtime.h"

class ExplosionEffect : public engine::BehaviourOf<ExplosionEffect> {
public:
  float duration = 0.3f; // seconds
  float growth = 1.6f;   // scale at the end, relative to the start

  void start() override;
};
