#include "platform/window/desktop_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <ostream>
#include <span>
#include <sstream>
#include <thread>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/ads/ad_input.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/local_ad_network.h"
#include "platform/art/art.h"
#include "platform/audio/sdl_audio.h"
#include "platform/desktop/window_geometry.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/sprite_cache.h"
#include "platform/run/stepper.h"
#include "platform/sdl/sdl_text_raster.h"
#include "platform/sdl/surface_canvas.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/frame_stats.h"
#include "platform/window/sdl_window.h"
#include "platform/window/window_driving.h"
#include "platform/window/window_input.h"
#include "platform/window/window_port.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Below this a rest is not worth leaving the frame pacing for.
constexpr double kShortestRest = 0.03;
// A rest wakes at least this often, whatever it waits for.
constexpr double kLongestRest = 5.0;
// While the sound clips are being made, the loop looks in this often.
constexpr double kClipsPoll = 0.05;

// The sound device replaces the silent start-up audio; the old object stays
// alive while the window runs, so whoever kept a pointer to it is safe.
// The clips are made on another thread once the device is open.
class AudioSwap {
public:
  explicit AudioSwap(engine::Runtime& rt) : rt_(rt) {}
  void open(std::ostream& err) {
    auto device = SdlAudio::open(err);
    if (!device) return;
    device_ = device.get();
    engine::copyAudioState(*rt_.services().audio, *device);
    previous_ = std::move(rt_.services().audio);
    rt_.services().audio = std::move(device);
    clips_ = std::async(std::launch::async, ClipSet::synthesizeAll);
  }
  // A game in the background is silent, as on a phone.
  void setPaused(bool paused) {
    if (device_) device_->setPaused(paused);
  }
  // Hands the clips to the device once they are made.
  void poll() {
    if (!clips_.valid() || clips_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return;
    device_->load(clips_.get());
  }
  // No clips are being made any more.
  bool settled() const { return !clips_.valid(); }
  ~AudioSwap() {
    if (clips_.valid()) clips_.wait();
    if (!previous_) return;
    // The device goes before SDL does; the state lives on in the silent one.
    engine::copyAudioState(*rt_.services().audio, *previous_);
    rt_.services().audio = std::move(previous_);
  }

private:
  engine::Runtime& rt_;
  std::unique_ptr<engine::Audio> previous_;
  SdlAudio* device_ = nullptr;
  std::future<ClipSet> clips_;
};

} // namespace

// The window session: SDL window and renderer, input, sound, frames.
class DesktopWindow::Impl {
public:
  Impl(engine::Runtime& rt, const DesktopOptions& opt, std::ostream& err,
       std::unique_ptr<SdlWindow> w, const FrameStats& started)
      : rt_(rt), opt_(opt), err_(err), w_(std::move(w)), fonts_(findFontFiles(opt.fontPath, err)),
        letters_(fonts_, err), renderer_(letters_, err), audio_(rt), pacer_(rt.targetFrameRate()),
        stats_(started), steps_(rt, opt.ads) {
    rects_.reserve(64);
    auto input = std::make_unique<WindowInput>();
    input_ = input.get();
    rt.setInputSource(std::move(input));
    if (opt.ads) {
      adInput_ = std::make_unique<AdInput>(*opt.ads);
      overlay_ = std::make_unique<AdOverlay>(letters_);
    }
    steps_.onAdChange = [this](bool up) { adChanged(up); };
    port_ = std::make_unique<WindowPort>(
        rt, w_->window(), *input_, steps_, opt.ads,
        [this](const std::string& path, std::string& error) { return screenshotNow(path, error); });
    driving_ = std::make_unique<WindowDriving>(rt, opt, *port_, input_->tracker(), steps_);
    // A recording holds one screen size: the window keeps it.
    if (opt.recorder || opt.replay) SDL_SetWindowResizable(w_->window(), SDL_FALSE);
    relayout();
    rt.setDrawHook([this] { drawGame(); });
  }
  ~Impl() {
    rt_.setDrawHook({});
    if (texture_) SDL_DestroyTexture(texture_);
    if (!opt_.geometryFile.empty()) saveGeometry(w_->window(), opt_.geometryFile, rt_.log());
  }

  bool running() const { return running_ && !ended_; }
  void adopt(std::vector<PaintedArt>& painted) { renderer_.adopt(painted); }

  // Events, then one step of `dt` seconds drawn and shown (when visible):
  // the game's frame, or time passing under a full-screen ad.
  void step(float dt) {
    pump();
    if (!running_ || !visible_) return;
    // The first frame counts none of the set-up's time.
    followFill(); // a scene loaded at the end of the last frame
    dt = driving_->before(std::exchange(firstStep_, false) ? 0.0f : dt);
    drain(); // what the driver put in the window's queue (no trip to X)
    driving_->stepping(dt);
    shown_ = false;
    drew_ = false;
    if (steps_.step(dt)) shown();
    // A view opened in the game's frame covers it at once.
    if (steps_.adUp()) drawAd();
    if (!driving_->after()) ended_ = true;
    if (screenshotDue_) return; // the caller saves the frame before showing it
    if (!stats_.firstFrameShown()) {
      stats_.firstFrame();
      shotAt_ = Clock::now();
      // The first frame is up: now the slower set-up (sound, the art of
      // what appears later).
      if (opt_.audio) audio_.open(err_);
      w_->setIcon();
    }
    if (drew_ && rt_.sceneLoads() != preparedFor_) {
      // A scene's first frame is up: what it can show next is painted now,
      // so that its frames of play paint nothing.
      preparedFor_ = rt_.sceneLoads();
      renderer_.prepareLevel(rt_, true);
      forgetSmallPaintings();
    }
    audio_.poll();
  }

  int run(double limit) {
    auto last = Clock::now();
    const auto end = limit < 1e9 ? last + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(limit))
                                 : Clock::time_point::max();
    bool afterGap = true;
    while (running_ && !ended_ && Clock::now() < end) {
      if (!visible_) {
        // Hidden or minimized: the game waits, as a phone app in the background.
        waitForEvents(0.1);
        last = Clock::now();
        afterGap = true;
        continue;
      }
      const auto now = Clock::now();
      screenshotDue_ = !opt_.screenshotPath.empty() && stats_.firstFrameShown() &&
                       seconds(now - shotAt_) >= opt_.screenshotAfter;
      stats_.frame(now, afterGap);
      // After a rest the whole gap goes to the runtime, which puts it on
      // its clock (see "Rest" in engine/runtime.h).
      step(static_cast<float>(seconds(now - last)));
      last = now;
      if (screenshotDue_) return screenshot();
      const double left = end == Clock::time_point::max() ? 1e9 : seconds(end - Clock::now());
      if (const double rest = std::min(restFor(), left); rest > 0) {
        // Nothing moves: a moment for painting what play will show.
        if (std::exchange(warmedFor_, rt_.sceneLoads()) != rt_.sceneLoads())
          renderer_.warmSteps(rt_);
        waitForEvents(rest);
        pacer_.restart(Clock::now());
        afterGap = true;
        continue;
      }
      afterGap = false;
      pacer_.setRate(rt_.targetFrameRate());
      std::this_thread::sleep_for(pacer_.waitAfter(Clock::now()));
    }
    if (!running_ || ended_) report(); // a run cut at `limit` goes on later
    return driving_->exitCode(!ended_);
  }

  const FrameStats& stats() const { return stats_; }

private:
  int screenshot() {
    const bool ok = w_->saveScreenshot(opt_.screenshotPath, err_);
    present(true);
    report();
    return ok ? 0 : 1;
  }

  void report() {
    if (!opt_.stats) return;
    const IRect& px = box_.pixelArea();
    stats_.write(*opt_.stats, w_->rendererName(), px.w, px.h);
    opt_.stats->flush();
  }

  // How long the loop may sleep now: 0 while anything moves or may move
  // (the game, animated art, a video's countdown, sound still being made)
  // and while a driver runs the game (a script, the bot and a replay take
  // their steps one after the other); else until the next thing falls
  // due, capped.
  // A frame that put the game's changes on screen needs no empty frame
  // after it: what it drew is what the runtime holds once it rests (its
  // removals were hidden from that draw already).
  double restFor() const {
    if (opt_.driver) return 0;
    double wait = audio_.settled() ? kLongestRest : kClipsPoll;
    if (steps_.adUp()) {
      // The network's views are not the runtime's: one more look after a
      // present of theirs before resting.
      if (shown_) return 0;
      wait = std::min(wait, opt_.ads->secondsToNext());
    } else {
      if (!rt_.resting() || renderer_.animating()) return 0;
      wait = std::min(wait, rt_.dueIn());
    }
    if (!opt_.screenshotPath.empty() && stats_.firstFrameShown())
      wait = std::min(wait, opt_.screenshotAfter - seconds(Clock::now() - shotAt_));
    return wait >= kShortestRest ? wait : 0;
  }

  // Sleeps until an event comes or `secondsAtMost` have passed, then
  // handles the events.
  void waitForEvents(double secondsAtMost) {
    const int ms = static_cast<int>(std::ceil(std::min(secondsAtMost, kLongestRest) * 1000));
    SDL_WaitEventTimeout(nullptr, std::max(ms, 1));
    pump();
  }

  // After the game's frame: what it drew goes on screen.
  void shown() {
    if (steps_.adUp() || screenshotDue_ || !drew_) return;
    present(renderer_.presentsWhole() || force_);
    force_ = false;
  }

  // Hands the window what the frame changed. In software the frame is
  // drawn into the window's own surface, and only the changed rects are
  // sent; a GPU renderer presents whole frames.
  void present(bool whole) {
    shown_ = true;
    if (w_->kind() != RendererKind::Software) {
      SDL_RenderPresent(w_->renderer());
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(w_->renderer(), &ow, &oh);
      stats_.present(static_cast<std::size_t>(ow) * oh * 4);
      return;
    }
    if (whole) {
      SDL_UpdateWindowSurface(w_->window());
      int ow = 0, oh = 0;
      w_->pixelSize(ow, oh);
      stats_.present(static_cast<std::size_t>(ow) * oh * 4);
      return;
    }
    // The banner drawn over the game changes pixels only inside these.
    rects_.clear();
    std::size_t bytes = 0;
    for (const compositor::Rect& r : renderer_.presented()) {
      rects_.push_back({r.x, r.y, r.w, r.h});
      bytes += static_cast<std::size_t>(r.w) * r.h * 4;
    }
    if (rects_.empty()) return;
    SDL_UpdateWindowSurfaceRects(w_->window(), rects_.data(), static_cast<int>(rects_.size()));
    stats_.present(bytes);
  }

  // The picture frames are drawn into: the window's own surface where its
  // pixels are laid out as the compositor's (software, on X), else an
  // image of ours that handOver() passes on (to a GPU's texture, or
  // converted into a surface of another layout).
  compositor::Canvas frameCanvas() {
    if (w_->kind() == RendererKind::Software) {
      compositor::Canvas c;
      if (SDL_Surface* s = SDL_GetWindowSurface(w_->window()); s && canvasOf(s, c)) {
        direct_ = true;
        return c;
      }
    }
    direct_ = false;
    int ow = 0, oh = 0;
    w_->pixelSize(ow, oh);
    if (frame_.width() != ow || frame_.height() != oh) {
      frame_ = compositor::Image(std::max(ow, 1), std::max(oh, 1));
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
    }
    return frame_.canvas();
  }

  // A frame drawn into our own image goes where it is shown: its changed
  // rects into the GPU's streaming texture, copied whole to the back
  // buffer (which keeps nothing between presents); or converted into the
  // window's surface.
  void handOver(bool all) {
    if (direct_) return;
    const compositor::ImageView v = frame_.view();
    auto each = [&](auto&& put) {
      if (all) {
        put(SDL_Rect{0, 0, v.w, v.h});
        return;
      }
      for (const compositor::Rect& r : renderer_.presented()) put(SDL_Rect{r.x, r.y, r.w, r.h});
    };
    auto at = [&](const SDL_Rect& r) {
      return v.pixels + static_cast<std::ptrdiff_t>(r.y) * v.stride + r.x;
    };
    if (w_->kind() != RendererKind::Software) {
      if (!texture_) {
        texture_ = SDL_CreateTexture(w_->renderer(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, v.w, v.h);
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        if (!all) {
          // A new texture holds nothing yet: all of it goes up.
          if (texture_) SDL_UpdateTexture(texture_, nullptr, v.pixels, v.stride * 4);
        }
      }
      if (!texture_) return;
      each([&](const SDL_Rect& r) { SDL_UpdateTexture(texture_, &r, at(r), v.stride * 4); });
      SDL_RenderCopy(w_->renderer(), texture_, nullptr, nullptr);
      return;
    }
    SDL_Surface* s = SDL_GetWindowSurface(w_->window());
    if (!s || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return;
    each([&](const SDL_Rect& r) {
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, at(r), v.stride * 4, s->format->format,
                        static_cast<std::uint8_t*>(s->pixels) +
                            static_cast<std::ptrdiff_t>(r.y) * s->pitch +
                            static_cast<std::ptrdiff_t>(r.x) * s->format->BytesPerPixel,
                        s->pitch);
    });
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  }

  // A picture of the window as it is now, for a script.
  bool screenshotNow(const std::string& path, std::string& error) {
    if (steps_.adUp())
      drawAdView(opt_.ads->view());
    else
      drawGame(true);
    std::ostringstream why;
    const bool ok = w_->saveScreenshot(path, why);
    present(true);
    force_ = true;
    if (!ok) error = why.str().empty() ? "no picture" : why.str();
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return ok;
  }

  void relayout() {
    warmedFor_ = ~0ull; // art is painted again for the new size
    preparedFor_ = ~0ull;
    box_ = w_->letterbox(bannerStrip_ ? ad_layout::kBanner.h : 0, filling_);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w_->window(), &ww, &wh);
    input_->setWindowSize(ww, wh);
    input_->setLetterbox(box_);
    rt_.screen() = box_.screen();
    renderer_.resize(box_);
    // The ad network lays its views out in the whole frame, banner included.
    const Letterbox frame = box_.frameOnly();
    if (adInput_) adInput_->setLayout(frame, ww, wh);
    if (overlay_) overlay_->resize(frame);
    if (port_) port_->setLetterbox(box_);
    force_ = true;
  }

  // While a banner is up the play area sits above its strip. A recording
  // or a replay keeps one screen size from start to end, so there the
  // banner stays over the game as before.
  void followBanner() {
    const bool up = opt_.ads && opt_.ads->bannerUp() && !opt_.recorder && !opt_.replay;
    if (up == bannerStrip_) return;
    bannerStrip_ = up;
    relayout();
  }

  // The game's frame through its renderer, the banner on top where the
  // frame drew over it. What the renderer keeps from the last frame must
  // not hold a stale banner: a change of the banner's state redraws
  // everything.
  // The start screen and the map take the whole of a tall window; the
  // level keeps its 9:16 play area. A recording or a replay keeps one
  // screen size from start to end, so there every scene keeps the 9:16.
  void followFill() {
    const bool fill = rt_.fillsScreen() && !opt_.recorder && !opt_.replay;
    if (fill == filling_) return;
    filling_ = fill;
    relayout();
  }

  void drawGame(bool all = false) {
    if (!visible_) return;
    followFill();   // the frame may have loaded a scene of the other kind
    followBanner(); // the frame may have asked for the banner or put it away
    const bool banner = opt_.ads && opt_.ads->view().bannerShown && !opt_.ads->fullScreen();
    const compositor::Canvas target = frameCanvas();
    const FrameRenderer::Counts before = renderer_.counts();
    // (A draw that takes in the art painted in the background paints none.)
    const bool preparing = renderer_.preparing();
    drew_ = renderer_.draw(rt_, target, all || force_ || screenshotDue_ || banner != bannerDrawn_);
    if (!drew_) return;
    if (rt_.sceneLoads() == preparedFor_ && !preparing) {
      const FrameRenderer::Counts after = renderer_.counts();
      stats_.paintedInPlay(after.artPainted - before.artPainted + after.glyphsRasterized -
                           before.glyphsRasterized);
    }
    bannerDrawn_ = banner;
    if (banner &&
        (renderer_.presentsWhole() || overlaps(renderer_.presented(), overlay_->bannerRect())))
      overlay_->draw(opt_.ads->view(), target);
    handOver(renderer_.presentsWhole());
  }

  static bool overlaps(std::span<const compositor::Rect> rects, const compositor::Rect& r) {
    for (const compositor::Rect& q : rects)
      if (!q.intersect(r).empty()) return true;
    return false;
  }

  // The ad network's full-screen view opened or closed.
  void adChanged(bool up) {
    force_ = true;
    // As a phone app under an ad's own screen: no finger stays down.
    if (up) input_->cancelAll();
    if (!up && overlay_) overlay_->closed();
    audio_.setPaused(!visible_ || up);
  }

  // The full-screen ad's view, drawn and shown when it changed.
  void drawAd() {
    const AdView& view = opt_.ads->view();
    const std::uint64_t look = AdOverlay::look(view);
    if (!force_ && !screenshotDue_ && look == adLook_) return;
    drawAdView(view);
    adLook_ = look;
    if (screenshotDue_) return; // the caller saves the frame before showing it
    present(true);
    force_ = false;
  }

  // A full-screen view of the ad network's, over all of the window.
  void drawAdView(const AdView& view) {
    overlay_->draw(view, frameCanvas());
    handOver(true);
  }

  static bool isInput(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return true;
    case SDL_KEYDOWN: return e.key.keysym.sym == SDLK_SPACE || e.key.keysym.sym == SDLK_ESCAPE;
    default: return false;
    }
  }

  // The window system's new events, then the queue.
  void pump() {
    SDL_PumpEvents();
    drain();
  }

  // The events already queued, without asking the window system for more:
  // each ask is a round of system calls to the X server.
  void drain() {
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      // Play is counted from the player's first press (the opening before
      // it plays by itself).
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN)
        stats_.playBegins();
      // A replay's input is its recording's.
      if (!driving_->playerInput() && isInput(e)) continue;
      if (adInput_ && adInput_->take(e)) continue;
      // The game's keys wait for no one while an ad covers it: a back
      // press then would reach the game only after the ad.
      const bool covered = opt_.ads && opt_.ads->fullScreen() && e.type == SDL_KEYDOWN;
      if (!covered && input_->handle(e)) continue;
      switch (e.type) {
      case SDL_QUIT: running_ = false; break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11 ||
            (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
          if (opt_.recorder || opt_.replay)
            rt_.log().line("Full screen stays off while a run is recorded or replayed");
          else
            w_->toggleFullscreen();
        }
        break;
      case SDL_WINDOWEVENT: window(e.window); break;
      default: break;
      }
    }
  }

  void window(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: relayout(); break;
    case SDL_WINDOWEVENT_EXPOSED: force_ = true; break;
    // Like a phone app sent to the background: the game hears it (and
    // pauses a level in play), and no finger stays stuck down. The window
    // is shown whole again either way.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_->cancelAll();
      setWindowPaused(true);
      force_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      setWindowPaused(false);
      force_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      input_->cancelAll();
      setWindowPaused(true);
      visible_ = false;
      audio_.setPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      visible_ = true;
      force_ = true;
      audio_.setPaused(steps_.adUp());
      break;
    case SDL_WINDOWEVENT_CLOSE: running_ = false; break;
    default: break;
    }
  }

  // A replay's comings and goings are its recording's.
  void setWindowPaused(bool paused) {
    if (driving_->playerInput()) steps_.setBackground(paused);
  }

  engine::Runtime& rt_;
  const DesktopOptions opt_;
  std::ostream& err_;
  std::unique_ptr<SdlWindow> w_;
  const FontFiles fonts_; // found once: the game and the ads draw with the same
  SdlTextRaster letters_;
  FrameRenderer renderer_;
  // Where frames are drawn when not into the window's surface, and the
  // GPU's texture they go up to.
  compositor::Image frame_;
  SDL_Texture* texture_ = nullptr;
  bool direct_ = false;
  std::vector<SDL_Rect> rects_;
  AudioSwap audio_;
  WindowInput* input_ = nullptr;
  Letterbox box_;
  bool filling_ = false;
  FramePacer pacer_;
  FrameStats stats_;
  Clock::time_point shotAt_{};
  bool running_ = true, visible_ = true, force_ = true, drew_ = false, screenshotDue_ = false;
  bool shown_ = false;                // the last step put something on screen
  bool firstStep_ = true;             // counts none of the set-up's time
  std::uint64_t warmedFor_ = ~0ull;   // the scene load the art was warmed for
  std::uint64_t preparedFor_ = ~0ull; // the scene load whose art was painted ahead
  // Ads (only with a network): the press routing and the overlay; whether a
  // full-screen view is up, what was drawn of the network's views.
  std::unique_ptr<AdInput> adInput_;
  std::unique_ptr<AdOverlay> overlay_;
  bool bannerDrawn_ = false;
  bool bannerStrip_ = false; // the layout reserves the banner's strip
  std::uint64_t adLook_ = 0;
  // The run's steps, and what drives them besides the player.
  Stepper steps_;
  std::unique_ptr<WindowPort> port_;
  std::unique_ptr<WindowDriving> driving_;
  bool ended_ = false; // the driver ended the run
};

std::unique_ptr<DesktopWindow> DesktopWindow::open(engine::Runtime& rt, const DesktopOptions& opt,
                                                   std::ostream& err, int& code) {
  DesktopOptions withTitle = opt;
  withTitle.title = rt.services().appInfo->productName();
  return open(
      [&rt, &opt] {
        return Prepared{&rt, opt.ads, opt.driver, opt.recorder};
      },
      withTitle, err, code);
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::function<Prepared()>& prepare,
                                                   const DesktopOptions& opt, std::ostream& err,
                                                   int& code) {
#if defined(__GLIBC__)
  // One heap for every thread: the art painted ahead on helper threads is
  // handed to the renderer and freed there, and each helper's own heap
  // would keep the garbage of its paintings resident (a fifth of the
  // window's memory at 1080 x 1920). Big pictures (a backdrop, the art of
  // a scene left) go back to the system when freed, not into the heap.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
  const FrameStats started; // before SDL starts: the window's whole set-up counts
  // The game and the first frame's art are made while SDL opens the
  // window here (SDL wants its own thread; the game is not touched here
  // meanwhile).
  // The first frame is painted at the size the window opens with, known
  // once SDL has the display (a saved size is fitted to it): never at a
  // size the window will not have.
  std::promise<std::optional<Letterbox>> sizedPromise;
  std::future<std::optional<Letterbox>> sized = sizedPromise.get_future();
  bool told = false;
  const auto tell = [&](std::optional<Letterbox> size) {
    if (!std::exchange(told, true)) sizedPromise.set_value(size);
  };
  const SdlStartEnvironment environment; // before the game's thread starts, gone after
  struct Early {
    Prepared game;
    std::vector<PaintedArt> painted;
  };
  auto early = std::async(std::launch::async, [&prepare, &sized] {
    Early e{prepare(), {}};
    const std::optional<Letterbox> expected = sized.get();
    if (e.game.rt && expected) e.painted = FrameRenderer::paintFirstFrame(*e.game.rt, *expected);
    return e;
  });
  auto window = SdlWindow::open(opt.title, opt, err, code,
                                [&](int w, int h) { tell(Letterbox(w, h, w, h)); });
  tell(std::nullopt); // no window: nothing to paint for
  Early ready = early.get();
  if (!window) return nullptr;
  if (!ready.game.rt) {
    code = 1;
    return nullptr;
  }
  DesktopOptions withGame = opt;
  withGame.ads = ready.game.ads;
  withGame.driver = ready.game.driver;
  withGame.recorder = ready.game.recorder;
  std::unique_ptr<DesktopWindow> d(new DesktopWindow());
  d->impl_ = std::make_unique<Impl>(*ready.game.rt, withGame, err, std::move(window), started);
  d->impl_->adopt(ready.painted);
  return d;
}

DesktopWindow::~DesktopWindow() = default;
bool DesktopWindow::step(float dt) {
  impl_->step(dt);
  return impl_->running();
}
int DesktopWindow::run(double limit) { return impl_->run(limit); }
const FrameStats& DesktopWindow::stats() const { return impl_->stats(); }

int runDesktop(engine::Runtime& rt, const DesktopOptions& opt, std::ostream& err) {
  int code = 0;
  auto window = DesktopWindow::open(rt, opt, err, code);
  if (!window) return code;
  return window->run();
}

int runDesktop(const std::function<DesktopWindow::Prepared()>& prepare, const DesktopOptions& opt,
               std::ostream& err) {
  int code = 0;
  auto window = DesktopWindow::open(prepare, opt, err, code);
  if (!window) return code;
  return window->run();
}

} // namespace platform
