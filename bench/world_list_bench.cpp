// What keeping the world's draw list costs each frame: the bot plays a
// shipped level headless and the list is brought up to date after every
// frame, as the window does before it draws; only that upkeep is timed.
// At the level's start (the field full, the first balls) and in the middle
// of play (bricks breaking, pickups, effects). Also the heap allocations
// the upkeep makes per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "allocation_count.h"
#include "app/autoplay.h"
#include "app/game_scene.h"
#include "engine/runtime.h"
#include "levels/keys.h"
#include "platform/render/world_list.h"
#include "play/game_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWindowFrames = 600; // frames measured before the level is played again

struct Play {
  engine::Runtime rt;
  platform::Letterbox box{540, 960, 540, 960};
  platform::WorldList list;
  int frames = 0;
  long long allocs = 0;  // by the upkeep alone
  long long changes = 0; // drawables the runtime named as changed

  explicit Play(int level) {
    const auto root = engine::FolderResources::defaultRoot();
    std::ostringstream warnings;
    const app::GameSceneSettings settings =
        app::loadGameSceneSettings(root / "scenes" / "game.toml", warnings);
    rt.screen() = box.screen();
    rt.setResources(std::make_unique<engine::FolderResources>(root));
    rt.addScene("Game", [settings](engine::Runtime& r) { app::buildGameScene(r, settings); });
    rt.setInputSource(std::make_unique<app::AutoplayFinger>(rt, 1));
    keys::CurrentLevel.set(rt.store(), level);
    rt.loadSceneNow("Game");
  }
  bool over() const {
    const GameManager* game = GameManager::Instance.get();
    if (!game) return true;
    const GameState s = game->CurrentGameState;
    return s == GameState::Won || s == GameState::Lose;
  }
  // One frame, then the list's upkeep; returns the upkeep's seconds.
  double step() {
    rt.frame(kFrame);
    ++frames;
    changes += static_cast<long long>(rt.drawChanges().size());
    const long long before = bench::allocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    list.build(rt, box);
    if (list.fullRepaint() || !list.dirty().empty()) list.cacheRepainted();
    const auto t1 = std::chrono::steady_clock::now();
    allocs += bench::allocationCount() - before;
    return std::chrono::duration<double>(t1 - t0).count();
  }
};

// state.range(0): the frame of play measuring starts at (0: the level's start).
void BM_WorldListUpkeep(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0));
  std::unique_ptr<Play> play;
  auto fresh = [&] {
    play.reset(); // one level at a time: its controllers are the Instance ones
    play = std::make_unique<Play>(30);
    while (play->frames < from && !play->over()) play->step();
  };
  fresh();
  long long allocs = 0, frames = 0, items = 0, changes = 0;
  for (auto _ : state) {
    if (play->over() || play->frames >= from + kWindowFrames) {
      allocs += play->allocs;
      changes += play->changes;
      fresh();
      play->allocs = play->changes = 0; // the first frames of a fresh list set up its room
    }
    state.SetIterationTime(play->step());
    items += static_cast<long long>(play->list.drawOrder().size());
    ++frames;
  }
  allocs += play->allocs;
  changes += play->changes;
  state.counters["changed_per_frame"] = static_cast<double>(changes) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["items"] = static_cast<double>(items) / static_cast<double>(frames);
}
BENCHMARK(BM_WorldListUpkeep)
    ->ArgName("from_frame")
    ->Arg(0)
    ->Arg(1200)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

} // namespace
