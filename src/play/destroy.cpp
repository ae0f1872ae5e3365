/*
 * Polls the game state in each update and destroys its object on Won.
 */
#include "play/destroy.h"

#include "play/game_manager.h"

void Destroy::update(float /*dt*/) {
  const GameManager* game = GameManager::Instance.get();
  if (game && game->CurrentGameState == GameState::Won) gameObject().destroy();
}

void Destroy::DestroyObject() { gameObject().destroy(); }
