#pragma once
// The platform services behind the game's ads, analytics and reminders,
// and the kept object holding the ad wrapper and the analytics sender.
#include <filesystem>
#include <iosfwd>

#include "app/command_line.h"
#include "engine/runtime.h"

namespace app {

// Analytics files in `dataDir`; in a window, pending reminders there too
// (shown as desktop notifications) and the local ad network; headless, the
// bot's reminders stay in memory and its ad network is scripted (no ads).
// Sets the runtime's service pump.
void setUpServices(engine::Runtime& rt, const Options& opt, bool headless,
                   const std::filesystem::path& dataDir, std::ostream& err);

// Creates the analytics sender and the ad wrapper, kept across scenes, and
// runs their start-up before any screen asks for them.
void startServiceObjects(engine::Runtime& rt, std::string appKey);

} // namespace app
