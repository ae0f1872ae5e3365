#pragma once
// The game in a desktop window: a portrait, resizable, letterboxed SDL2
// window drawing the runtime's scene at its target frame rate, with the
// mouse or a touch screen as the finger and sound through SDL's audio.
#include <functional>
#include <iosfwd>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/run_driver.h"
#include "engine/runtime.h"
#include "platform/window/frame_stats.h"

namespace platform {

class LocalAdNetwork;

struct DesktopOptions {
  int width = 540, height = 960;
  // Where the window opens (nothing: centred), and the file its size and
  // place are saved to when it closes (empty: not kept).
  struct Place {
    int x = 0, y = 0;
  };
  std::optional<Place> position;
  std::string geometryFile;
  // The size is the saved one (or, with no `position`, nothing was saved):
  // fitted to the display's usable area when the window opens.
  bool fitDisplay = false;
  bool fullscreen = false;
  std::string screenshotPath; // a PNG of the window after screenshotAfter s, then exit 0
  double screenshotAfter = 0;
  std::string title = "Brick Breaker";
  std::string renderer = "auto"; // auto, software, accelerated
  std::string fontPath;          // empty: BRICKBREAKER_FONT, else the system sans-serif
  bool audio = true;
  // Where the frame report goes at exit (--stats), one JSON line: frames,
  // frame intervals (of every frame, and of play: from the first press
  // on), CPU per second, presents, bytes presented, peak memory, time to
  // the first frame. Null: no report.
  std::ostream* stats = nullptr;
  // The ad network whose views the window draws and whose controls get the
  // presses on them (not owned; null: no ads on screen). While one of its
  // full-screen views is up the game stands still underneath.
  LocalAdNetwork* ads = nullptr;

  // What drives the run besides the player (not owned; null: the player
  // alone): a script or the bot, whose finger takes the mouse's path, or a
  // replay (`replay`), whose recorded events and step times stand in for
  // the player's and the window's own.
  engine::RunDriver* driver = nullptr;
  bool replay = false;
  // Nobody at the window: the ad viewer closes the ads' full-screen views.
  bool viewAds = false;
  // Writes what reaches the game (not owned; null: nothing). While it
  // records (and in a replay) the window keeps its size.
  engine::StepRecorder* recorder = nullptr;
  // How far the wall clock runs ahead of the system's (--now); the window
  // keeps it there.
  double wallClockAhead = 0;
};

// One window session driven frame by frame (benchmarks step it; runDesktop
// runs it paced until the window closes). Installs its input source, draw
// hook and sound device on the runtime while it lives.
class DesktopWindow {
public:
  // Null with the reason on `err` when no window opens; `code` as below.
  static std::unique_ptr<DesktopWindow> open(engine::Runtime& rt, const DesktopOptions& opt,
                                             std::ostream& err, int& code);
  // The game set up by `prepare` on another thread while SDL opens the
  // window (the two are most of the time to the first frame): it returns
  // the runtime with its first scene loaded, and what `opt` would have
  // held of it: the ad network the window shows, the driver and the
  // recorder (the runtime null when the game cannot start: `code` is then
  // 1).
  struct Prepared {
    engine::Runtime* rt = nullptr;
    LocalAdNetwork* ads = nullptr;
    engine::RunDriver* driver = nullptr;
    engine::StepRecorder* recorder = nullptr;
  };
  static std::unique_ptr<DesktopWindow> open(const std::function<Prepared()>& prepare,
                                             const DesktopOptions& opt, std::ostream& err,
                                             int& code);
  ~DesktopWindow();
  // Handles the window's events, then runs, draws and shows one frame of
  // `dt` seconds. False once the window has been closed.
  bool step(float dt);
  // Frames at the target rate until the window closes (or `limit` seconds
  // have passed), resting while nothing moves; the exit code.
  int run(double limit = std::numeric_limits<double>::infinity());
  // The session's frames, presents and costs so far.
  const FrameStats& stats() const;

private:
  DesktopWindow() = default;
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs frames until the window closes or the driver ends the run. Returns
// 0 (or the driver's exit code), 2 when there is no display to open a
// window on, 1 when the screenshot cannot be written.
// While nothing moves the loop sleeps until the next event or timer.
int runDesktop(engine::Runtime& rt, const DesktopOptions& opt, std::ostream& err);
int runDesktop(const std::function<DesktopWindow::Prepared()>& prepare, const DesktopOptions& opt,
               std::ostream& err);

} // namespace platform
