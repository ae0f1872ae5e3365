#pragma once
// The ball's flame: keeps pointing the same way whatever the ball does.
#include "engine/runtime.h"

class Fireball : public engine::BehaviourOf<Fireball> {
public:
  void update(float dt) override;
};
