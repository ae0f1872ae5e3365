/*
 * Turns a difficulty into drawing limits, offers helpers to paint and measure a sketch, and
 * converts the finished sketch into cell codes. Hardening has to come before that conversion,
 * since it works on roles. Nothing is kept between calls, so the result depends on the arguments
 * and on the order of random draws.
 */
#include "levels/sketch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace levels::gen {

// Out-of-range input is clamped first. At 0.5 this gives 9 rows, 21 percent hard, 30 percent gold,
// 11 walls and an opening of 2.
Knobs knobsFor(double d) {
  d = std::clamp(d, 0.0, 1.0);
  Knobs k;
  k.difficulty = d;
  k.rows = std::min(12, 6 + static_cast<int>(std::lround(d * 6)));
  k.hardPercent = 4 + static_cast<int>(std::lround(d * 34));
  k.goldPercent = 10 + static_cast<int>(std::lround(d * 40));
  k.walls = d < 0.15 ? 0 : static_cast<int>(std::lround(d * 22));
  // A gap of one cell is a needle's eye for a ball about half a cell
  // wide: two cells are the narrowest gate worth aiming at.
  k.opening = d < 0.4 ? 3 : 2;
  return k;
}

// Relies on the order of Role: Empty, Hole and Wall must stay before A, and everything after
// counts, Odd included.
bool isBrick(Role r) { return r >= Role::A; }
bool isColour(Role r) { return r >= Role::A && r <= Role::D; }
bool isHard(Role r) { return r == Role::Bronze || r == Role::Silver || r == Role::Gold; }
bool isSolid(Role r) { return r == Role::Wall || isBrick(r); }

int countBricks(const Sketch& s) {
  int n = 0;
  for (const auto& row : s)
    for (Role r : row) n += isBrick(r);
  return n;
}

int countHard(const Sketch& s) {
  int n = 0;
  for (const auto& row : s)
    for (Role r : row) n += isHard(r);
  return n;
}

int lowestRow(const Sketch& s) {
  for (int r = kRows - 1; r >= 0; --r)
    for (Role role : s[r])
      if (isSolid(role)) return r;
  return -1;
}

void mirror(Sketch& s) {
  for (auto& row : s)
    for (int c = 0; c < kCols / 2; ++c) row[kCols - 1 - c] = row[c];
}

void fill(Sketch& s, int r0, int c0, int r1, int c1, Role role) {
  for (int r = std::max(r0, 0); r <= std::min(r1, kRows - 1); ++r)
    for (int c = std::max(c0, 0); c <= std::min(c1, kCols - 1); ++c) s[r][c] = role;
}

// The second modulo keeps negative indexes in range: -1 gives D, 5 gives B.
Role colourRole(int i) {
  constexpr Role kColours[] = {Role::A, Role::B, Role::C, Role::D};
  return kColours[((i % 4) + 4) % 4];
}

int draw(engine::Random& rng, int min, int maxIncluded) { return rng.range(min, maxIncluded + 1); }

bool chance(engine::Random& rng, int percent) { return rng.range(0, 100) < percent; }

namespace {

bool mirrored(const Sketch& s) {
  for (const auto& row : s)
    for (int c = 0; c < kCols / 2; ++c)
      if (row[c] != row[kCols - 1 - c]) return false;
  return true;
}

// Cells outside the field add nothing, so a corner reaches 3 at most.
int solidNeighbours(const Sketch& s, int r, int c) {
  int n = 0;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      const int rr = r + dr, cc = c + dc;
      if ((dr || dc) && rr >= 0 && rr < kRows && cc >= 0 && cc < kCols) n += isSolid(s[rr][cc]);
    }
  return n;
}

} // namespace

void temper(Sketch& s, const Knobs& knobs, engine::Random& rng) {
  const int target = countBricks(s) * knobs.hardPercent / 100;
  int hard = countHard(s);
  if (hard >= target) return;
  // In a mirrored sketch only the left half supplies candidates and each promotion is copied to
  // its twin, so the count can pass the target by one.
  const bool pairs = mirrored(s);
  struct Candidate {
    int depth, tie, r, c;
  };
  std::vector<Candidate> candidates;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < (pairs ? kCols / 2 : kCols); ++c)
      if (isColour(s[r][c]))
        candidates.push_back({solidNeighbours(s, r, c), rng.range(0, 1000), r, c});
  // Depth stays valid while promoting, because a hard brick is as solid as a coloured one.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.tie > b.tie;
  });
  const int toPromote = target - hard;
  int promoted = 0;
  for (const Candidate& k : candidates) {
    if (hard >= target) break;
    // Percentage of promotions already made, so the most enclosed get gold. With 12 to promote in
    // pairs and 30 percent gold, the ranks 0, 16, 33, 50, 66, 83 give two pairs each of gold,
    // silver and bronze.
    const int rank = promoted * 100 / std::max(toPromote, 1);
    const Role role = rank < knobs.goldPercent                                   ? Role::Gold
                      : rank < knobs.goldPercent + (100 - knobs.goldPercent) / 2 ? Role::Silver
                                                                                 : Role::Bronze;
    s[k.r][k.c] = role;
    hard += 1;
    if (pairs && k.c != kCols - 1 - k.c) {
      s[k.r][kCols - 1 - k.c] = role;
      hard += 1;
    }
    promoted += pairs ? 2 : 1;
  }
}

Palette drawPalette(engine::Random& rng) {
  std::array<int, 6> codes{10, 11, 12, 13, 14, 15};
  // A shuffle from the back; taking the first four of six different codes keeps the colours
  // distinct.
  for (int i = 5; i > 0; --i) std::swap(codes[i], codes[rng.range(0, i + 1)]);
  return {codes[0], codes[1], codes[2], codes[3]};
}

Grid toGrid(const Sketch& s, const Palette& palette) {
  Grid g{};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      switch (s[r][c]) {
      case Role::Empty: g[r][c] = 0; break;
      case Role::Hole: g[r][c] = 99; break;
      case Role::Wall: g[r][c] = 20; break;
      case Role::A: g[r][c] = palette[0]; break;
      case Role::B: g[r][c] = palette[1]; break;
      case Role::C: g[r][c] = palette[2]; break;
      case Role::D: g[r][c] = palette[3]; break;
      case Role::Bronze: g[r][c] = 21; break;
      case Role::Silver: g[r][c] = 22; break;
      case Role::Gold: g[r][c] = 23; break;
      case Role::Odd: g[r][c] = 1; break;
      }
    }
  return g;
}

} // namespace levels::gen
