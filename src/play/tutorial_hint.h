#pragma once
// The first levels' hint: a hand under the paddle that slides left and
// right as a finger drags it, and a warning over the floor that the ball
// must not fall there. It shows while the level is in play and hides
// while a popup is up, so that it never stands over the interface.
//
// The hand drags while a new ball grows onto the paddle (the grow-in
// keeps the frames running then anyway); once the ball rests it stays
// under the paddle, so a level waiting for its launch still lets the
// window sleep.
#include "engine/runtime.h"

class TutorialHint : public engine::BehaviourOf<TutorialHint> {
public:
  // --- Set up in the scene ----------------------------------------------------
  engine::ObjRef paddle;  // the hand follows it
  engine::ObjRef hand;    // a child: the finger picture
  engine::ObjRef warning; // a child: the words over the floor; may be absent
  float swing = 0.9f;     // world units left and right of the paddle's middle
  float period = 2.0f;    // seconds of one drag there and back: the grow-in's
  float below = 0.6f;     // the hand's height under the paddle's middle

  void update(float dt) override;
  bool animating() const override { return dragging_; }
  void remap(engine::Remap& m) override;

private:
  bool dragging_ = false;
  float t_ = 0;
};
