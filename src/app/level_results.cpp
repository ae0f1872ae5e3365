/*
 * Times one level attempt at a time by polling the game's singletons after each step, and renders
 * its end as a JSON line. While idle, a step only looks for an undecided level to start on. While
 * timing, it notes when the brick count changes and waits for a win or loss. That, or abandoning
 * the attempt, returns it to idle.
 */
#include "app/level_results.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "levels/levels_manager.h"
#include "play/game_manager.h"

namespace app {
namespace {

bool decided(GameState s) { return s == GameState::Won || s == GameState::Lose; }

const char* resultName(GameState s) {
  switch (s) {
  case GameState::Won: return "Won";
  case GameState::Lose: return "Lose";
  default: return "Timeout";
  }
}

} // namespace

LevelResults::LevelResults(const engine::Runtime& rt) : rt_(rt) { startIfInPlay(); }

void LevelResults::startIfInPlay() {
  const GameManager* gm = GameManager::Instance.get();
  // A level that stays on Won or Lose must not start timing, or its end would be reported again on
  // later steps.
  if (!gm || decided(gm->CurrentGameState)) return;
  timing_ = true;
  startFrame_ = rt_.frameCount();
  startTime_ = rt_.time();
  bricks_ = gm->bricksNumber;
  lastBrickTime_ = startTime_;
}

std::optional<std::string> LevelResults::afterStep() {
  if (!timing_) {
    startIfInPlay();
    return std::nullopt;
  }
  const GameManager* gm = GameManager::Instance.get();
  if (gm && gm->bricksNumber != bricks_) {
    bricks_ = gm->bricksNumber;
    lastBrickTime_ = rt_.time();
  }
  if (!gm || !decided(gm->CurrentGameState)) return std::nullopt;
  timing_ = false;
  last_ = gm->CurrentGameState;
  return line(last_);
}

std::string LevelResults::abandon() {
  timing_ = false;
  // Playing is undecided, so the line reads Timeout and gains since_last_brick; last_ keeps the
  // previous decided result.
  return line(GameState::Playing);
}

const char* LevelResults::lastResult() const { return resultName(last_); }

std::string LevelResults::line(GameState result) const {
  const GameManager* gm = GameManager::Instance.get();
  const LevelsManager* lm = LevelsManager::Instance.get();
  nlohmann::ordered_json line;
  line["level"] = lm ? lm->LevelNumber : 0;
  line["result"] = resultName(result);
  line["Score"] = gm ? gm->Score : 0;
  line["stars"] = result == GameState::Won && lm ? lm->GetStarsLevel() : 0;
  line["LimitLevel"] = lm ? lm->LimitLevel : 0;
  line["bricksNumber"] = gm ? gm->bricksNumber : 0;
  line["startBricks"] = gm ? gm->startBricks : 0;
  // Rounded to milliseconds: 63.68349 becomes 63.683.
  line["sim_seconds"] = std::round(seconds() * 1000.0) / 1000.0;
  line["frames"] = frames();
  if (result != GameState::Won && result != GameState::Lose)
    line["since_last_brick"] = std::round((rt_.time() - lastBrickTime_) * 1000.0) / 1000.0;
  return line.dump();
}

} // namespace app
