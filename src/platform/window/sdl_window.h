#pragma once
// The SDL side of the window: video start-up, the portrait resizable
// window, the renderer chosen for the machine, full screen, screenshots.
#include <SDL.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/sdl/renderer_choice.h"
#include "platform/window/letterbox.h"

namespace platform {

struct DesktopOptions;

// What SDL's start-up is told through the process's environment, set while
// this lives. Made before other threads start and gone once they are done
// (the environment is not safe to change while another thread reads it).
class SdlStartEnvironment {
public:
  SdlStartEnvironment();
  ~SdlStartEnvironment();
  SdlStartEnvironment(const SdlStartEnvironment&) = delete;
  SdlStartEnvironment& operator=(const SdlStartEnvironment&) = delete;

private:
  bool noBus_ = false;
};

class SdlWindow {
public:
  // The window, or null with the reason on `err`; `code` is 2 when there
  // is no display at all. Call it while an SdlStartEnvironment lives.
  // `sized` (when given) hears the size the window opens at as soon as it
  // is known, before the window is made.
  static std::unique_ptr<SdlWindow> open(const std::string& title, const DesktopOptions& opt,
                                         std::ostream& err, int& code,
                                         const std::function<void(int, int)>& sized = {});
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  // The GPU's renderer (accelerated only; in software the game draws into
  // the window's own surface, and there is none).
  SDL_Renderer* renderer() const { return renderer_; }
  RendererKind kind() const { return kind_; }
  const char* rendererName() const;
  bool vsync() const { return vsync_; }
  // The drawable's size in pixels.
  void pixelSize(int& w, int& h) const;
  // The play area; `bottomStrip` as Letterbox takes it (a banner's strip).
  Letterbox letterbox(float bottomStrip = 0, bool fill = false) const;
  void toggleFullscreen();
  // The window's icon (painted: done once the first frame is up).
  void setIcon();
  // Writes the frame just drawn (the back buffer or the window's surface,
  // not yet shown) as a PNG.
  bool saveScreenshot(const std::string& path, std::ostream& err) const;

private:
  SdlWindow() = default;
  bool createRenderer(RendererKind kind, bool verifyGpu);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  RendererKind kind_ = RendererKind::Software;
  bool vsync_ = false;
};

} // namespace platform
