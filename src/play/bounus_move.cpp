/*
 * Moves the pickup from its own update by Speed along its rotated down axis, and reads
 * GameManager's state to fall, hang or be destroyed.
 */
#include "play/bounus_move.h"

#include <cmath>

#include "play/game_manager.h"

bool BounusMove::animating() const {
  const GameManager* game = GameManager::Instance.get();
  return game && game->CurrentGameState == GameState::Playing && Speed != 0.0f;
}

void BounusMove::update(float dt) {
  const GameManager* game = GameManager::Instance.get();
  if (!game) return;
  engine::GameObject& o = gameObject();
  if (game->CurrentGameState == GameState::Playing) {
    // Along the object's own downward axis.
    const float r = o.rotation() * engine::kDegToRad;
    const float step = Speed * dt;
    // At rotation 0 this is straight down; at 90 degrees it is towards positive x.
    o.setPosition(o.position() + engine::Vec3{std::sin(r) * step, -std::cos(r) * step, 0});
  }
  if (game->CurrentGameState == GameState::Lose) o.destroy();
}
