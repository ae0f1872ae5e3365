#pragma once
// Builds the runtime the game runs on, with one set of backends: the
// player's store, the game's resources, the diagnostic log, the scenes.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/game_scene.h"
#include "app/run_setup.h"
#include "engine/runtime.h"
#include "platform/window/desktop_app.h"

namespace app {

// The setup of a run the options ask for: the settings file's ads (with
// --ads over them), the seeds (given, or from the clock in a window; 1
// headless), the wall clock's start (--now, or the system's time).
RunSetup setupFor(const Options& opt, bool headless, std::ostream& err);

// The game's three screens, as every run of the game has them: whichever
// comes first makes the kept service objects (the ad wrapper and the
// analytics sender).
void addGameScenes(engine::Runtime& rt, const GameSceneSettings& settings,
                   const std::string& adsAppKey);

std::unique_ptr<engine::Runtime> makeGame(const Options& opt, const RunSetup& setup,
                                          std::ostream& err);
std::unique_ptr<engine::Runtime> makeGame(const Options& opt, bool headless, std::ostream& err);

// Before the game starts (and stores anything): every level file is there,
// and --level names one of them. The exit code to leave with when not (1:
// the level files are broken, 2: no such level), with the reason on err.
std::optional<int> checkLevelChoice(const Options& opt, std::ostream& err);

// Opens the window on the game `prepare` makes meanwhile on another thread
// (see platform::DesktopWindow::open).
int playInWindow(const std::function<platform::DesktopWindow::Prepared()>& prepare,
                 const platform::DesktopOptions& d, std::ostream& err);

} // namespace app
