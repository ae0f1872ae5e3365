// Cost of starting a level: reading a full 140-brick level file and
// building its field, as the level scene does once per start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/runtime.h"
#include "levels/level_file.h"
#include "levels/levels_manager.h"
#include "play/block_script.h"

namespace {

// 14 full rows of every kind of brick.
std::string fullLevel() {
  std::string text = "1\n150\n3000\n4000\n5000\n";
  const char* rows[] = {"23 23 23 23 23 23 23 23 23 23", "22 22 22 22 22 22 22 22 22 22",
                        "21 21 21 21 21 21 21 21 21 21", "10 11 12 13 14 15 10 11 12 13"};
  for (int r = 0; r < levels::kRows; ++r) text += std::string(rows[r < 3 ? r : 3]) + "\n";
  return text;
}

void BM_ParseFullLevel(benchmark::State& state) {
  const std::string text = fullLevel();
  for (auto _ : state) benchmark::DoNotOptimize(levels::parseLevel(text));
}
BENCHMARK(BM_ParseFullLevel);

// One level scene's worth: a fresh runtime (outside the timing), then
// GetLevel: load, 140 spawns with their kind, parenting and grow-in tweens.
void BM_LoadAndBuildFullLevel(benchmark::State& state) {
  const std::string text = fullLevel();
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = std::make_unique<engine::Runtime>();
    auto resources = std::make_unique<engine::MemoryResources>();
    resources->put(levels::levelResourcePath(1), text);
    rt->setResources(std::move(resources));
    engine::GameObject& brick = rt->createTemplate("Brick");
    brick.addCollider(engine::Collider::box({1, 1}));
    rt->create("Look", &brick).add<Block_Script>();
    engine::GameObject& field = rt->create("Bricks");
    auto& loader = rt->create("LevelsManager").add<LevelsManager>();
    loader.brick = brick.handle();
    loader.parentBrick = field.handle();
    state.ResumeTiming();

    loader.GetLevel(1);
    benchmark::DoNotOptimize(loader.SumBricks);

    state.PauseTiming();
    rt.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAndBuildFullLevel)->Unit(benchmark::kMicrosecond);

} // namespace
