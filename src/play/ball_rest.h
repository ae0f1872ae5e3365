#pragma once
// A ball riding on the paddle rides higher than it looks: play keeps its
// body a fixed height above the paddle, which leaves a gap between the
// pictures. While it rides, its picture (and the pictures of its children,
// the flame) is drawn sitting on the paddle's picture; once it flies, the
// picture eases back onto the body over a few frames. Drawing only: the
// body, its shape and what play sees stay where they are.
#include "engine/runtime.h"

class BallRest : public engine::BehaviourOf<BallRest> {
public:
  float easeSeconds = 0.15f; // picture back onto the body after the launch

  void lateUpdate(float dt) override;
  bool animating() const override { return !_riding && _easeLeft > 0; }

private:
  // The drop that puts the ball's picture on the paddle's picture; 0 when
  // the ball does not ride on a paddle.
  float dropOnPaddle() const;
  void apply(float drop);

  bool _riding = false;
  float _drop = 0;       // how far the pictures are drawn below the body
  float _launchDrop = 0; // the drop when the ball left the paddle
  float _easeLeft = 0;
};
