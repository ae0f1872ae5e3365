#pragma once
// Puts the side walls just outside the screen's edges and the top wall
// above the brick field, so that the field fits every aspect ratio.
#include "engine/runtime.h"

class LimitScreenMove : public engine::BehaviourOf<LimitScreenMove> {
public:
  engine::ObjRef _leftSide, _rightSide, _topBlock;

  void start() override;
  // Where the top wall's lower face stands once placed, for the camera and
  // screen now (the field builder keeps the bricks below it; it runs before
  // the walls are placed).
  float TopFaceY() const;

private:
  float halfWallWidth() const;
  float topWallY() const;
};
