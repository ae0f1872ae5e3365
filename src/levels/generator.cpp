#include "levels/generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "levels/late_motifs.h"
#include "levels/motifs.h"
#include "levels/reach.h"

namespace levels::gen {
namespace {

constexpr int kAttempts = 200;

// One random source per purpose, from the seed and small numbers only, so
// that a level does not depend on how many draws other levels made.
engine::Random sourceFor(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
  return engine::Random(seed * 0x9e3779b97f4a7c15ull ^ (a << 20) ^ b);
}

// The motifs that have appeared by level n.
std::vector<std::size_t> motifsBy(int n) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < motifs().size(); ++i)
    if (motifs()[i].debut <= n) out.push_back(i);
  return out;
}

std::size_t motifFor(int n, std::uint64_t seed, const Plan& plan) {
  // Rounds of every motif there is by then, each round shuffled on its
  // own; a motif that has just appeared is played first.
  const std::vector<std::size_t> open = motifsBy(n);
  for (std::size_t i : open)
    if (motifs()[i].debut == n && !isBreather(n, plan)) return i;
  const std::size_t count = open.size();
  const auto round = static_cast<std::uint64_t>(n) / count;
  engine::Random rng = sourceFor(seed, 1, round * 64 + count);
  std::vector<std::size_t> order = open;
  for (std::size_t i = count - 1; i > 0; --i)
    std::swap(order[i], order[static_cast<std::size_t>(rng.range(0, static_cast<int>(i) + 1))]);
  std::size_t pick = order[static_cast<std::size_t>(n) % count];
  // A breather never walls its bricks in: the next motif without walls.
  for (std::size_t step = 1; isBreather(n, plan) && motifs()[pick].walled; ++step)
    pick = order[(static_cast<std::size_t>(n) + step) % count];
  return pick;
}

int minimumBricks(double d) { return 14 + static_cast<int>(d * 24); }

// Gold beyond the plan's share of a picture's bricks steps down to silver:
// a picture is for looking at while it breaks, not a slog of 4-hit bricks.
void capGold(Sketch& s, const Plan& plan) {
  int allowed = countBricks(s) * plan.pictureGoldPercent / 100;
  for (auto& row : s)
    for (Role& r : row)
      if (r == Role::Gold && allowed-- <= 0) r = Role::Silver;
}

struct Design {
  MotifPainter paint;
  bool walled, picture;
};

// The sketch of one attempt at level n, or nothing when it does not make
// a level worth playing.
std::optional<Grid> attempt(int n, const Design& design, double d, const Plan& plan,
                            engine::Random& rng) {
  const Knobs knobs = knobsFor(d);
  Sketch s{};
  design.paint(s, rng, knobs);
  if (!design.walled && !isBreather(n, plan) && !isShowpiece(n, plan)) {
    if (chance(rng, static_cast<int>(d * 70))) addShelf(s, rng, knobs);
    if (chance(rng, static_cast<int>(d * 60))) addStuds(s, rng, knobs);
  }
  temper(s, knobs, rng);
  if (design.picture) capGold(s, plan);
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

bool isBreather(int n, const Plan& plan) {
  return n % plan.breatherEvery == 0 && !isShowpiece(n, plan) && n != plan.finale;
}

bool isShowpiece(int n, const Plan& plan) { return n % plan.showpieceEvery == 0; }

double plannedDifficulty(int n, const Plan& plan) {
  const double t =
      std::clamp(double(n - kFirstGenerated) / (plan.fullAt - kFirstGenerated), 0.0, 1.0);
  // A slow rise over each run of levels up to the breather that ends it.
  const double step = 0.02 * (n % plan.breatherEvery);
  const double d = plan.startDifficulty + (plan.endDifficulty - plan.startDifficulty) * t + step;
  if (n == plan.finale || isShowpiece(n, plan)) return std::min(1.0, d + plan.showpieceLift);
  return isBreather(n, plan) ? d * plan.breatherScale : d;
}

Grid layoutOf(const Grid& grid) {
  Grid out = grid;
  std::array<int, 16> renamed{};
  int next = 10;
  for (auto& row : out)
    for (int& code : row) {
      if (code < 10 || code > 15) continue;
      int& to = renamed[static_cast<std::size_t>(code)];
      if (to == 0) to = next++;
      code = to;
    }
  return out;
}

std::vector<GeneratedLevel> generateLevels(int from, int to, std::uint64_t seed,
                                           const std::vector<Grid>& avoid,
                                           const std::map<int, int>& redraws, const Plan& plan) {
  std::set<Grid> taken;
  for (const Grid& g : avoid) taken.insert(layoutOf(g));
  std::vector<GeneratedLevel> out;
  for (int n = from; n <= to; ++n) {
    GeneratedLevel level;
    level.number = n;
    level.difficulty = plannedDifficulty(n, plan);
    level.breather = isBreather(n, plan);
    Design design{};
    if (n == plan.finale) {
      design = {paintFinale, false, false};
      level.motif = "finale";
    } else if (isShowpiece(n, plan)) {
      design = {paintShowpiece, false, false};
      level.motif = "showpiece";
    } else {
      const Motif& m = motifs()[motifFor(n, seed, plan)];
      design = {m.paint, m.walled, m.picture};
      level.motif = std::string(m.name);
    }
    const auto redraw = redraws.find(n);
    int skip = redraw == redraws.end() ? 0 : redraw->second;
    bool made = false;
    for (int a = 0; a < kAttempts && !made; ++a) {
      engine::Random rng =
          sourceFor(seed, 2 + static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(n));
      auto grid = attempt(n, design, level.difficulty, plan, rng);
      if (!grid || taken.count(layoutOf(*grid)) || skip-- > 0) continue;
      level.grid = *grid;
      made = true;
    }
    // Every motif makes a level well within its attempts; should one ever
    // fail, the level keeps an empty grid and the caller reports it.
    if (made) taken.insert(layoutOf(level.grid));
    out.push_back(std::move(level));
  }
  return out;
}

} // namespace levels::gen
