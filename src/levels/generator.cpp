#include "levels/generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "levels/motifs.h"
#include "levels/reach.h"

namespace levels::gen {
namespace {

constexpr int kBreatherEvery = 5;
constexpr int kFullDifficultyAt = 500;
constexpr int kAttempts = 200;

// One random source per purpose, from the seed and small numbers only, so
// that a level does not depend on how many draws other levels made.
engine::Random sourceFor(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
  return engine::Random(seed * 0x9e3779b97f4a7c15ull ^ (a << 20) ^ b);
}

std::size_t motifFor(int n, std::uint64_t seed) {
  // Rounds of every motif once, each round shuffled on its own.
  const std::size_t count = motifs().size();
  const auto round = static_cast<std::uint64_t>(n) / count;
  engine::Random rng = sourceFor(seed, 1, round);
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  for (std::size_t i = count - 1; i > 0; --i)
    std::swap(order[i], order[static_cast<std::size_t>(rng.range(0, static_cast<int>(i) + 1))]);
  std::size_t pick = order[static_cast<std::size_t>(n) % count];
  // A breather never walls its bricks in: the next motif without walls.
  for (std::size_t step = 1; isBreather(n) && motifs()[pick].walled; ++step)
    pick = order[(static_cast<std::size_t>(n) + step) % count];
  return pick;
}

int minimumBricks(double d) { return 14 + static_cast<int>(d * 24); }

// The sketch of one attempt at level n, or nothing when it does not make
// a level worth playing.
std::optional<Grid> attempt(int n, std::size_t motif, double d, engine::Random& rng) {
  const Knobs knobs = knobsFor(d);
  Sketch s{};
  motifs()[motif].paint(s, rng, knobs);
  if (!motifs()[motif].walled && !isBreather(n)) {
    if (chance(rng, static_cast<int>(d * 70))) addShelf(s, rng, knobs);
    if (chance(rng, static_cast<int>(d * 60))) addStuds(s, rng, knobs);
  }
  temper(s, knobs, rng);
  Grid grid = toGrid(s, drawPalette(rng));
  // Bricks the ball could never get to are left out; a design that loses
  // many that way is not the design it meant to be.
  const int bricks = countBricks(s);
  const std::vector<Cell> shut = unreachableBricks(grid);
  if (static_cast<int>(shut.size()) * 5 > bricks) return std::nullopt;
  for (const Cell& cell : shut) grid[cell.row][cell.col] = 0;
  if (bricks - static_cast<int>(shut.size()) < minimumBricks(d)) return std::nullopt;
  return grid;
}

} // namespace

bool isBreather(int n) { return n % kBreatherEvery == 0; }

double plannedDifficulty(int n) {
  const double t =
      std::clamp(double(n - kFirstGenerated) / (kFullDifficultyAt - kFirstGenerated), 0.0, 1.0);
  // A slow rise over each run of levels up to the breather that ends it.
  const double step = 0.02 * (n % kBreatherEvery);
  const double d = 0.1 + 0.8 * t + step;
  return isBreather(n) ? d * 0.5 : d;
}

std::vector<GeneratedLevel> generateLevels(int from, int to, std::uint64_t seed,
                                           const std::vector<Grid>& avoid,
                                           const std::map<int, int>& redraws) {
  std::set<Grid> taken(avoid.begin(), avoid.end());
  std::vector<GeneratedLevel> out;
  for (int n = from; n <= to; ++n) {
    GeneratedLevel level;
    level.number = n;
    level.difficulty = plannedDifficulty(n);
    level.breather = isBreather(n);
    const std::size_t motif = motifFor(n, seed);
    level.motif = std::string(motifs()[motif].name);
    const auto redraw = redraws.find(n);
    int skip = redraw == redraws.end() ? 0 : redraw->second;
    bool made = false;
    for (int a = 0; a < kAttempts && !made; ++a) {
      engine::Random rng =
          sourceFor(seed, 2 + static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(n));
      auto grid = attempt(n, motif, level.difficulty, rng);
      if (!grid || taken.count(*grid) || skip-- > 0) continue;
      level.grid = *grid;
      made = true;
    }
    // Every motif makes a level well within its attempts; should one ever
    // fail, the level keeps an empty grid and the caller reports it.
    if (made) taken.insert(level.grid);
    out.push_back(std::move(level));
  }
  return out;
}

} // namespace levels::gen
