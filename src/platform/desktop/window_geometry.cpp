#include "platform/desktop/window_geometry.h"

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
  if (!fs::exists(file, error)) return std::nullopt;
  if (const auto what = notARegularFile(file)) {
    log.line("Window: ignoring ", file.string(), ": it is ", *what, ", not a file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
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
    out.close();
    if (!out) {
      log.line("Window: cannot write ", temp.string(), "; its size and place are not kept");
      fs::remove(temp, error);
      return;
    }
  }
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
    if (SDL_IntersectRect(&top, &d, &seen) && seen.w >= std::min(kGrabWidth, g.width) &&
        seen.h >= kGrabHeight)
      return true;
  }
  return false;
}

void useSavedGeometry(DesktopOptions& opt, const fs::path& file, const engine::Log& log) {
  const auto saved = readWindowGeometry(file, log);
  if (!saved) return;
  opt.width = saved->width;
  opt.height = saved->height;
  opt.position = DesktopOptions::Place{saved->x, saved->y};
}

SDL_Point openingPosition(const DesktopOptions& opt) {
  constexpr SDL_Point centred{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                              static_cast<int>(SDL_WINDOWPOS_CENTERED)};
  if (!opt.position) return centred;
  std::vector<SDL_Rect> displays;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back(r);
  }
  const WindowGeometry g{opt.position->x, opt.position->y, opt.width, opt.height};
  return reachable(g, displays) ? SDL_Point{g.x, g.y} : centred;
}

void saveGeometry(SDL_Window* window, const fs::path& file, const engine::Log& log) {
  const Uint32 flags = SDL_GetWindowFlags(window);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))
    return;
  WindowGeometry g;
  SDL_GetWindowPosition(window, &g.x, &g.y);
  SDL_GetWindowSize(window, &g.width, &g.height);
  writeWindowGeometry(file, g, log);
}

} // namespace platform
