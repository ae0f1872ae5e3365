#pragma once
// The floor below the paddle: everything that reaches it is lost.
#include "engine/runtime.h"

class FloorScript : public engine::BehaviourOf<FloorScript> {
public:
  void onContactBegin(engine::GameObject& other) override;
  void onOverlapBegin(engine::GameObject& other) override;
};
