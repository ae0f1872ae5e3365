#pragma once
// Whether the ball can get to every brick of a grid, judged from the
// field's geometry alone: blocks (code 20) are walls that never go, every
// other brick breaks in the end (hard ones step down), so its cell opens.
// The ball comes up from below the field; the top wall and the side walls
// close the field in.
//
// A ball is a little wider than half a row is tall and never flies flat
// (a flat path is tilted up or down), so it goes up or down through any
// open cell, but sideways only where two rows stand open together: one
// cell to the side needs the cells above (or below) both cells open too.
// One row between two walls of blocks is a slot it cannot follow. To
// break a brick the ball need not get into its cell: it hits the brick
// from any cell next to it that it can get to.
#include <vector>

#include "levels/level_file.h"

namespace levels {

struct Cell {
  int row = 0, col = 0;
  bool operator==(const Cell&) const = default;
};

// The countable bricks the ball can never get to, in reading order; empty
// when every brick of the level can be reached.
std::vector<Cell> unreachableBricks(const Grid& grid);

} // namespace levels
