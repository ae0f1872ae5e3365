#pragma once
// One bot run of one level, as the prover makes them: the headless
// autoplay of that level and seed (the game's own "Game" scene, the bot,
// the run's one loop), with a store in memory (nothing is written to disk)
// and a watch that records the tightest moment of the run's returns. A run
// is a function of the level file, the seed and the game: the same task
// gives the same result in any process, in any order. The run's random
// source is seeded from the level and the seed together (levels::runSeed).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/game_scene.h"

namespace app {

// A return limit no run reaches: the level is played with nothing in the
// way, to see how many returns the bot needs.
inline constexpr int kNoLimit = 100000;

struct RunTask {
  int level = 1;
  std::uint64_t seed = 1; // of the prover's set: the run plays runSeed(level, seed)
  bool noLimit = false;   // play with kNoLimit returns instead of the file's
};

struct RunResult {
  int level = 0;
  std::uint64_t seed = 0;
  std::string result; // "Won", "Lose", "Timeout", or "Error" (with `error`)
  int score = 0;
  int limit = 0;      // the returns the level started with
  int left = 0;       // LimitLevel at the end
  int needed = 0;     // the least return limit with which this very run goes as it went
  int bricksLeft = 0; // bricksNumber at the end
  int dropped = 0;    // points of the star pickups dropped, caught or not
  double simSeconds = 0;
  long long frames = 0;
  std::string error;

  bool won() const { return result == "Won"; }
};

struct ProverSetup {
  std::filesystem::path levelsDir;
  GameSceneSettings settings;
  double maxSeconds = 600;
};

// The setup for levels in `levelsDir`, with the game's scene settings.
ProverSetup proverSetupFor(std::filesystem::path levelsDir, double maxSeconds);

RunResult runLevel(const RunTask& task, const ProverSetup& setup);

// One line of JSON each way, for results that cross a process boundary.
std::string toJson(const RunResult& r);
std::optional<RunResult> resultFromJson(const std::string& line);
std::string toLine(const RunTask& t);
std::optional<RunTask> taskFromLine(const std::string& line);

} // namespace app
