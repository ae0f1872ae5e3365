/*
 * Keeps the window's size and place in a small JSON file and works out where the window opens. At
 * the start, a valid saved window is copied into the desktop options, and openingGeometry turns
 * those into a final rectangle for the displays present now. Saving goes the other way: the live
 * window is fitted to its display's usable area and then written. Reading takes all four numbers
 * or none, so a half-damaged file never mixes with defaults.
 */
#include "platform/desktop/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/desktop/data_dir.h"
#include "platform/desktop/plain_file.h"
#include "platform/window/desktop_app.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Sizes the window can open at: the smallest it allows up to far past any
// screen; places within reach of the largest desktops.
constexpr int kMinWidth = 90, kMinHeight = 160, kMaxSide = 16384, kMaxPlace = 65536;

// The number under `key` when it is a whole number within [lo, hi].
std::optional<int> field(const nlohmann::json& j, const char* key, int lo, int hi) {
  // A number written as 100.0 is refused, since the parser holds it as floating point. The range
  // is checked before narrowing: 4294967396 is refused here, where a cast to int first could have
  // made it 100.
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  const auto v = it->get<long long>();
  if (v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

} // namespace

fs::path windowGeometryFile(const PlayerFolders& folders) { return folders.state / "window.json"; }

fs::path savedWindowGeometry(const PlayerFolders& folders) {
  return readPlace(windowGeometryFile(folders), folders.data / "window.json");
}

std::optional<WindowGeometry> readWindowGeometry(const fs::path& file, const engine::Log& log) {
  std::error_code error;
  // A missing file is normal on a first run, so it gives nothing without a log line.
  if (!fs::exists(file, error)) return std::nullopt;
  if (const auto what = notARegularFile(file)) {
    log.line("Window: ignoring ", file.string(), ": it is ", *what, ", not a file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  // The last argument turns parse exceptions off; bad text comes back as a discarded value, tested
  // next.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log.line("Window: ignoring ", file.string(), ": not a JSON object");
    return std::nullopt;
  }
  const auto x = field(j, "x", -kMaxPlace, kMaxPlace), y = field(j, "y", -kMaxPlace, kMaxPlace);
  const auto w = field(j, "width", kMinWidth, kMaxSide);
  const auto h = field(j, "height", kMinHeight, kMaxSide);
  if (!x || !y || !w || !h) {
    log.line("Window: ignoring ", file.string(), ": needs whole numbers x, y, width (", kMinWidth,
             " to ", kMaxSide, ") and height (", kMinHeight, " to ", kMaxSide, ")");
    return std::nullopt;
  }
  return WindowGeometry{*x, *y, *w, *h};
}

void writeWindowGeometry(const fs::path& file, const WindowGeometry& g, const engine::Log& log) {
  const nlohmann::ordered_json j = {
      {"x", g.x}, {"y", g.y}, {"width", g.width}, {"height", g.height}};
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  const fs::path temp = file.string() + ".new";
  // Both paths are checked before either is touched, because opening the temp file truncates it
  // and the rename replaces the target.
  for (const fs::path& f : {file, temp})
    if (const auto what = notARegularFile(f)) {
      log.line("Window: ", f.string(), " is ", *what,
               ", not a file; it is left alone and the "
               "window's size and place are not kept");
      return;
    }
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << j.dump() << '\n';
    // Closing flushes what is still buffered, so a full disk may show only here. The stream is
    // tested after it, and the rename runs only on a completed write.
    out.close();
    if (!out) {
      log.line("Window: cannot write ", temp.string(), "; its size and place are not kept");
      fs::remove(temp, error);
      return;
    }
  }
  // The temp file lies in the same folder, so the rename stays on one file system and swaps the
  // file in one step.
  fs::rename(temp, file, error);
  if (error) {
    log.line("Window: cannot replace ", file.string(), " (", error.message(), ")");
    fs::remove(temp, error);
  }
}

bool reachable(const WindowGeometry& g, std::span<const SDL_Rect> displays) {
  // The top strip where a title bar is, at least this much of it on one display.
  constexpr int kGrabWidth = 64, kGrabHeight = 24;
  const SDL_Rect top{g.x, g.y, g.width, kGrabHeight};
  for (const SDL_Rect& d : displays) {
    SDL_Rect seen{};
    // Overlaps on two displays are not added up: 40 pixels on each is not enough for a wide
    // window. One narrower than 64 must show its full width. The strip must show its full height
    // too, so a window one pixel above the display's top fails.
    if (SDL_IntersectRect(&top, &d, &seen) && seen.w >= std::min(kGrabWidth, g.width) &&
        seen.h >= kGrabHeight)
      return true;
  }
  return false;
}

WindowGeometry fitted(const WindowGeometry& g, const SDL_Rect& area) {
  // The cap of 1.0 means a window is never enlarged. A 900x1600 window on a 1600x900 area gets the
  // scale 0.5625 and becomes 506x900. The width and height given must not be zero, as both are
  // divisors.
  const double scale = std::min(
      {1.0, static_cast<double>(area.w) / g.width, static_cast<double>(area.h) / g.height});
  WindowGeometry out = g;
  if (scale < 1) {
    // The minimum sizes win over the fit, so on a tiny area the result can be larger than the area
    // and lose its shape.
    out.width = std::max(kMinWidth, static_cast<int>(g.width * scale));
    out.height = std::max(kMinHeight, static_cast<int>(g.height * scale));
  }
  // The top left first, so that a window larger than a tiny area still
  // shows its title bar.
  out.x = std::max(area.x, std::min(g.x, area.x + area.w - out.width));
  out.y = std::max(area.y, std::min(g.y, area.y + area.h - out.height));
  return out;
}

WindowGeometry firstWindow(const SDL_Rect& area) {
  // On a 1920x1040 area the height is 936 and the width 526.5, rounded to 527; the window then
  // opens at 696, 52 from the area's corner.
  int height = std::max(kMinHeight, static_cast<int>(std::lround(area.h * 0.9)));
  int width = static_cast<int>(std::lround(height * 9.0 / 16.0));
  // On a narrow area the width leads instead: 400x1000 first gives 506x900, then 400x711.
  if (width > area.w) {
    width = std::max(kMinWidth, area.w);
    height = static_cast<int>(std::lround(width * 16.0 / 9.0));
  }
  return {area.x + (area.w - width) / 2, area.y + (area.h - height) / 2, width, height};
}

void useSavedGeometry(DesktopOptions& opt, const fs::path& file, const engine::Log& log) {
  const auto saved = readWindowGeometry(file, log);
  if (!saved) return;
  opt.width = saved->width;
  opt.height = saved->height;
  opt.position = DesktopOptions::Place{saved->x, saved->y};
}

namespace {

std::vector<SDL_Rect> usableAreas() {
  std::vector<SDL_Rect> areas;
  // A failed display count is negative and leaves the list empty, which openingGeometry handles by
  // letting SDL centre the window. Displays without usable bounds are skipped, so an index in the
  // list need not be SDL's display index.
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back(r);
  }
  return areas;
}

// The area the window's top lies on most.
const SDL_Rect* areaOf(const WindowGeometry& g, std::span<const SDL_Rect> areas) {
  const SDL_Rect top{g.x, g.y, g.width, std::min(g.height, 24)};
  const SDL_Rect* best = nullptr;
  long long most = 0;
  for (const SDL_Rect& a : areas) {
    SDL_Rect seen{};
    if (!SDL_IntersectRect(&top, &a, &seen)) continue;
    const long long size = static_cast<long long>(seen.w) * seen.h;
    // The strict comparison gives a tie to the earlier display; with no overlap at all the result
    // stays null.
    if (size > most) most = size, best = &a;
  }
  return best;
}

WindowGeometry centredOn(const SDL_Rect& area, int width, int height) {
  return {area.x + (area.w - width) / 2, area.y + (area.h - height) / 2, width, height};
}

} // namespace

WindowGeometry openingGeometry(const DesktopOptions& opt) {
  // A marker that tells SDL to centre the window, not a coordinate. It must not be tested as a
  // place, which is why onScreen checks opt.position first.
  constexpr int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const std::vector<SDL_Rect> areas = usableAreas();
  const WindowGeometry asked{opt.position ? opt.position->x : centred,
                             opt.position ? opt.position->y : centred, opt.width, opt.height};
  const bool onScreen = opt.position && reachable(asked, areas);
  if (!opt.fitDisplay || areas.empty()) {
    if (onScreen) return asked;
    return {centred, centred, opt.width, opt.height};
  }
  if (!opt.position) return firstWindow(areas.front());
  // areaOf gives no null here as long as the height is positive: reachable has just found the
  // window's top on one of these same areas.
  if (onScreen) return fitted(asked, *areaOf(asked, areas));
  // The saved place is out of reach, so only the size is kept, shrunk to the first area if needed;
  // the zero place is thrown away by the centring.
  const WindowGeometry size = fitted({0, 0, opt.width, opt.height}, areas.front());
  return centredOn(areas.front(), size.width, size.height);
}

void saveGeometry(SDL_Window* window, const fs::path& file, const engine::Log& log) {
  const Uint32 flags = SDL_GetWindowFlags(window);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))
    return;
  WindowGeometry g;
  SDL_GetWindowPosition(window, &g.x, &g.y);
  SDL_GetWindowSize(window, &g.width, &g.height);
  // Never a place off screen: kept on the usable area of its display.
  SDL_Rect area{};
  // When the display or its usable area cannot be found, the geometry is written just as the
  // window reported it.
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0)
    g = fitted(g, area);
  writeWindowGeometry(file, g, log);
}

} // namespace platform
