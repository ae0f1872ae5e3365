// Cost of one headless frame of the level in play: a full field of 140
// bricks, three balls in fire mode and twenty score popups in flight. Each
// benchmark also reports the heap allocations a frame makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "allocation_count.h"

#include "app/game_scene.h"
#include "engine/runtime.h"
#include "levels/keys.h"
#include "levels/levels_manager.h"
#include "play/ball_script.h"
#include "play/game_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSetUp = 90; // 1.5 s: the popups of a round (1.4 s) are back

// Fourteen rows of gold bricks: four hits each, so the field stays full.
std::string fullLevel() {
  std::string text = "1\n1000000\n100\n200\n300\n";
  for (int r = 0; r < 14; ++r) text += "23 23 23 23 23 23 23 23 23 23\n";
  return text;
}

class Level {
public:
  Level() {
    auto res = std::make_unique<engine::MemoryResources>();
    res->put("Levels/1", fullLevel());
    rt_.setResources(std::move(res));
    keys::CurrentLevel.set(rt_.store(), 1);
    rt_.addScene("Game", [](engine::Runtime& r) { app::buildGameScene(r, {}); });
    rt_.loadSceneNow("Game");
    for (int i = 0; i < 150 && game().CurrentGameState != GameState::Start; ++i) frame();
    auto* input = dynamic_cast<engine::ScriptedInput*>(rt_.inputSource());
    input->now().keySpace();
    frame();
    // Three balls, as two extra-ball drops make them.
    engine::GameObject& first = *game().ball;
    balls_[0] = first.handle();
    // Below the field, where they touch nothing before they are placed.
    for (int i = 1; i < 3; ++i)
      balls_[i] = rt_.spawn(first, {i == 1 ? -1.0f : 1.0f, -2.5f, 0}).handle();
    const int layer = rt_.physics().layer("Ball");
    rt_.physics().setLayerCollision(layer, layer, false);
    game().CountBalls = 3;
    frame();
    for (auto& b : balls_) b->get<BallScript>()->SetFireBall(true);
    game().becomeBrickToTrigger(true);
  }

  // Balls flying below the field (nothing to hit but walls), or across it.
  void place(bool throughField) {
    for (int i = 0; i < 3; ++i) {
      if (!balls_[i]) continue; // lost to the floor after a hit sent it down
      engine::GameObject& b = *balls_[i];
      const float x = -1.5f + 1.5f * static_cast<float>(i);
      if (throughField) {
        b.setPosition({x, 0.5f + 0.9f * static_cast<float>(i), 0});
        b.body()->setVelocity({4.6f, i % 2 ? 1.0f : -1.0f});
      } else {
        // Rising slowly enough to stay below the field until the next set-up.
        b.setPosition({x, -3.2f + 0.4f * static_cast<float>(i), 0});
        b.body()->setVelocity({4.7f, 1.0f});
      }
    }
    for (int i = 0; i < 20; ++i)
      game().ShootScorePopup({-2.0f + 0.2f * static_cast<float>(i), -1.0f, 0}, 20);
  }

  void frame() { rt_.frame(kFrame); }
  GameManager& game() { return *GameManager::Instance; }

private:
  engine::Runtime rt_;
  engine::ObjRef balls_[3];
};

void runFrames(benchmark::State& state, bool throughField) {
  auto level = std::make_unique<Level>();
  // One round first, so that lists that grow once have grown.
  level->place(throughField);
  for (int i = 0; i < kFramesPerSetUp; ++i) level->frame();
  level->place(throughField);
  int sinceSetUp = 0;
  long long counted = 0, hitFrames = 0, inHitFrames = 0, worst = 0;
  for (auto _ : state) {
    if (sinceSetUp == kFramesPerSetUp) {
      state.PauseTiming();
      // A fresh field each time for the hits, the same one for open flight.
      if (throughField) {
        level.reset(); // one level at a time: controllers register once
        level = std::make_unique<Level>();
      }
      level->place(throughField);
      sinceSetUp = 0;
      state.ResumeTiming();
    }
    const int score = level->game().Score;
    const long long before = bench::allocationCount();
    level->frame();
    const long long made = bench::allocationCount() - before;
    counted += made;
    worst = std::max(worst, made);
    if (level->game().Score != score) { // a brick was hit: popups, squashes, explosions, drops
      ++hitFrames;
      inHitFrames += made;
    }
    ++sinceSetUp;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
  state.counters["hit_frames"] = static_cast<double>(hitFrames);
  state.counters["allocs_per_hit_frame"] =
      static_cast<double>(inHitFrames) / static_cast<double>(std::max(hitFrames, 1LL));
  state.counters["most_allocs_in_a_frame"] = static_cast<double>(worst);
}

// Steady play: balls in flight, popups rising, no brick touched.
void BM_PlayFrameSteady(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_PlayFrameSteady);

// Balls cutting through the field: most frames score a hit or two.
void BM_PlayFrameThroughField(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_PlayFrameThroughField);

} // namespace
