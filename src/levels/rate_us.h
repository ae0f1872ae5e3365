#pragma once
// The rate button of the rate prompt: remembers that the player went to
// rate the game, opens the store page where there is one, and reports it.
#include "engine/runtime.h"

class RateUs : public engine::BehaviourOf<RateUs> {
public:
  void Rateus();
};
