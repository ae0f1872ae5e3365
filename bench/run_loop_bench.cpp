// What the run's loop costs around the game's frame when nothing drives
// the run (a player's window): the frame alone, the same frame through the
// loop's step and the window's hook with no driver (the wall clock checked
// against the system's), and, for comparison, with a recorder writing every
// step. Each reports the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <streambuf>

#include "allocation_count.h"
#include "app/recording.h"
#include "demo_level.h"
#include "engine/runtime.h"
#include "platform/run/stepper.h"
#include "platform/window/desktop_app.h"
#include "platform/window/window_driving.h"
#include "platform/window/window_input.h"
#include "platform/window/window_port.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

constexpr int kFramesPerRun = 600; // ten seconds of the same play for each way

// A fresh demo level past its start-up, and the way its frames are run.
struct Run {
  Run() {
    rt.addScene("Demo", [](engine::Runtime& r) { bench::buildDemoLevel(r, {}); });
    rt.loadSceneNow("Demo");
    for (int i = 0; i < 120; ++i) rt.frame(kFrame);
  }
  engine::Runtime rt;
};

// Throws everything written away.
class NullBuffer final : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

enum class Way { FrameAlone, StepWithoutDriver, StepRecorded };

// The window's step without its SDL part: the hook before, the step, the
// hook after; or the frame alone.
void play(benchmark::State& state, Way way) {
  long long counted = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Run run;
    platform::Stepper steps(run.rt, nullptr);
    platform::WindowInput input;
    platform::WindowPort port(run.rt, nullptr, input, steps, nullptr, {});
    NullBuffer buffer;
    app::Recorder recorder(run.rt, std::make_unique<std::ostream>(&buffer), {});
    platform::DesktopOptions opt;
    if (way == Way::StepRecorded) opt.recorder = &recorder;
    platform::WindowDriving driving(run.rt, opt, port, input.tracker(), steps);
    state.ResumeTiming();
    const long long before = bench::allocationCount();
    for (int i = 0; i < kFramesPerRun; ++i) {
      if (way == Way::FrameAlone) {
        run.rt.frame(kFrame);
        continue;
      }
      const float dt = driving.before(kFrame);
      driving.stepping(dt);
      steps.step(dt);
      benchmark::DoNotOptimize(driving.after());
    }
    counted += bench::allocationCount() - before;
    frames += kFramesPerRun;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counted) / static_cast<double>(frames));
  state.counters["us_per_frame"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::OneK::kIs1000);
}

void BM_RunLoopFrameAlone(benchmark::State& state) { play(state, Way::FrameAlone); }
BENCHMARK(BM_RunLoopFrameAlone)->Unit(benchmark::kMillisecond);

void BM_RunLoopStepWithoutDriver(benchmark::State& state) { play(state, Way::StepWithoutDriver); }
BENCHMARK(BM_RunLoopStepWithoutDriver)->Unit(benchmark::kMillisecond);

void BM_RunLoopStepRecorded(benchmark::State& state) { play(state, Way::StepRecorded); }
BENCHMARK(BM_RunLoopStepRecorded)->Unit(benchmark::kMillisecond);

} // namespace
