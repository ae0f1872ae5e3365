#include "play/paddle_script.h"

#include <cmath>

#include "play/game_manager.h"
#include "ui/ui_manager.h"

namespace {

constexpr float kWallWidth = 1.1f;   // the limits are the centres of walls this wide
constexpr float kTrailing = 0.35f;   // share of the gap to the finger closed per frame
constexpr float kTouchDepth = 10.0f; // in front of the camera
constexpr float kGrowSeconds = 0.8f;
constexpr float kShrinkSeconds = 0.6f;

} // namespace

engine::Collider* PaddleScript::box() {
  // The booster can resize the paddle before its start-up has run.
  if (!collider) collider = gameObject().box();
  return collider;
}

void PaddleScript::remap(engine::Remap& m) {
  m(paddle);
  collider = nullptr; // the copy has a box of its own
}

void PaddleScript::start() {
  _startPos = gameObject().localPosition();
  collider = gameObject().box();
}

void PaddleScript::update(float /*dt*/) {
  noteWhereFingerCameDown();
  const GameManager* game = GameManager::Instance.get();
  if (game &&
      (game->CurrentGameState == GameState::Start || game->CurrentGameState == GameState::Playing))
    followFinger();

  engine::GameObject& o = gameObject();
  const engine::Collider* c = box();
  const float w = c ? c->size().x * std::fabs(o.lossyScale().x) : 0.0f;
  _scaleX = w;
  engine::Vec3 p = o.localPosition();
  float x = p.x;
  if (leftLimit && rightLimit) {
    const float half = (w + kWallWidth) / 2;
    const float lo = leftLimit->position().x + half;
    const float hi = rightLimit->position().x - half;
    if (x < lo)
      x = lo;
    else if (x > hi)
      x = hi;
  }
  const engine::Vec3 placed{x, _startPos.y, p.z};
  if (placed != p) o.setLocalPosition(placed);
}

void PaddleScript::noteWhereFingerCameDown() {
  // In every state: a finger held from a pause or a growing ball on.
  const engine::InputState& input = rt().input();
  if (input.touchCount() == 0 || input.touch(0).phase != engine::TouchPhase::Began) return;
  const UiManager* ui = UiManager::Instance.get();
  fingerOnInterface_ = ui && ui->blocksTouch(input.touch(0).position);
}

void PaddleScript::followFinger() {
  const engine::InputState& input = rt().input();
  if (input.touchCount() == 0 || fingerOnInterface_) return;
  const engine::Touch& t = input.touch(0);
  if (t.phase != engine::TouchPhase::Moved && t.phase != engine::TouchPhase::Stationary) return;
  const engine::Vec3 world =
      rt().camera().screenToWorld({t.position.x, 0, kTouchDepth}, rt().screen());
  engine::GameObject& o = gameObject();
  o.setPosition(engine::Vec3::lerp(o.position(), {world.x, 0, 0}, kTrailing));
}

void PaddleScript::onContactBegin(engine::GameObject& other) {
  if (GameManager* game = GameManager::Instance.get()) game->PaddleCollider(other);
}

void PaddleScript::onOverlapBegin(engine::GameObject& other) {
  if (GameManager* game = GameManager::Instance.get()) game->PaddleCollider(other);
}

void PaddleScript::resize(engine::Vec2 visual, engine::Vec2 size, float seconds,
                          engine::Ease curve) {
  if (paddle) rt().tweens().scale(*paddle, {visual.x, visual.y, 0}, seconds).ease(curve);
  if (engine::Collider* c = box()) c->setSize(size);
}

void PaddleScript::PaddleLarge() {
  if (!paddle) return;
  const float current = paddle->localScale().x;
  // Already enlarged, or on its way back: go all the way.
  if (current != paddleRegularSize.x) {
    rt().log().write("PaddleLarge xxxxx");
    PaddleExtraLarge();
    return;
  }
  resize(paddleLargeSize, colliderLargeSize, kGrowSeconds, engine::Ease::OutBounce);
  rt().log().line("PaddleLarge ", current, "   ", paddleLargeSize.x);
}

void PaddleScript::PaddleExtraLarge() {
  resize(paddleXLargeSize, colliderXLargeSize, kGrowSeconds, engine::Ease::OutBounce);
}

void PaddleScript::PaddleRegular() {
  resize(paddleRegularSize, colliderRegularSize, kShrinkSeconds, engine::Ease::InBounce);
}
