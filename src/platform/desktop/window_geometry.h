#pragma once
// The window's size and place between runs, in window.json in the state
// folder (not in the progress store: it belongs to this desktop, not to the
// player's game). A file that cannot be used is logged and ignored.
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <span>

#include "engine/log.h"

namespace platform {

struct DesktopOptions;
struct PlayerFolders;

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// Where the window's place is saved (the state folder), and where it is
// read from (there, else in the data folder of older versions).
std::filesystem::path windowGeometryFile(const PlayerFolders& folders);
std::filesystem::path savedWindowGeometry(const PlayerFolders& folders);

// The saved geometry; nothing when there is no file yet, or (with a log
// line naming the file) when it is damaged or holds no usable window.
std::optional<WindowGeometry> readWindowGeometry(const std::filesystem::path& file,
                                                 const engine::Log& log);
// Replaces the file whole (a crash midway leaves the old one); a failure
// is logged.
void writeWindowGeometry(const std::filesystem::path& file, const WindowGeometry& g,
                         const engine::Log& log);

// Whether enough of the window's top lies on one of the displays to grab
// it there (a display taken away since leaves a window out of reach).
bool reachable(const WindowGeometry& g, std::span<const SDL_Rect> displays);

// A window on a display's usable area (`area`: without the desktop's
// panels): shrunk to fit, its shape kept, and moved onto it.
WindowGeometry fitted(const WindowGeometry& g, const SDL_Rect& area);
// The window with nothing saved: 9:16, about 90 % of the area's height
// (as wide as the area at most), centred on it.
WindowGeometry firstWindow(const SDL_Rect& area);

// Opens the next window with the saved size and place, when there are.
void useSavedGeometry(DesktopOptions& opt, const std::filesystem::path& file,
                      const engine::Log& log);
// Where and how large the window opens: a size asked for as it is, at the
// saved place when it is on a display now, else centred; with
// `opt.fitDisplay` the saved window fitted to its display, or with
// nothing saved the first window of the main display. Needs SDL's video
// started.
WindowGeometry openingGeometry(const DesktopOptions& opt);
// Saves the window's size and place, unless it is minimised or in full
// screen (then the saved windowed geometry stays).
void saveGeometry(SDL_Window* window, const std::filesystem::path& file, const engine::Log& log);

} // namespace platform
