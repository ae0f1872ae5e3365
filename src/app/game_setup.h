#pragma once
// Builds the runtime the game runs on, with one set of backends: the
// player's store, the game's resources, the diagnostic log, the scenes.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "engine/runtime.h"
#include "platform/desktop_app.h"

namespace app {

// A copy of the saved progress in `dataDir` (empty: the player's data
// folder). Null, with the reason on err, when it cannot be read.
std::unique_ptr<engine::Store> readPlayerStore(const std::string& dataDir, std::ostream& err);

std::unique_ptr<engine::Runtime> makeGame(const Options& opt, bool headless, std::ostream& err);

// Opens the window on the level asked for (or the one to play next).
int playInWindow(engine::Runtime& rt, const Options& opt, const platform::DesktopOptions& d,
                 std::ostream& err);

} // namespace app
