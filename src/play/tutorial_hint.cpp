#include "play/tutorial_hint.h"

#include <algorithm>
#include <cmath>

#include "engine/remap.h"
#include "play/game_manager.h"
#include "ui/ui_manager.h"

namespace {

// The states in which a ball is on the field or about to be.
bool inPlay(GameState s) {
  return s == GameState::PreStart || s == GameState::Start || s == GameState::Playing ||
         s == GameState::Again;
}

void setShown(const engine::ObjRef& o, bool on) {
  if (o && o->activeSelf() != on) o->setActive(on);
}

} // namespace

void TutorialHint::update(float dt) {
  const GameManager* game = GameManager::Instance.get();
  const UiManager* ui = UiManager::Instance.get();
  const bool show = game && inPlay(game->CurrentGameState) && !(ui && ui->popupShown());
  setShown(hand, show);
  setShown(warning, show);
  const bool growing = show && (game->CurrentGameState == GameState::PreStart ||
                                game->CurrentGameState == GameState::Again);
  if (growing && !dragging_) t_ = 0; // each new ball gets the whole drag
  dragging_ = growing;
  if (!show || !paddle || !hand) return;
  // One drag there and back, ending under the paddle's middle.
  if (dragging_) t_ = std::min(t_ + dt, period);
  const engine::Vec3 at = paddle->position();
  const float x = at.x + swing * std::sin(6.2831853f * t_ / period);
  hand->setPosition({x, at.y - below, hand->position().z});
}

void TutorialHint::remap(engine::Remap& m) {
  m(paddle);
  m(hand);
  m(warning);
}
