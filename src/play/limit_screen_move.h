#pragma once
// Puts the side walls just outside the screen's edges and the top wall
// above the brick field, so that the field fits every aspect ratio.
#include "engine/runtime.h"

class LimitScreenMove : public engine::BehaviourOf<LimitScreenMove> {
public:
  engine::ObjRef _leftSide, _rightSide, _topBlock;

  void start() override;
};
