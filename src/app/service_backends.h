#pragma once
// The platform services behind the game's ads, analytics and reminders,
// and the kept object holding the ad wrapper and the analytics sender.
#include <filesystem>
#include <iosfwd>

#include "app/command_line.h"
#include "engine/runtime.h"

namespace app {

// Analytics files and pending reminders in `dataDir`; the local ad network
// in a window, a scripted one headless (the bot plays without ads). Sets
// the runtime's service pump.
void setUpServices(engine::Runtime& rt, const Options& opt, bool headless,
                   const std::filesystem::path& dataDir, std::ostream& err);

// Creates the analytics sender and the ad wrapper, kept across scenes, and
// runs their start-up before any screen asks for them.
void startServiceObjects(engine::Runtime& rt, std::string appKey);

} // namespace app
