#include "platform/window/sdl_window.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/art/app_icon.h"
#include "platform/desktop/window_geometry.h"
#include "platform/sdl/png_file.h"
#include "platform/window/desktop_app.h"

namespace platform {
namespace {

using GetString = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGlRenderer = 0x1F01;

} // namespace

SdlStartEnvironment::SdlStartEnvironment() {
  // Nothing here takes typed text: X's input method need not read the
  // locale's keyboard compose table, which costs most of SDL's start-up.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // With no session bus to talk to (a bare X server), D-Bus would start
  // one of its own for SDL's start-up, a process for nothing: it is told
  // there is none, for SDL's start-up only (children still look for one).
  noBus_ = std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr;
  if (noBus_) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

SdlStartEnvironment::~SdlStartEnvironment() {
  if (noBus_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const DesktopOptions& opt,
                                           std::ostream& err, int& code,
                                           const std::function<void(int, int)>& sized) {
  code = 1;
  const std::string request = rendererRequest(opt.renderer);
  const auto kind = chooseRenderer(request, machineFacts());
  if (!kind) {
    err << "--renderer: '" << request << "' is not one of auto, software, accelerated\n";
    code = 2;
    return nullptr;
  }
  // Each physical input once: no mouse events made from touches, no
  // touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // In software the game draws into the window's own surface; left alone,
  // SDL would put an OpenGL texture behind that surface.
  if (*kind == RendererKind::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // On an X desktop a failing X server is the answer: SDL would go on to
  // try Wayland, whose library complains on its own.
  if (!std::getenv("SDL_VIDEODRIVER") && std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (started != 0) {
    err << "brickbreaker: no display to open the window on (" << SDL_GetError()
        << "). Run it on a desktop, or headless with --headless --autoplay.\n";
    code = 2;
    return nullptr;
  }
  // With no display SDL falls back to drawing nowhere; a player would see
  // nothing, so that counts as no display (unless asked for by name).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    err << "brickbreaker: no display to open the window on (set DISPLAY or WAYLAND_DISPLAY). "
           "Run it on a desktop, or headless with --headless --autoplay.\n";
    code = 2;
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const WindowGeometry at = openingGeometry(opt);
  if (sized) sized(at.width, at.height);
  w->window_ = SDL_CreateWindow(title.c_str(), at.x, at.y, at.width, at.height, flags);
  if (!w->window_) {
    err << "brickbreaker: cannot open a window (" << SDL_GetError() << ")\n";
    code = 2;
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 90, 160);
  const bool verify = request == "auto";
  if (!w->createRenderer(*kind, verify) && !w->createRenderer(RendererKind::Software, false)) {
    err << "brickbreaker: no renderer for the window (" << SDL_GetError() << ")\n";
    return nullptr;
  }
  code = 0;
  return w;
}

bool SdlWindow::createRenderer(RendererKind kind, bool verifyGpu) {
  if (kind == RendererKind::Software) {
    // No renderer of SDL's: the frames go straight into the window's surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    kind_ = kind;
    vsync_ = false;
    return SDL_GetWindowSurface(window_) != nullptr;
  }
  renderer_ = SDL_CreateRenderer(window_, -1,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                     SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) return false;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  if (verifyGpu && info.name && std::string_view(info.name).rfind("opengl", 0) == 0) {
    // An OpenGL that rasterizes on the CPU costs more than our own
    // software drawing: go back to that.
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = glGetString ? glGetString(kGlRenderer) : nullptr;
    if (name && isSoftwareGl(reinterpret_cast<const char*>(name))) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      return false;
    }
  }
  kind_ = kind;
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return true;
}

SdlWindow::~SdlWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

const char* SdlWindow::rendererName() const {
  if (kind_ == RendererKind::Software) return "software";
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
  return "none";
}

void SdlWindow::pixelSize(int& w, int& h) const {
  w = h = 0;
  if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  } else if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
    w = s->w;
    h = s->h;
  }
}

Letterbox SdlWindow::letterbox(float bottomStrip, bool fill) const {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  pixelSize(pw, ph);
  if (pw <= 0 || ph <= 0) {
    pw = ww;
    ph = wh;
  }
  return Letterbox(ww, wh, pw, ph, bottomStrip, fill);
}

void SdlWindow::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::setIcon() {
  const paint::Bitmap bm = paintAppIcon(64);
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, bm.width(), bm.height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  bm.toArgb(static_cast<std::uint32_t*>(s->pixels), s->pitch);
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

bool SdlWindow::saveScreenshot(const std::string& path, std::ostream& err) const {
  int w = 0, h = 0;
  pixelSize(w, h);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  SDL_Surface* s = renderer_ ? nullptr : SDL_GetWindowSurface(window_);
  const bool read = renderer_ ? SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                     pixels.data(), w * 4) == 0
                    : s       ? SDL_ConvertPixels(w, h, s->format->format, s->pixels, s->pitch,
                                                  SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0
                              : false;
  if (!read) {
    err << "--screenshot: cannot read the window (" << SDL_GetError() << ")\n";
    return false;
  }
  // The picture is opaque whatever the back buffer's alpha says.
  for (std::uint32_t& p : pixels) p |= 0xFF000000u;
  std::string why;
  if (writePng(path, pixels.data(), w, h, w * 4, why)) return true;
  err << "--screenshot: cannot write '" << path << "' (" << why << ")\n";
  return false;
}

} // namespace platform
