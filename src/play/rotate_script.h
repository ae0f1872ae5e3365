#pragma once
// Spins its object about the depth axis, in every state.
#include "engine/runtime.h"

class RotateScript : public engine::BehaviourOf<RotateScript> {
public:
  float speed = 90.0f; // degrees per second

  void update(float dt) override;
  bool animating() const override { return speed != 0.0f; }
};
