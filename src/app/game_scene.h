#pragma once
// The "Game" scene: the level in play with its walls, paddle, ball, brick
// field, pickups, score popups and controllers, built from the designer
// values in scenes/game.toml.
#include <filesystem>
#include <iosfwd>

#include "engine/math.h"
#include "engine/runtime.h"

namespace app {

struct GameSceneSettings {
  float cameraHalfHeight = 5.0f; // the camera's orthographic size
  float ballStartSpeed = 4.8f;   // BallScript::_speedY of a new ball
  float ballMaxSpeed = 5.5f;     // BallScript::_maxSpeedY
  engine::Vec2 paddleRegularSize{0.55f, 2.6f};
  engine::Vec2 paddleLargeSize{0.8f, 3.0f};
  engine::Vec2 paddleXLargeSize{1.2f, 3.5f};
  engine::Vec2 colliderRegularSize{1.2f, 0.1f};
  engine::Vec2 colliderLargeSize{1.75f, 0.1f};
  engine::Vec2 colliderXLargeSize{2.6f, 0.2f};
  float distanceBrickSpace = 0.004f; // gap between bricks, share of the visible width
  float pickupFallSpeed = 2.2f;      // world units per second
  float pickupSpin = 120.0f;         // degrees per second
  int popupPoolSize = 160;           // score labels made up front
  // The player's display setting: no shake, confetti or drifting backdrop.
  bool reduceMotion = false;
};

// The designer values from a TOML file. A missing file gives the defaults;
// a value that cannot be used is reported on `warnings` (file, key, value
// and the default used instead) and the default stands.
GameSceneSettings loadGameSceneSettings(const std::filesystem::path& tomlFile,
                                        std::ostream& warnings);

// Builds the scene's objects. Meant to run as the scene's builder
// (Runtime::addScene): the objects wake once all of them exist.
void buildGameScene(engine::Runtime& rt, const GameSceneSettings& s);

} // namespace app
