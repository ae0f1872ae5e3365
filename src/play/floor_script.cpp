/*
 * Forwards solid contacts and sensor overlaps alike to GameManager's FloorCollider, which settles
 * what the loss means.
 */
#include "play/floor_script.h"

#include "play/game_manager.h"

void FloorScript::onContactBegin(engine::GameObject& other) {
  if (GameManager* game = GameManager::Instance.get()) game->FloorCollider(other);
}

void FloorScript::onOverlapBegin(engine::GameObject& other) {
  if (GameManager* game = GameManager::Instance.get()) game->FloorCollider(other);
}
