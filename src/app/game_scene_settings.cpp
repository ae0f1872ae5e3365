// Reading the "Game" scene's designer values from scenes/game.toml.
#include <ostream>
#include <string>

#include "app/game_scene.h"
#include "app/settings_reader.h"

namespace app {
namespace {

// Each field arrives holding its struct default, so a key the reader turns down leaves that
// default standing. The trailing numbers bound what a key may hold: a brick gap of 0.05 is the
// widest accepted, and a popup pool of 0 is allowed. reduceMotion has no key here; makeGame fills
// it in from the player's settings.
void read(SettingsReader& r, GameSceneSettings& s) {
  r.number("camera.half_height", s.cameraHalfHeight, 1.0f, 50.0f);
  r.number("ball.start_speed", s.ballStartSpeed, 0.5f, 30.0f);
  r.number("ball.max_speed", s.ballMaxSpeed, 0.5f, 30.0f);
  r.pair("paddle.regular_size", s.paddleRegularSize, 20.0f);
  r.pair("paddle.large_size", s.paddleLargeSize, 20.0f);
  r.pair("paddle.xlarge_size", s.paddleXLargeSize, 20.0f);
  r.pair("paddle.collider_regular_size", s.colliderRegularSize, 20.0f);
  r.pair("paddle.collider_large_size", s.colliderLargeSize, 20.0f);
  r.pair("paddle.collider_xlarge_size", s.colliderXLargeSize, 20.0f);
  r.number("levels.brick_gap", s.distanceBrickSpace, 0.0f, 0.05f);
  r.number("pickups.fall_speed", s.pickupFallSpeed, 0.1f, 50.0f);
  r.number("pickups.spin", s.pickupSpin, -3600.0f, 3600.0f);
  r.integer("popups.initial_size", s.popupPoolSize, 0, 1000);
}

} // namespace

GameSceneSettings loadGameSceneSettings(const std::filesystem::path& tomlFile,
                                        std::ostream& warnings) {
  GameSceneSettings s;
  std::string text;
  const auto table = parseSettingsFile(tomlFile, text, "using the default scene values", warnings);
  if (!table) return s;
  SettingsReader reader(*table, tomlFile.string(), text, warnings);
  read(reader, s);
  // Comes after read has asked for every key the scene knows, so that what counts as unknown is
  // settled by then.
  reader.reportUnknown();
  return s;
}

} // namespace app
