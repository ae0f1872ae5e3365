// The page as the game's window (the browser build): the same run as the
// desktop's window run, with the canvas in place of SDL's window. The
// loop is the browser's animation frame; each one steps the game with the
// window's stepper and pacing, draws the changed rects and hands them to
// the canvas. The page's touches and mouse are the finger, its visibility
// is the window's focus, its data folder is synced after every save. The
// ad network's views are drawn over the game and take their presses first,
// as in the window.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <sstream>
#include <utility>

#include "engine/tap_layer.h"
#include "engine/widgets.h"
#include "platform/ads/ad_input.h"
#include "platform/ads/ad_overlay.h"
#include "platform/render/frame_renderer.h"
#include "platform/run/stepper.h"
#include "platform/store/sqlite_store.h"
#include "platform/web/browser_audio.h"
#include "platform/web/browser_notification.h"
#include "platform/web/canvas_picture.h"
#include "platform/web/page_input.h"
#include "platform/web/page_port.h"
#include "platform/web/stb_text_raster.h"
#include "platform/window/desktop_app.h"
#include "platform/window/frame_stats.h"
#include "platform/window/letterbox.h"
#include "platform/window/window_driving.h"

namespace platform {
namespace {

// Below this a rest is not worth leaving the frame pacing for.
constexpr double kShortestRest = 0.03;
// A rest wakes at least this often, whatever it waits for.
constexpr double kLongestRest = 5.0;
// An animation frame this much early for the next game frame still runs
// it (the display's own rate jitters around the game's).
constexpr double kEarlyFraction = 0.4;
// The art painted ahead after a frame: about a quarter of a frame at 60 Hz
// (on a phone's speed a frame's own work takes about as much).
constexpr std::chrono::microseconds kPaintAheadPerFrame{4000};
EM_JS(void, pageAttach, (void* page), { Module.bbAttach(page); });
EM_JS(void, pageFirstFrame, (), { Module.bbFirstFrame(); });
EM_JS(void, pageRunEnded, (int code), { Module.bbRunEnded(code); });
EM_JS(void, pageSync, (), { Module.bbSync(); });
// The canvas's box on the page, in CSS pixels: left, top, width, height.
EM_JS(void, pageCanvasBox, (double* box), {
  var r = Module.canvas.getBoundingClientRect();
  HEAPF64[box >> 3] = r.left;
  HEAPF64[(box >> 3) + 1] = r.top;
  HEAPF64[(box >> 3) + 2] = r.width;
  HEAPF64[(box >> 3) + 3] = r.height;
});

using Phase = PageInput::Phase;

class PageWindow {
public:
  PageWindow(engine::Runtime& rt, const DesktopOptions& opt, std::ostream& err,
             const FrameStats& started)
      : rt_(rt), opt_(opt), err_(err), stats_(started), steps_(rt, opt.ads),
        text_(kPackedRegularFont, kPackedBoldFont, err), renderer_(text_, err) {
    auto input = std::make_unique<PageInput>();
    input_ = input.get();
    rt.setInputSource(std::move(input));
    if (opt.ads) {
      adInput_ = std::make_unique<AdInput>(*opt.ads);
      overlay_ = std::make_unique<AdOverlay>(text_);
      input_->setAds(adInput_.get());
    }
    steps_.onAdChange = [this](bool up) { adChanged(up); };
    port_ = std::make_unique<PagePort>(rt, *input_, steps_, opt.ads);
    driving_ = std::make_unique<WindowDriving>(rt, opt, *port_, input_->tracker(), steps_);
    rt.setDrawHook([this] { drawGame(); });
    // Every save of the progress is copied to the browser's lasting
    // storage once its frame is done (a closed tab loses nothing).
    if (auto* store = dynamic_cast<SqliteStore*>(&rt.store()))
      store->setOnSaved([this] { syncDue_ = true; });
    listen();
    pageAttach(this);
  }

  static void tick(void* self) { static_cast<PageWindow*>(self)->tick(); }

  // The test hook's answers (see module_glue.js).
  // The window's frame report, and the page's main thread: the seconds
  // its frames took (stepping, drawing, handing the canvas its rects) per
  // second since the first frame.
  const char* statsJson() {
    std::ostringstream out;
    stats_.write(out, "canvas", picture_.width(), picture_.height());
    nlohmann::json report = nlohmann::json::parse(out.str());
    const double wall =
        stats_.firstFrameShown() ? (emscripten_get_now() - firstFrameAt_) / 1000 : 0;
    report["main_thread_s"] = busyMs_ / 1000;
    report["main_thread_per_s"] = wall > 0 ? busyMs_ / 1000 / wall : 0;
    answer_ = report.dump();
    return answer_.c_str();
  }
  const char* storeJson() {
    nlohmann::json all = nlohmann::json::object();
    for (const auto& entry : rt_.store().all())
      std::visit([&all, &entry](const auto& v) { all[entry.first] = v; }, entry.second);
    answer_ = all.dump();
    return answer_.c_str();
  }
  const char* sceneName() const { return rt_.sceneName().c_str(); }
  // As a script's "expect shown NAME": an object of that name (or path
  // "A/B") is in the scene and shown.
  bool shown(std::string_view name) const {
    for (const auto& o : rt_.objects())
      if (!o->isTemplate() && !o->removalRequested() && engine::namedBy(*o, name) &&
          o->activeInHierarchy())
        return true;
    return false;
  }
  // As a script's "press HANDLER [ARG]" finds it: where a tap reaches the
  // button, in fractions of the canvas from its top left (JSON), or null.
  const char* buttonJson(std::string_view handler, std::string_view arg) {
    answer_ = "null";
    for (engine::Button* b : engine::buttonsRunning(rt_, handler, arg)) {
      const engine::ButtonReach r = engine::reachOf(rt_, *b);
      if (r.reach != engine::Reach::Reachable || cssW_ < 1 || cssH_ < 1) continue;
      const engine::Vec2 at = box_.screenToWindow(r.at);
      answer_ = nlohmann::json{{"x", at.x / cssW_}, {"y", at.y / cssH_}}.dump();
      break;
    }
    return answer_.c_str();
  }
  // What the ad network shows: {screen, banner, close, bannerAt}, the
  // points a tap reaches (a full-screen view's close, the banner's middle)
  // in fractions of the canvas from its top left, or null; null without a
  // network.
  const char* adJson() {
    answer_ = "null";
    if (!opt_.ads || cssW_ < 1 || cssH_ < 1) return answer_.c_str();
    const AdView& v = opt_.ads->view();
    const IRect a = box_.frameOnly().area();
    auto at = [&](const AdRect& r) {
      return nlohmann::json{
          {"x", (static_cast<float>(a.x) + (r.x + r.w / 2) * static_cast<float>(a.w)) / cssW_},
          {"y", (static_cast<float>(a.y) + (r.y + r.h / 2) * static_cast<float>(a.h)) / cssH_}};
    };
    constexpr const char* kScreens[] = {"None", "RewardedVideo", "Interstitial", "BannerPage"};
    const bool full = v.screen != AdView::Screen::None;
    answer_ =
        nlohmann::json{{"screen", kScreens[static_cast<int>(v.screen)]},
                       {"banner", v.bannerShown},
                       {"close", full ? at(ad_layout::kClose) : nlohmann::json()},
                       {"bannerAt", v.bannerShown ? at(ad_layout::kBanner) : nlohmann::json()}}
            .dump();
    return answer_.c_str();
  }
  // The page shows its "turn your phone" card (a phone held sideways):
  // the game stops as when the page is hidden.
  void setTurned(bool turned) {
    turned_ = turned;
    woken_ = true;
  }

private:
  void tick() {
    const double now = emscripten_get_now();
    frame(now);
    paintAhead();
    if (stats_.firstFrameShown()) busyMs_ += emscripten_get_now() - now;
  }

  void frame(double now) {
    if (ended_) return;
    if (!followCanvas() || !visible_) {
      // Turned or hidden: the game waits, as a phone app in the background.
      last_ = now;
      afterGap_ = true;
      return;
    }
    if (now < restUntil_ && !woken_) return;
    const double period = 1000.0 / std::max(rt_.targetFrameRate(), 1);
    if (!afterGap_ && now + period * kEarlyFraction < due_) return;
    woken_ = false;
    stats_.frame(FrameStats::Clock::now(), afterGap_);
    // After a rest the whole gap goes to the runtime (see "Rest" in
    // engine/runtime.h).
    step(static_cast<float>((now - last_) / 1000.0));
    last_ = now;
    due_ = afterGap_ || now > due_ + period ? now + period : due_ + period;
    afterGap_ = false;
    followScene();
    if (const double rest = restFor(); rest > 0) {
      // Nothing moves: a moment for painting what play will show.
      if (std::exchange(warmedFor_, rt_.sceneLoads()) != rt_.sceneLoads()) renderer_.warmSteps(rt_);
      restUntil_ = now + rest * 1000.0;
      afterGap_ = true;
    }
    if (std::exchange(syncDue_, false)) pageSync();
  }

  void step(float dt) {
    followFill();
    dt = driving_->before(std::exchange(firstStep_, false) ? 0.0f : dt);
    driving_->stepping(dt);
    drew_ = false;
    adShown_ = false;
    if (steps_.step(dt) && drew_ && !steps_.adUp()) present();
    // A view opened in the game's frame covers it at once.
    if (steps_.adUp()) drawAd();
    if (!driving_->after()) end();
    // A script that ran to its end without quit leaves the game to the
    // player, as in a window; the page hears its result all the same.
    if (!ended_ && !settledTold_ && opt_.driver && opt_.driver->settled()) {
      settledTold_ = true;
      pageRunEnded(driving_->exitCode(false));
    }
    if (!stats_.firstFrameShown()) {
      stats_.firstFrame();
      firstFrameAt_ = emscripten_get_now();
      pageFirstFrame();
      // The first frame is up: now the slower set-up (sound, the art of
      // what appears later).
      if (opt_.audio) openAudio();
    }
    // Each scene's first frame is up: what it shows later is painted
    // ahead, a little after each frame (paintAhead).
    if (drew_ && std::exchange(preparedFor_, rt_.sceneLoads()) != rt_.sceneLoads())
      renderer_.prepareLevelInSteps(rt_);
  }

  // The art painted ahead, for what is left of a frame's time: the page has
  // no threads, and all of a level's at once held a phone's frame up for
  // most of a second.
  void paintAhead() {
    if (!ended_ && shown_ && visible_ && renderer_.preparing())
      renderer_.paintSomeAhead(kPaintAheadPerFrame);
  }

  // The sound replaces the silent start-up audio (kept alive: whoever
  // holds a pointer to it stays safe). It is heard from the player's
  // first touch on: browsers start sound only from a gesture.
  void openAudio() {
    auto device = BrowserAudio::open();
    if (!device) return;
    audio_ = device.get();
    engine::copyAudioState(*rt_.services().audio, *device);
    silent_ = std::move(rt_.services().audio);
    rt_.services().audio = std::move(device);
    pauseAudio();
  }

  // A game in the background (hidden, or turned away) is silent, as on a
  // phone.
  void pauseAudio() {
    if (audio_) audio_->setPaused(!visible_ || !shown_ || adUp_);
  }

  // On the level map, with the game calm, the browser may ask the player
  // about reminders at the next touch (once; never in play).
  void followScene() {
    if (std::exchange(sceneSeen_, rt_.sceneLoads()) == rt_.sceneLoads()) return;
    if (rt_.sceneName() == "Map") BrowserNotification::askAtNextTouch();
  }

  // How long the loop may rest now (as the window's): 0 while anything
  // moves or a driver runs the game, else until the next thing falls due.
  double restFor() const {
    if (opt_.driver) return 0;
    double wait = kLongestRest;
    if (steps_.adUp()) {
      // The network's views are not the runtime's: one more look after a
      // present of theirs before resting.
      if (adShown_) return 0;
      wait = std::min(wait, opt_.ads->secondsToNext());
    } else {
      if (!rt_.resting() || renderer_.animating()) return 0;
      wait = std::min(wait, rt_.dueIn());
    }
    return wait >= kShortestRest ? wait : 0;
  }

  void end() {
    ended_ = true;
    int code = driving_->exitCode(false);
    const engine::Store::SaveFailures saves = rt_.store().saveFailures();
    if (saves.streaks > 0) {
      err_ << "brickbreaker: progress could not be saved: " << saves.why
           << "; what it could not save is lost" << std::endl;
      code = 1;
    }
    if (opt_.stats) *opt_.stats << statsJson() << std::endl;
    pageSync();
    pageRunEnded(code);
  }

  // The canvas's size in CSS pixels and the display's density; false
  // while the page shows its "turn your phone" card instead, or the
  // canvas has no size (not laid out, or hidden).
  bool followCanvas() {
    double box[4] = {};
    pageCanvasBox(box);
    canvasLeft_ = box[0];
    canvasTop_ = box[1];
    const double w = box[2], h = box[3];
    const double ratio = emscripten_get_device_pixel_ratio();
    const bool shown = !turned_ && w >= 1 && h >= 1;
    if (shown != shown_) {
      shown_ = shown;
      if (!shown) input_->cancelAll();
      setWindowPaused(!shown);
      force_ = true;
      pauseAudio();
    }
    if (!shown) return false;
    const int cw = static_cast<int>(std::lround(w)), ch = static_cast<int>(std::lround(h));
    const int pw = static_cast<int>(std::lround(w * ratio));
    const int ph = static_cast<int>(std::lround(h * ratio));
    if (cw != cssW_ || ch != cssH_ || pw != picture_.width() || ph != picture_.height()) {
      cssW_ = cw;
      cssH_ = ch;
      picture_.resize(pw, ph);
      relayout();
    }
    return true;
  }

  // A recording or a replay keeps the screen its header holds (in the
  // canvas's pixels, letterboxed): recorded touches are points of it.
  void relayout() {
    const bool recorded = opt_.recorder || opt_.replay;
    box_ =
        Letterbox(recorded ? opt_.width : cssW_, recorded ? opt_.height : cssH_, picture_.width(),
                  picture_.height(), bannerStrip_ ? ad_layout::kBanner.h : 0, filling_);
    input_->setLetterbox(box_);
    // The ad network lays its views out in the whole frame, banner included.
    const Letterbox frame = box_.frameOnly();
    if (adInput_) adInput_->setLayout(frame, cssW_, cssH_);
    if (overlay_) overlay_->resize(frame);
    port_->setLetterbox(box_);
    rt_.screen() = box_.screen();
    renderer_.resize(box_);
    warmedFor_ = ~0ull; // art is painted again for the new size
    preparedFor_ = ~0ull;
    force_ = true;
  }

  // The start screen and the map take the whole of a tall canvas; the
  // level keeps its 9:16 play area (a recording or a replay keeps one
  // screen size from start to end).
  void followFill() {
    const bool fill = rt_.fillsScreen() && !opt_.recorder && !opt_.replay;
    if (fill == filling_) return;
    filling_ = fill;
    relayout();
  }

  // While a banner is up the play area sits above its strip. A recording
  // or a replay keeps one screen size from start to end, so there the
  // banner stays over the game.
  void followBanner() {
    const bool up = opt_.ads && opt_.ads->bannerUp() && !opt_.recorder && !opt_.replay;
    if (up == bannerStrip_) return;
    bannerStrip_ = up;
    relayout();
  }

  // The game's frame into the canvas's picture: only what changed; the
  // banner on top where the frame drew over it (a change of the banner's
  // state redraws everything, so nothing kept holds a stale one).
  void drawGame() {
    if (!shown_ || !visible_) return;
    followFill();   // the frame may have loaded a scene of the other kind
    followBanner(); // the frame may have asked for the banner or put it away
    const bool banner = opt_.ads && opt_.ads->view().bannerShown && !opt_.ads->fullScreen();
    const compositor::Canvas target = picture_.canvas();
    drew_ = renderer_.draw(rt_, target, std::exchange(force_, false) || banner != bannerDrawn_);
    if (!drew_) return;
    bannerDrawn_ = banner;
    if (banner &&
        (renderer_.presentsWhole() || overlaps(renderer_.presented(), overlay_->bannerRect())))
      overlay_->draw(opt_.ads->view(), target);
  }

  static bool overlaps(std::span<const compositor::Rect> rects, const compositor::Rect& r) {
    for (const compositor::Rect& q : rects)
      if (!q.intersect(r).empty()) return true;
    return false;
  }

  // The ad network's full-screen view opened or closed.
  void adChanged(bool up) {
    adUp_ = up;
    force_ = true;
    woken_ = true;
    // As a phone app under an ad's own screen: no finger stays down.
    if (up) input_->cancelAll();
    pauseAudio();
  }

  // The full-screen view over all of the canvas, shown when it changed.
  void drawAd() {
    if (!shown_ || !visible_) return;
    const AdView& view = opt_.ads->view();
    const std::uint64_t look = AdOverlay::look(view);
    if (!force_ && look == adLook_) return;
    overlay_->draw(view, picture_.canvas());
    adLook_ = look;
    force_ = false;
    adShown_ = true;
    stats_.present(picture_.presentWhole());
  }

  void present() {
    stats_.present(renderer_.presentsWhole() ? picture_.presentWhole()
                                             : picture_.present(renderer_.presented()));
  }

  // A replay's comings and goings are its recording's.
  void setWindowPaused(bool paused) {
    if (driving_->playerInput()) steps_.setBackground(paused);
  }

  // --- The page's events ----------------------------------------------------

  void listen() {
    emscripten_set_touchstart_callback("#game", this, true, onTouch);
    emscripten_set_touchmove_callback("#game", this, true, onTouch);
    emscripten_set_touchend_callback("#game", this, true, onTouch);
    emscripten_set_touchcancel_callback("#game", this, true, onTouch);
    emscripten_set_mousedown_callback("#game", this, true, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, onMouse);
    emscripten_set_wheel_callback("#game", this, true, onWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
    emscripten_set_visibilitychange_callback(this, true, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onResize);
  }

  // Input counts only while the player's input reaches the game (not in a
  // replay) and the canvas is up; it wakes a resting loop.
  bool takesInput() {
    woken_ = true;
    return driving_->playerInput() && shown_ && visible_ && !ended_;
  }

  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& page = *static_cast<PageWindow*>(self);
    if (!page.takesInput()) return true;
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Down
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                        : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Phase::Up
                                                             : Phase::Cancel;
    if (phase == Phase::Down) page.stats_.playBegins();
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      page.input_->touch(phase, t.identifier,
                         {static_cast<float>(t.targetX), static_cast<float>(t.targetY)});
    }
    return true; // no page scroll or zoom, no mouse echo of the touch
  }

  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& page = *static_cast<PageWindow*>(self);
    if (!page.takesInput()) return false;
    const Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Phase::Down
                        : type == EMSCRIPTEN_EVENT_MOUSEUP ? Phase::Up
                                                           : Phase::Move;
    if (phase == Phase::Down) page.stats_.playBegins();
    // Moves and releases are heard on the whole page (a drag may leave the
    // canvas): the point is taken against the canvas's box.
    page.input_->mouse(phase, e->button == 0,
                       {static_cast<float>(e->clientX - page.canvasLeft_),
                        static_cast<float>(e->clientY - page.canvasTop_)});
    return phase == Phase::Down;
  }

  static EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* self) {
    auto& page = *static_cast<PageWindow*>(self);
    if (!page.takesInput()) return true;
    // A notch of the wheel is 100 pixels or 3 lines (a page: one notch).
    const double per = e->deltaMode == DOM_DELTA_PIXEL  ? 100.0
                       : e->deltaMode == DOM_DELTA_LINE ? 3.0
                                                        : 1.0;
    page.input_->wheel(static_cast<float>(-e->deltaY / per));
    return true;
  }

  static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    auto& page = *static_cast<PageWindow*>(self);
    if (!page.takesInput() || e->repeat) return false;
    // The game's keys wait for no one while an ad covers it: a back press
    // then would reach the game only after the ad.
    if (page.opt_.ads && page.opt_.ads->fullScreen()) return true;
    if (!page.input_->key(e->code)) return false;
    page.stats_.playBegins();
    return true;
  }

  // Like a phone app sent to the background: the game hears it (and
  // pauses a level in play), no finger stays down, the sound stops.
  static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& page = *static_cast<PageWindow*>(self);
    page.woken_ = true;
    page.visible_ = !e->hidden;
    if (e->hidden) page.input_->cancelAll();
    page.setWindowPaused(e->hidden);
    page.force_ = true;
    page.pauseAudio();
    if (e->hidden) pageSync();
    // --stats: a page has no exit, its report is due when it goes away.
    if (e->hidden && page.opt_.stats) *page.opt_.stats << page.statsJson() << std::endl;
    return false;
  }

  static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<PageWindow*>(self)->woken_ = true;
    return false;
  }

  engine::Runtime& rt_;
  const DesktopOptions opt_;
  std::ostream& err_;
  FrameStats stats_;
  Stepper steps_;
  PageInput* input_ = nullptr;
  // Ads (only with a network): the press routing and the overlay.
  std::unique_ptr<AdInput> adInput_;
  std::unique_ptr<PagePort> port_;
  std::unique_ptr<WindowDriving> driving_;
  StbTextRaster text_;
  FrameRenderer renderer_;
  std::unique_ptr<AdOverlay> overlay_;    // draws with text_'s letters
  BrowserAudio* audio_ = nullptr;         // the sound, once open (the runtime owns it)
  std::unique_ptr<engine::Audio> silent_; // the start-up audio it replaced
  CanvasPicture picture_;
  Letterbox box_;
  int cssW_ = 0, cssH_ = 0;
  double canvasLeft_ = 0, canvasTop_ = 0; // the canvas's place on the page
  bool filling_ = false, shown_ = false, visible_ = true, turned_ = false, force_ = true;
  bool drew_ = false, firstStep_ = true, ended_ = false, settledTold_ = false;
  bool woken_ = false, afterGap_ = true, syncDue_ = true;
  bool bannerStrip_ = false, bannerDrawn_ = false; // the layout reserves the banner's strip
  bool adUp_ = false, adShown_ = false;            // a full-screen view is up; this frame showed it
  std::uint64_t adLook_ = ~0ull;                   // what the canvas shows of the view
  double last_ = 0, due_ = 0, restUntil_ = 0;
  double firstFrameAt_ = 0, busyMs_ = 0; // the main thread's time in frames since the first
  std::uint64_t warmedFor_ = ~0ull;      // the scene load the art was warmed for
  std::uint64_t preparedFor_ = ~0ull;    // the scene load the art was painted ahead for
  std::uint64_t sceneSeen_ = ~0ull;      // the scene load followScene saw last
  std::string answer_;                   // the last answer handed to the test hook
};

} // namespace

int runDesktop(const std::function<DesktopWindow::Prepared()>& prepare, const DesktopOptions& opt,
               std::ostream& err) {
  const FrameStats started;
  const DesktopWindow::Prepared game = prepare();
  if (!game.rt) return 1;
  DesktopOptions withGame = opt;
  withGame.ads = game.ads;
  withGame.driver = game.driver;
  withGame.recorder = game.recorder;
  // The page lives as long as the tab, on the heap: the loop below never
  // returns here, the browser's frames call it, and the calls that led
  // here are left as a thrown exception leaves them (their stack is given
  // back, nothing of it is destroyed; the game is on the heap too).
  auto page = std::make_unique<PageWindow>(*game.rt, withGame, err, started);
  emscripten_set_main_loop_arg(PageWindow::tick, page.release(), 0, true);
  return 0;
}

int runDesktop(engine::Runtime& rt, const DesktopOptions& opt, std::ostream& err) {
  return runDesktop(
      [&rt, &opt] {
        return DesktopWindow::Prepared{&rt, opt.ads, opt.driver, opt.recorder};
      },
      opt, err);
}

} // namespace platform

// The test hook's way in (window.brickbreaker, see module_glue.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* bb_page_stats(void* page) {
  return static_cast<platform::PageWindow*>(page)->statsJson();
}
EMSCRIPTEN_KEEPALIVE const char* bb_page_store(void* page) {
  return static_cast<platform::PageWindow*>(page)->storeJson();
}
EMSCRIPTEN_KEEPALIVE const char* bb_page_scene(void* page) {
  return static_cast<platform::PageWindow*>(page)->sceneName();
}
EMSCRIPTEN_KEEPALIVE int bb_page_shown(void* page, const char* name) {
  return static_cast<platform::PageWindow*>(page)->shown(name) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* bb_page_button(void* page, const char* handler, const char* arg) {
  return static_cast<platform::PageWindow*>(page)->buttonJson(handler, arg);
}
EMSCRIPTEN_KEEPALIVE const char* bb_page_ad(void* page) {
  return static_cast<platform::PageWindow*>(page)->adJson();
}
EMSCRIPTEN_KEEPALIVE void bb_page_landscape(void* page, int turned) {
  static_cast<platform::PageWindow*>(page)->setTurned(turned != 0);
}
}
