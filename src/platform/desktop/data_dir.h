#pragma once
// Where the game keeps what it writes for the player: the progress store,
// analytics files and pending reminders.
#include <filesystem>
#include <string>

namespace platform {

// $XDG_DATA_HOME/brickbreaker, else ~/.local/share/brickbreaker.
std::filesystem::path defaultDataDir();

// The folder given on the command line, or the default one when none was.
std::filesystem::path dataDirOr(const std::string& given);

// The progress store inside a data folder.
std::filesystem::path storeFile(const std::filesystem::path& dataDir);

} // namespace platform
