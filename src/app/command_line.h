#pragma once
// What the command line asks for.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

enum class Mode { Play, Autoplay, LevelInfo, CheckLevels, StoreDump, StoreGet };

struct Options {
  Mode mode = Mode::Play;
  std::string dataDir;   // empty: the player's data folder
  std::string levelsDir; // empty: the game's own Levels/
  std::string logFile;   // "-" for stderr; empty: no diagnostic log
  std::optional<int> level;
  std::uint64_t seed = 0; // 0: from the clock
  bool seedGiven = false;
  int levels = 1;
  double maxSeconds = 600;
  std::string levelArg; // level-info N or FILE
  std::string storeKey;
  std::string ads; // "--ads": the local ad network's settings over the file's
  // "--now": where the wall clock starts (seconds since the epoch); none:
  // the system's time at the start.
  std::optional<double> now;
  // Window.
  int width = 540, height = 960;
  bool fullscreen = false;
  bool audio = true;
  std::string renderer = "auto";
  std::string screenshot;
  double screenshotAfter = 1.0;
};

// Parses argv. On --help or an error, prints to stdout/stderr and returns
// the exit code to leave with.
std::optional<int> parseCommandLine(int argc, char** argv, Options& out);

} // namespace app
