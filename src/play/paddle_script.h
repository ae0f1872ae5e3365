#pragma once
// The paddle: trails the finger along the bottom between two limits, keeps
// its height, and changes between three sizes (the box at once, the
// picture with a bounce).
#include "engine/runtime.h"

class PaddleScript : public engine::BehaviourOf<PaddleScript> {
public:
  // Set up in the scene: the objects marking the ends of the travel (only
  // their horizontal positions are read) and the visual child.
  engine::ObjRef leftLimit, rightLimit;
  engine::ObjRef paddle;
  engine::Vec2 paddleXLargeSize{1.2f, 3.5f};
  engine::Vec2 paddleLargeSize{0.8f, 3.0f};
  engine::Vec2 paddleRegularSize{0.55f, 2.6f};
  engine::Vec2 colliderXLargeSize{2.6f, 0.2f};
  engine::Vec2 colliderLargeSize{1.75f, 0.1f};
  engine::Vec2 colliderRegularSize{1.2f, 0.1f};

  float _scaleX = 0;        // the box's width, refreshed every frame
  engine::Vec3 _startPos{}; // the paddle's height never leaves this
  engine::Collider* collider = nullptr;

  void start() override;
  void update(float dt) override;
  void onContactBegin(engine::GameObject& other) override;
  void onOverlapBegin(engine::GameObject& other) override;
  void remap(engine::Remap& m) override;

  void PaddleLarge();
  void PaddleExtraLarge();
  void PaddleRegular();

private:
  engine::Collider* box();
  void followFinger();
  void noteWhereFingerCameDown();
  // A finger that came down on the interface (a button, a popup) does not
  // also steer the paddle.
  bool fingerOnInterface_ = false;
  void resize(engine::Vec2 visual, engine::Vec2 box, float seconds, engine::Ease curve);
};
