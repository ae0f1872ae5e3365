// What the window costs: CPU time per drawn frame of a full 140-brick level
// with three balls at phone and at full-HD size (with what its presents hand
// the window), CPU seconds per second of play at 60 frames per second, and
// CPU seconds per second of the game's own level at rest (the loop sleeps).
// Needs a display; scripts/bench-window runs these under Xvfb together with
// the start-up and memory figures. RenderFrame is the renderer alone into
// memory (no display needed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include "allocation_count.h"
#include "app/game_scene.h"
#include "demo_level.h"
#include "engine/runtime.h"
#include "levels/keys.h"
#include "platform/compositor/image.h"
#include "platform/render/frame_renderer.h"
#include "platform/sdl/font_files.h"
#include "platform/sdl/sdl_text_raster.h"
#include "platform/window/desktop_app.h"

namespace {

struct Session {
  engine::Runtime rt;
  std::unique_ptr<platform::DesktopWindow> window;
  std::string error;
};

std::unique_ptr<Session> open(int w, int h) {
  auto s = std::make_unique<Session>();
  if (!std::getenv("DISPLAY")) {
    s->error = "no display: run under xvfb-run (scripts/bench-window)";
    return s;
  }
  s->rt.screen() = {w, h};
  s->rt.addScene("Demo", [](engine::Runtime& r) { bench::buildDemoLevel(r, {}); });
  s->rt.loadSceneNow("Demo");
  platform::DesktopOptions opt;
  opt.width = w;
  opt.height = h;
  opt.audio = false;
  if (const char* r = std::getenv("BRICKBREAKER_RENDERER")) opt.renderer = r;
  std::ostringstream err;
  int code = 0;
  s->window = platform::DesktopWindow::open(s->rt, opt, err, code);
  if (!s->window) s->error = err.str();
  return s;
}

// Frames back to back: the CPU each drawn frame costs (play goes on, so
// bricks break and balls move as in a game).
void WindowFrame(benchmark::State& state) {
  auto s = open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!s->window) {
    state.SkipWithError(s->error.c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) s->window->step(1 / 60.0f); // past the start-up painting
  const long long before = bench::allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    s->window->step(1 / 60.0f);
    ++frames;
  }
  // Our own heap allocations per frame (SDL's and the X library's are not counted).
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - before) /
                                       static_cast<double>(std::max(frames, 1LL));
  // What a typical frame hands the window: only the rects that changed.
  const platform::FrameStats& st = s->window->stats();
  state.counters["present_kib_per_frame"] = static_cast<double>(st.bytesPresented()) / 1024.0 /
                                            static_cast<double>(std::max(st.presents(), 1LL));
  state.counters["balls"] = static_cast<double>(s->rt.findWithTag("Ball").size());
  state.counters["bricks"] = static_cast<double>(s->rt.findWithTag("Brick").size());
}
BENCHMARK(WindowFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The renderer alone, drawing the same level into an image of ours (no
// window, no X): the CPU a frame of the compositor costs, and what it
// names as changed. range(2): every frame drawn whole (a shake, a new
// window) instead of only what changed.
void RenderFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool whole = state.range(2) != 0;
  engine::Runtime rt;
  rt.addScene("Demo", [](engine::Runtime& r) { bench::buildDemoLevel(r, {}); });
  rt.loadSceneNow("Demo");
  const platform::Letterbox box(w, h, w, h);
  rt.screen() = box.screen();
  std::ostringstream err;
  platform::SdlTextRaster letters(platform::findFontFiles("", err), err);
  platform::FrameRenderer renderer(letters, err);
  renderer.resize(box);
  compositor::Image picture(w, h);
  double changed = 0;
  long long frames = 0;
  rt.setDrawHook([&] {
    if (!renderer.draw(rt, picture.canvas(), whole)) return;
    for (const compositor::Rect& r : renderer.presented())
      changed += static_cast<double>(r.w) * r.h;
  });
  for (int i = 0; i < 120; ++i) rt.frame(1 / 60.0f); // past the start-up painting
  renderer.prepareLevel(rt);
  changed = 0;
  const platform::FrameRenderer::Counts painted = renderer.counts();
  const long long before = bench::allocationCount();
  for (auto _ : state) {
    rt.frame(1 / 60.0f);
    ++frames;
  }
  rt.setDrawHook({});
  const double n = static_cast<double>(std::max(frames, 1LL));
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - before) / n;
  state.counters["changed_kpx_per_frame"] = changed / 1000 / n;
  state.counters["paints"] = static_cast<double>(renderer.counts().artPainted - painted.artPainted);
  state.counters["art_mpx"] = static_cast<double>(renderer.counts().spritePixels) / 1e6;
}
BENCHMARK(RenderFrame)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond);

// One second of play paced at 60 frames per second, waiting as the window
// does between frames: process CPU seconds per second of play.
void WindowPlaySecond(benchmark::State& state) {
  auto s = open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!s->window) {
    state.SkipWithError(s->error.c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) s->window->step(1 / 60.0f);
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto due = Clock::now();
    for (int i = 0; i < 60; ++i) {
      s->window->step(1 / 60.0f);
      due += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(due);
    }
  }
}
BENCHMARK(WindowPlaySecond)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The game's own first level at rest (the ball on the paddle, no input),
// run by the window's loop: CPU seconds per second while it sleeps until
// the next event or timer.
void WindowIdleSecond(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto s = std::make_unique<Session>();
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run (scripts/bench-window)");
    return;
  }
  const auto root = engine::FolderResources::defaultRoot();
  s->rt.setResources(std::make_unique<engine::FolderResources>(root));
  s->rt.screen() = {w, h};
  keys::CurrentLevel.set(s->rt.store(), 1);
  s->rt.addScene("Game", [](engine::Runtime& r) { app::buildGameScene(r, {}); });
  s->rt.loadSceneNow("Game");
  platform::DesktopOptions opt;
  opt.width = w;
  opt.height = h;
  opt.audio = false;
  opt.renderer = "software";
  std::ostringstream err;
  int code = 0;
  s->window = platform::DesktopWindow::open(s->rt, opt, err, code);
  if (!s->window) {
    state.SkipWithError(err.str().c_str());
    return;
  }
  s->window->run(4.0); // the field pops in, the ball grows onto the paddle
  long long frames = s->window->stats().frames();
  for (auto _ : state) s->window->run(1.0);
  state.counters["frames_per_second"] = static_cast<double>(s->window->stats().frames() - frames) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(WindowIdleSecond)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
