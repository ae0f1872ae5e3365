#pragma once
// A short swell of its object's picture (the picture only: its body and
// shape stay as they are), the answer to a tap that cannot act yet, such
// as one while the ball is still growing in on the paddle.
#include "engine/runtime.h"

class TapPulse : public engine::BehaviourOf<TapPulse> {
public:
  float seconds = 0.3f; // out and back
  float swell = 0.35f;  // of the picture's size, at the top of the pulse

  // Starts a pulse, or starts it over from where it is.
  void pulse();
  bool pulsing() const { return t_ >= 0; }

  void update(float dt) override;
  bool animating() const override { return pulsing(); }

private:
  float t_ = -1;        // seconds into the pulse; below 0: none
  engine::Vec2 rest_{}; // the picture's size outside a pulse
};
