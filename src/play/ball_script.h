#pragma once
// Every ball: one constant speed while in play, never a near-horizontal
// path, steering off the paddle, escape from block traps, held still
// while paused (it neither moves nor touches anything), and the fire
// mode's flame and flag.
#include <cstdint>

#include "engine/runtime.h"

class BallScript : public engine::BehaviourOf<BallScript> {
public:
  std::int32_t countHitBlock = 0; // block contacts since the last paddle return
  engine::Vec3 velocityTemp{};    // where a paused ball is held; zero: none
  engine::RigidBody* _rigidbody = nullptr;
  float _speedY = 4.8f;    // the ball's speed; grows off the paddle
  float _maxSpeedY = 5.5f; // returns stop adding speed above this
  engine::ObjRef fireBall; // the flame child
  bool isFireBall = false;

  void start() override;
  void fixedUpdate(float dt) override;
  void onContactBegin(engine::GameObject& other) override;
  void onOverlapBegin(engine::GameObject& other) override;
  void remap(engine::Remap& m) override;

  void StartBall();
  void StartRandom();
  void SetFireBall(bool flag);
  void MoveFireBehindBall();
  void StopBall();
  void TriggerForSec(bool flag);
  engine::Sequence ChangeBrickToTigger(engine::ObjRef brick, float time, bool flag);

private:
  engine::RigidBody* body();
  void keepInPlay(engine::RigidBody& body);
  void holdInPlace(engine::RigidBody& body);

  bool _held = false;           // a pause holds the ball at velocityTemp
  engine::Vec2 _heldVelocity{}; // its velocity when the hold began
};
