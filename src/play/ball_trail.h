#pragma once
// The light a ball leaves behind it as it flies, and the embers of a ball
// in fire mode: points handed to the effects' pool as the ball covers
// ground (none while it rests or is held).
#include "engine/runtime.h"

class BallTrail : public engine::BehaviourOf<BallTrail> {
public:
  float spacing = 0.1f;     // world units between two points of light
  float size = 0.26f;       // a point's size, world units
  float emberEvery = 0.05f; // seconds between embers in fire mode

  void start() override;
  void lateUpdate(float dt) override;

private:
  engine::Vec3 _last{};
  float _emberIn = 0;
};
