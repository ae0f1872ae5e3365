#pragma once
// What the command line asks for. Exit codes, the same for every command:
// 0 ok, 1 a failed run or check, 2 bad usage (an unknown option, a value
// the option cannot take, options that do not go together, a script that
// cannot be read or parsed).
#include <cstdint>
#include <optional>
#include <string>

#include "app/levels_command.h"

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

enum class Mode {
  Play,     // a player at the window
  Autoplay, // the bot plays (headless, or a demo in a window)
  Script,   // a script drives the game
  Replay,   // a recording plays back
  LevelInfo,
  CheckLevels,
  StoreDump,
  StoreGet,
  StoreSet,
  StoreDelete,
  // `levels generate|prove|calibrate|sheet` and the prover's child processes.
  LevelsGenerate,
  LevelsProve,
  LevelsCalibrate,
  LevelsSheet,
  LevelsWorker,
};

struct Options {
  Mode mode = Mode::Play;
  bool headless = false; // simulated time, no window
  // Empty: the player's data folder in a window; headless runs and
  // replays get a scratch folder of their own.
  std::string dataDir;
  std::string levelsDir; // empty: the game's own Levels/
  bool strict = false;   // check-levels: warnings fail the check too
  std::string logFile;   // "-" for stderr; empty: no diagnostic log
  std::optional<int> level;
  std::uint64_t seed = 0; // 0: from the clock
  bool seedGiven = false;
  std::optional<int> levels; // autoplay; none: 1 headless, no end in a window
  double maxSeconds = 600;
  std::string levelArg; // level-info N or FILE
  std::string storeKey;
  std::string storeValue; // store set: a whole number (checked), or a text with --text
  bool storeText = false;
  std::string ads; // "--ads": the local ad network's settings over the file's
  // "--now": where the wall clock starts (seconds since the epoch); none:
  // the system's time at the start.
  std::optional<double> now;
  std::string script; // "--script FILE"
  std::string record; // "--record FILE"
  std::string replay; // "--replay FILE"
  bool replayAnyway = false;
  bool replayOver = false;  // a replay over the progress a --data-dir folder holds
  LevelsOptions levelsTool; // `levels generate|prove|calibrate|sheet`
  // The window, or headless the virtual screen.
  int width = 540, height = 960;
  bool sizeGiven = false;
  bool fullscreen = false;
  bool audio = true;
  std::string renderer = "auto";
  std::string screenshot;
  double screenshotAfter = 1.0;
  bool stats = false; // the window's frame report on stdout at exit
};

// Parses argv. On --help or an error, prints to stdout/stderr and returns
// the exit code to leave with (0 for help, kExitUsage for an error).
std::optional<int> parseCommandLine(int argc, char** argv, Options& out);

} // namespace app
