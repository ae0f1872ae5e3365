// Simulated seconds of autoplay per wall-clock second: the bot playing the
// largest shipped level, with the same frame and physics order as a run.
// The balls in play (on average over the frames) and the cost of a frame
// say whether a change of speed is the frame's or the game's: another
// physics plays another game, with more or fewer balls in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "app/autoplay.h"
#include "app/game_scene.h"
#include "engine/runtime.h"
#include "levels/keys.h"
#include "play/game_manager.h"

namespace {

void BM_AutoplaySimulatedSecondsPerSecond(benchmark::State& state) {
  const auto root = engine::FolderResources::defaultRoot();
  std::ostringstream warnings;
  const app::GameSceneSettings settings =
      app::loadGameSceneSettings(root / "scenes" / "game.toml", warnings);
  double simulated = 0;
  double wall = 0;
  double ballsInPlay = 0;
  long long frames = 0;
  for (auto _ : state) {
    auto rt = std::make_unique<engine::Runtime>();
    rt->setResources(std::make_unique<engine::FolderResources>(root));
    rt->addScene("Game", [&](engine::Runtime& r) { app::buildGameScene(r, settings); });
    rt->setInputSource(std::make_unique<app::AutoplayFinger>(*rt, 1));
    keys::CurrentLevel.set(rt->store(), 30);
    rt->loadSceneNow("Game");
    const auto t0 = std::chrono::steady_clock::now();
    const double start = rt->time();
    while (rt->time() - start < 60.0) {
      rt->frame(1.0f / 60.0f);
      ballsInPlay += GameManager::Instance->CountBalls;
      ++frames;
      const GameState s = GameManager::Instance->CurrentGameState;
      if (s == GameState::Won || s == GameState::Lose) break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += rt->time() - start;
  }
  state.counters["sim_seconds_per_second"] = simulated / wall;
  state.counters["balls_in_play"] = ballsInPlay / static_cast<double>(frames);
  state.counters["us_per_frame"] = wall / static_cast<double>(frames) * 1e6;
}
BENCHMARK(BM_AutoplaySimulatedSecondsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
