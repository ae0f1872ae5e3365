#include "play/ball_script.h"

#include "play/block_script.h"
#include "play/effects.h"
#include "play/game_manager.h"

namespace {

constexpr int kBlockHitsToEscape = 3;
constexpr float kFlatVelocity = 0.8f; // |vy| up to this counts as flat
constexpr float kMinLift = 0.9f;      // a flat ball leaves at least this steep
constexpr float kRandomMin = 0.2f;    // smallest component of a random restart
constexpr float kSpeedStep = 0.1f;    // added per paddle return
constexpr float kPassableSeconds = 0.4f;
constexpr float kFlameOffset = 2.0f;

} // namespace

engine::RigidBody* BallScript::body() {
  if (!_rigidbody) _rigidbody = gameObject().body();
  return _rigidbody;
}

void BallScript::remap(engine::Remap& m) {
  m(fireBall);
  _rigidbody = nullptr; // the copy has a body of its own
}

void BallScript::start() {
  _rigidbody = gameObject().body();
  if (_rigidbody) _rigidbody->setVelocity({0, 0});
  isFireBall = false; // the flame stays as it is
  velocityTemp = {};
  _held = false;
}

void BallScript::fixedUpdate(float /*dt*/) {
  const GameManager* game = GameManager::Instance.get();
  engine::RigidBody* rb = body();
  if (!game || !rb) return;
  if (game->CurrentGameState == GameState::Playing)
    keepInPlay(*rb);
  else if (game->CurrentGameState == GameState::Pause)
    holdInPlace(*rb);
}

void BallScript::keepInPlay(engine::RigidBody& rb) {
  if (!rb.interpolate()) rb.setInterpolate(true);
  if (_held) {
    // On from where the pause held it, the way it was going.
    rb.setVelocity(_heldVelocity);
    _held = false;
  }
  if (velocityTemp != engine::Vec3{}) velocityTemp = {};
  if (countHitBlock < kBlockHitsToEscape)
    rb.setVelocity(rb.velocity().normalized() * _speedY);
  else
    StartRandom();
  if (gameObject().parent()) gameObject().setParent(nullptr, true);

  // A flat path would take forever to come back: tilt it up or down.
  const engine::Vec2 v = rb.velocity();
  if (v.y >= -kFlatVelocity && v.y <= kFlatVelocity) {
    const float lift = rt().random().range(kMinLift, _speedY);
    rb.setVelocity({v.x, v.y >= 0 ? lift : -lift});
  }
}

void BallScript::holdInPlace(engine::RigidBody& rb) {
  if (!_held) {
    _held = true;
    velocityTemp = gameObject().position();
    _heldVelocity = rb.velocity();
    rt().log().line("Ball held at ", velocityTemp.x, ", ", velocityTemp.y);
  }
  // Standing still, the step neither moves it nor starts a contact: a
  // paused ball breaks no brick and spends no return.
  rb.setVelocity({0, 0});
  gameObject().setPosition(velocityTemp);
  rb.setInterpolate(false);
}

void BallScript::StartRandom() {
  engine::Random& random = rt().random();
  const float x = random.range(kRandomMin, _speedY);
  const float y = random.range(kRandomMin, _speedY);
  if (engine::RigidBody* rb = body()) rb->setVelocity({x, y});
  rt().log().line("Ball is Random Velocity  block is:", countHitBlock);
  countHitBlock = 0;
}

void BallScript::onContactBegin(engine::GameObject& other) {
  if (other.compareTag("Brick")) {
    const Block_Script* brick = other.getInChildren<Block_Script>();
    if (brick && brick->CurrentType == TypeBrick::block && ++countHitBlock >= kBlockHitsToEscape) {
      // Let the trapping block go for a moment; the next step restarts the ball.
      startSequence(ChangeBrickToTigger(other.handle(), 0, true));
      startSequence(ChangeBrickToTigger(other.handle(), kPassableSeconds, false));
    }
  }
  if (other.compareTag("Paddle")) {
    // Where the ball meets the paddle steers it.
    const engine::Vec2 away = (gameObject().position() - other.position()).xy();
    if (engine::RigidBody* rb = body()) rb->setVelocity(away.normalized() * _speedY);
    countHitBlock = 0;
    if (_speedY < _maxSpeedY) _speedY += kSpeedStep;
  }
  if (GameManager* game = GameManager::Instance.get()) game->BallCollider(other);
}

void BallScript::onOverlapBegin(engine::GameObject& other) {
  // A fireball going through a brick: the picture feels it.
  if (isFireBall && other.compareTag("Brick"))
    if (Effects* fx = Effects::Instance.get()) fx->FireHit();
  if (GameManager* game = GameManager::Instance.get()) game->BallCollider(other);
}

engine::Sequence BallScript::ChangeBrickToTigger(engine::ObjRef brick, float time, bool flag) {
  // The wait runs in effect time, so that a pause keeps the block as it is.
  if (const GameManager* game = GameManager::Instance.get()) {
    const double until = game->effectTime() + time;
    do co_await engine::NextFrame{};
    while (GameManager::Instance && GameManager::Instance->effectTime() < until);
  } else {
    co_await engine::Wait{time};
  }
  if (!brick) co_return;
  if (engine::Collider* box = brick->box()) box->setSensor(flag);
}

void BallScript::StartBall() {
  if (engine::RigidBody* rb = body()) rb->setVelocity({0, _speedY});
}

void BallScript::SetFireBall(bool flag) {
  engine::GameObject* flame = fireBall.get();
  if (flame) {
    rt().log().line(flame->activeSelf());
    flame->setActive(flag);
  }
  isFireBall = flag;
  rt().log().write("Fireball");
}

void BallScript::MoveFireBehindBall() {
  engine::GameObject* flame = fireBall.get();
  if (!flame) return;
  const engine::Vec3 p = flame->localPosition();
  flame->setLocalPosition({p.x, p.y, p.z - kFlameOffset});
}

void BallScript::StopBall() {
  if (engine::RigidBody* rb = body()) rb->setVelocity({0, 0});
}

void BallScript::TriggerForSec(bool flag) {
  if (engine::Collider* c = gameObject().circle()) c->setSensor(flag);
}
