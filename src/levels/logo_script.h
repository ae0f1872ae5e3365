#pragma once
// The studio logo over the start screen: shown for a moment when the game
// starts cold (the ad wrapper, kept for the whole run, does not exist yet),
// hidden at once on a return to the start screen.
#include "engine/runtime.h"

class LogoScript : public engine::BehaviourOf<LogoScript> {
public:
  float _time = 2; // seconds the logo shows

  void awake() override;

private:
  engine::Sequence Show();
};
