// brickbreaker: the game in a window or headless (a player, the bot, a
// script, a replay), and the tools for designers, testers and support.
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/level_commands.h"
#include "app/levels_command.h"
#include "app/run.h"
#include "app/store_tools.h"

// Parses the command line into one Options and hands it to the function for the chosen mode, whose
// result becomes the exit code. Tool modes return from inside the switch; the four game modes
// break out of it to the level check and then runGame.
int main(int argc, char** argv) {
  app::Options opt;
  // Any code ends the program here, 0 included, since the test is whether there is one, not its
  // value.
  if (auto code = app::parseCommandLine(argc, argv, opt)) return *code;

  switch (opt.mode) {
  case app::Mode::LevelInfo: return app::levelInfoCommand(opt.levelArg, opt.levelsDir, std::cout);
  case app::Mode::CheckLevels: return app::checkLevelsCommand(opt.levelsDir, opt.strict, std::cout);
  case app::Mode::LevelsGenerate: return app::levelsGenerate(opt.levelsTool, std::cout, std::cerr);
  case app::Mode::LevelsProve: return app::levelsProve(opt.levelsTool, std::cout, std::cerr);
  case app::Mode::LevelsCalibrate:
    return app::levelsCalibrate(opt.levelsTool, std::cout, std::cerr);
  case app::Mode::LevelsSheet: return app::levelsSheet(opt.levelsTool, std::cout, std::cerr);
  case app::Mode::LevelsWorker: return app::levelsWorker(opt.levelsTool);
  case app::Mode::StoreDump:
  case app::Mode::StoreGet: {
    auto store = app::readPlayerStore(opt.dataDir, std::cerr);
    if (!store) return 1;
    if (opt.mode == app::Mode::StoreDump) {
      app::dumpStore(*store, std::cout);
      return 0;
    }
    return app::printStoreValue(*store, opt.storeKey, std::cout, std::cerr);
  }
  case app::Mode::StoreSet:
  case app::Mode::StoreDelete: return app::changePlayerStore(opt, std::cerr);
  // Listed by name rather than under a default, so that a compiler can warn about a new mode
  // without a case.
  case app::Mode::Script:
  case app::Mode::Replay:
  case app::Mode::Autoplay:
  case app::Mode::Play: break;
  }
  if (auto code = app::checkLevelChoice(opt, std::cerr)) return *code;
  return app::runGame(opt, std::cout, std::cerr);
}
