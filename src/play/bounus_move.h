#pragma once
// A falling pickup: falls while the level is in play, hangs still when it
// is not, and goes once the level is lost.
#include "engine/runtime.h"

class BounusMove : public engine::BehaviourOf<BounusMove> {
public:
  float Speed = 2.0f; // world units per second

  void update(float dt) override;
  // Falls only while the level is in play.
  bool animating() const override;
};
