// The daily bonus's countdown, run after every frame update on the map:
// what one run costs and how many heap allocations it makes, while its
// text stays the same (the clock within one second) and when the text
// changes (a second later each time); and a whole map frame with it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allocation_count.h"
#include "app/map_scene.h"
#include "engine/runtime.h"
#include "engine/wall_clock.h"
#include "levels/keys.h"
#include "services/bonus_day.h"
#include "services/daily_bonus.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const double kNoon = *engine::epochOf({2026, 6, 15, 12, 0, 0});

struct Map {
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  engine::ManualWallClock* clock = nullptr;
  DailyBonus* bonus = nullptr;
};

// The map of a player who claimed a few hours ago: the countdown runs.
Map waitingMap() {
  Map m;
  auto files = std::make_unique<engine::MemoryResources>();
  for (int n = 1; n <= 30; ++n) files->put("Levels/" + std::to_string(n), "");
  m.rt->setResources(std::move(files));
  auto clock = std::make_unique<engine::ManualWallClock>(kNoon + 0.5);
  m.clock = clock.get();
  m.rt->services().wallClock = std::move(clock);
  keys::Day(1).set(m.rt->store(), 1);
  keys::BonusDay.set(m.rt->store(), formatBonusDay(engine::localDateTime(kNoon + 5 * 3600)));
  m.rt->addScene("Map", [](engine::Runtime& r) { app::buildMapScene(r); });
  m.rt->loadSceneNow("Map");
  m.rt->run(2, kFrame); // the marker has bounced in
  m.bonus = m.rt->findAll<DailyBonus>().front();
  return m;
}

// Runs the countdown once per iteration, `before` moving the clock first.
template <class Before> void countdown(benchmark::State& state, Before before) {
  Map m = waitingMap();
  const long long allocations = bench::allocationCount();
  long long runs = 0;
  for (auto _ : state) {
    before(*m.clock);
    m.bonus->CheckDailyBonus();
    ++runs;
  }
  state.counters["allocs/run"] = static_cast<double>(bench::allocationCount() - allocations) /
                                 static_cast<double>(std::max(runs, 1LL));
  benchmark::DoNotOptimize(m.bonus->_timeText->text.data());
}

void DailyBonusCountdownSameText(benchmark::State& state) {
  countdown(state, [](engine::ManualWallClock&) {});
}
BENCHMARK(DailyBonusCountdownSameText);

void DailyBonusCountdownNewSecond(benchmark::State& state) {
  countdown(state, [](engine::ManualWallClock& clock) {
    clock.skip(1);
    if (clock.now() > kNoon + 4 * 3600) clock.set(kNoon + 0.5); // still waiting
  });
}
BENCHMARK(DailyBonusCountdownNewSecond);

// A whole frame of the map at rest, the countdown among its late updates.
void DailyBonusMapFrame(benchmark::State& state) {
  Map m = waitingMap();
  const long long before = bench::allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    m.rt->frame(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::allocationCount() - before) /
                                   static_cast<double>(std::max(frames, 1LL));
}
BENCHMARK(DailyBonusMapFrame);

} // namespace
