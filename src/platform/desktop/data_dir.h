#pragma once
// Where the game keeps what it writes for the player: the progress store,
// analytics files and pending reminders.
#include <filesystem>
#include <string>

namespace platform {

// $XDG_DATA_HOME/brickbreaker, else ~/.local/share/brickbreaker.
std::filesystem::path defaultDataDir();
// $XDG_CONFIG_HOME/brickbreaker, else ~/.config/brickbreaker.
std::filesystem::path defaultConfigDir();
// $XDG_STATE_HOME/brickbreaker, else ~/.local/state/brickbreaker.
std::filesystem::path defaultStateDir();

// The folders a run keeps the player's files in. The player's own are split
// as the XDG rules have it: progress is data, settings.toml configuration,
// window.json and the log state. A folder given with --data-dir holds all
// three kinds, as it always has.
struct PlayerFolders {
  std::filesystem::path data, config, state;
  bool own = false; // the player's own folders, not a --data-dir
};
PlayerFolders playerFolders(const std::string& givenDataDir);

// Where a file is read from: its place now, else the place where earlier
// versions kept it when only that one exists (nothing a player has is
// moved; the next write goes to the place now).
std::filesystem::path readPlace(const std::filesystem::path& now,
                                const std::filesystem::path& before);

// The folder given on the command line, or the default one when none was.
std::filesystem::path dataDirOr(const std::string& given);

// The progress store inside a data folder.
std::filesystem::path storeFile(const std::filesystem::path& dataDir);

} // namespace platform
