#include "levels/reach.h"

#include <array>

namespace levels {
namespace {

using Seen = std::array<std::array<bool, kCols>, kRows>;

bool inside(int r, int c) { return r >= 0 && r < kRows && c >= 0 && c < kCols; }

// Open once its brick is gone: everything but a block. Below the field
// is open space; above it stands the top wall.
bool opens(const Grid& g, int r, int c) {
  if (r >= kRows) return c >= 0 && c < kCols;
  return inside(r, c) && g[r][c] != 20;
}

// From (r, c) one cell sideways to (r, c2): a passage two rows high.
bool sidewaysPassage(const Grid& g, int r, int c, int c2) {
  return (opens(g, r - 1, c) && opens(g, r - 1, c2)) || (opens(g, r + 1, c) && opens(g, r + 1, c2));
}

} // namespace

std::vector<Cell> unreachableBricks(const Grid& grid) {
  Seen seen{};
  std::vector<Cell> todo;
  auto reach = [&](int r, int c) {
    if (!inside(r, c) || seen[r][c] || !opens(grid, r, c)) return;
    seen[r][c] = true;
    todo.push_back({r, c});
  };
  for (int c = 0; c < kCols; ++c) reach(kRows - 1, c); // straight up from below the field
  while (!todo.empty()) {
    const Cell at = todo.back();
    todo.pop_back();
    reach(at.row - 1, at.col);
    reach(at.row + 1, at.col);
    for (int c2 : {at.col - 1, at.col + 1})
      if (opens(grid, at.row, c2) && sidewaysPassage(grid, at.row, at.col, c2)) reach(at.row, c2);
  }
  auto touched = [&](int r, int c) {
    return seen[r][c] || r == kRows - 1 || (r > 0 && seen[r - 1][c]) ||
           (r + 1 < kRows && seen[r + 1][c]) || (c > 0 && seen[r][c - 1]) ||
           (c + 1 < kCols && seen[r][c + 1]);
  };
  std::vector<Cell> out;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      if (countsTowardWin(grid[r][c]) && !touched(r, c)) out.push_back({r, c});
  return out;
}

} // namespace levels
