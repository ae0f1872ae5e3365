// The level map's costs at 30 and at 1,000 levels: opening it (building the
// scene and its first frame, which numbers and repeats the buttons), a
// frame at rest headless (allocations counted), and in a window under Xvfb
// a frame at rest (nothing is drawn) and a frame while it scrolls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "allocation_count.h"
#include "app/map_scene.h"
#include "engine/runtime.h"
#include "levels/keys.h"
#include "levels/map_manager.h"
#include "platform/window/desktop_app.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A player half way up the map: every level below won with some stars.
std::unique_ptr<engine::Runtime> mapGame(int levels) {
  auto rt = std::make_unique<engine::Runtime>();
  // The map reads only how many level files there are.
  auto files = std::make_unique<engine::MemoryResources>();
  for (int n = 1; n <= levels; ++n) files->put("Levels/" + std::to_string(n), "");
  rt->setResources(std::move(files));
  for (int n = 1; n <= levels / 2; ++n) keys::Level(n).set(rt->store(), 2 + n % 3);
  keys::CurrentLevel.set(rt->store(), levels / 2);
  keys::LastLevel.set(rt->store(), levels / 2);
  rt->addScene("Map", [](engine::Runtime& r) { app::buildMapScene(r); });
  return rt;
}

void MapOpen(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = mapGame(levels);
    state.ResumeTiming();
    rt->loadSceneNow("Map");
    rt->frame(kFrame); // the controller's start: numbering and copies
    benchmark::DoNotOptimize(Map_Manager::Instance.get());
    state.PauseTiming();
    rt.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(MapOpen)->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void MapFrameAtRest(benchmark::State& state) {
  auto rt = mapGame(static_cast<int>(state.range(0)));
  rt->loadSceneNow("Map");
  rt->run(2); // the marker has bounced in
  const long long before = bench::allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    rt->frame(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::allocationCount() - before) /
                                   static_cast<double>(std::max(frames, 1LL));
  state.counters["objects"] = static_cast<double>(rt->objectCount());
}
BENCHMARK(MapFrameAtRest)->Arg(30)->Arg(1000);

// ---- In a window -------------------------------------------------------------

struct Session {
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<platform::DesktopWindow> window;
  std::string error;
};

std::unique_ptr<Session> openWindow(int levels) {
  auto s = std::make_unique<Session>();
  if (!std::getenv("DISPLAY")) {
    s->error = "no display: run under xvfb-run (scripts/bench-window)";
    return s;
  }
  s->rt = mapGame(levels);
  s->rt->screen() = {540, 960};
  s->rt->loadSceneNow("Map");
  platform::DesktopOptions opt;
  opt.audio = false;
  std::ostringstream err;
  int code = 0;
  s->window = platform::DesktopWindow::open(*s->rt, opt, err, code);
  if (!s->window) s->error = err.str();
  for (int i = 0; s->window && i < 150; ++i) s->window->step(kFrame); // settled
  return s;
}

// At rest the window's frame finds nothing changed and draws nothing.
void WindowMapAtRest(benchmark::State& state) {
  auto s = openWindow(static_cast<int>(state.range(0)));
  if (!s->window) {
    state.SkipWithError(s->error.c_str());
    return;
  }
  const long long before = bench::allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    s->window->step(kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - before) /
                                       static_cast<double>(std::max(frames, 1LL));
}
BENCHMARK(WindowMapAtRest)->Arg(30)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Scrolling: every frame moves the camera, so the visible buttons redraw.
void WindowMapScrolling(benchmark::State& state) {
  auto s = openWindow(static_cast<int>(state.range(0)));
  if (!s->window) {
    state.SkipWithError(s->error.c_str());
    return;
  }
  float dy = 0.05f;
  for (auto _ : state) {
    engine::Camera& cam = s->rt->camera();
    if (cam.position.y > 40 || cam.position.y < 0) dy = -dy;
    cam.position.y += dy;
    s->window->step(kFrame);
  }
}
BENCHMARK(WindowMapScrolling)->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
