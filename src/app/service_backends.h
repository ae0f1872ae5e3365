#pragma once
// The platform services behind the game's ads, analytics and reminders,
// and the kept object holding the ad wrapper and the analytics sender.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/run_setup.h"
#include "engine/runtime.h"

namespace app {

// Analytics files in `dataDir`; reminders in memory or (a window's) in the
// reminder file there, shown as desktop notifications; the local ad network
// or, without its settings, a scripted one that offers no video. Sets the
// runtime's service pump.
void setUpServices(engine::Runtime& rt, const RunSetup& setup, const std::filesystem::path& dataDir,
                   std::ostream& err);

// Creates the analytics sender, the ad wrapper and the notice of progress
// that could not be saved, kept across scenes, when they do not exist yet
// (a scene builder calls it; they start with the scene).
void addServiceObjects(engine::Runtime& rt, const std::string& appKey);
// The notice of progress that could not be saved, on a canvas of its own.
void addSaveNotice(engine::Runtime& rt);

// The services of a bot run that keeps nothing (the prover's): the same as
// setUpServices headless, but no analytics files.
void setUpBotServices(engine::Runtime& rt, const RunSetup& setup);

} // namespace app
