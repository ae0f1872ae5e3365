#pragma once
// The game's runs: a player at the window, the autoplay bot, a script, a
// recording played back; headless (simulated time) or in a window (real
// time), recorded when asked.
#include <iosfwd>

#include "app/command_line.h"

namespace app {

// Runs what the options ask for; the exit code.
int runGame(const Options& opt, std::ostream& out, std::ostream& err);

} // namespace app
