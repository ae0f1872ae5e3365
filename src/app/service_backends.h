#pragma once
// The platform services behind the game's ads, analytics and reminders,
// and the kept object holding the ad wrapper and the analytics sender.
#include <filesystem>
#include <iosfwd>

#include "app/run_setup.h"
#include "engine/runtime.h"

namespace app {

// Analytics files in `dataDir`; reminders in memory or (a window's) in the
// reminder file there, shown as desktop notifications; the local ad network
// or, without its settings, a scripted one that offers no video. Sets the
// runtime's service pump.
void setUpServices(engine::Runtime& rt, const RunSetup& setup, const std::filesystem::path& dataDir,
                   std::ostream& err);

// Creates the analytics sender and the ad wrapper, kept across scenes, and
// runs their start-up before any screen asks for them.
void startServiceObjects(engine::Runtime& rt, std::string appKey);

} // namespace app
