// The prover's speed: shipped levels proven (the bot playing each once,
// with seed 1, as `levels prove --seeds 1` does) per second on one core,
// and simulated seconds per second. Runs go one after another here; the
// prover spreads them over child processes, one per core.
#include <benchmark/benchmark.h>

#include "app/level_run.h"
#include "engine/resources.h"

namespace {

void BM_LevelsProvenPerSecondPerCore(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const app::ProverSetup setup =
      app::proverSetupFor(engine::FolderResources::defaultRoot() / "Levels", 600);
  double simulated = 0;
  long long levels = 0;
  for (auto _ : state) {
    for (int n = from; n < from + count; ++n) {
      const app::RunResult r = app::runLevel({n, 1, false}, setup);
      simulated += r.simSeconds;
      benchmark::DoNotOptimize(r.score);
    }
    levels += count;
  }
  state.counters["levels_per_second_per_core"] =
      benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
  state.counters["sim_seconds_per_second"] =
      benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
// Hand-made, early generated and late generated levels: later ones play longer.
BENCHMARK(BM_LevelsProvenPerSecondPerCore)
    ->Args({1, 30})
    ->Args({31, 30})
    ->Args({471, 30})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
