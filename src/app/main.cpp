// brickbreaker: the game in a window, the autoplay bot headless, and the
// tools for designers, testers and support.
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/level_commands.h"
#include "app/store_tools.h"
#include "levels/keys.h"
#include "platform/desktop_app.h"
#include "platform/headless_run.h"
#include "platform/local_ad_network.h"

int main(int argc, char** argv) {
  app::Options opt;
  if (auto code = app::parseCommandLine(argc, argv, opt)) return *code;

  switch (opt.mode) {
  case app::Mode::LevelInfo: return app::levelInfoCommand(opt.levelArg, opt.levelsDir, std::cout);
  case app::Mode::CheckLevels: return app::checkLevelsCommand(opt.levelsDir, std::cout);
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
  case app::Mode::Script:
  case app::Mode::Replay:
    std::cerr << "brickbreaker: scripts and replays are not built yet\n";
    return app::kExitUsage;
  case app::Mode::Autoplay:
    if (!opt.headless) {
      std::cerr << "brickbreaker: --autoplay in a window is not built yet\n";
      return app::kExitUsage;
    }
    break;
  case app::Mode::Play: break;
  }

  const bool headless = opt.headless;
  auto game = app::makeGame(opt, headless, std::cerr);
  if (!game) return 1;
  engine::Runtime& rt = *game;

  if (headless) {
    if (opt.level) keys::CurrentLevel.set(rt.store(), *opt.level);
    rt.loadSceneNow("Game");
    app::AutoplayOptions a;
    a.levels = opt.levels.value_or(1);
    a.maxSeconds = opt.maxSeconds;
    a.seed = opt.seedGiven ? opt.seed : 1;
    app::AutoplayDriver driver(rt, a, std::cout, std::cerr);
    platform::HeadlessRun run;
    run.driver = &driver;
    run.ads = dynamic_cast<platform::LocalAdNetwork*>(rt.services().ads.get());
    return platform::runHeadless(rt, run);
  }

  platform::DesktopOptions d;
  d.width = opt.width;
  d.height = opt.height;
  d.fullscreen = opt.fullscreen;
  d.audio = opt.audio;
  d.renderer = opt.renderer;
  d.screenshotPath = opt.screenshot;
  d.screenshotAfter = opt.screenshotAfter;
  d.ads = dynamic_cast<platform::LocalAdNetwork*>(rt.services().ads.get());
  return app::playInWindow(rt, opt, d, std::cerr);
}
