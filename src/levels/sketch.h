#pragma once
// A level design before it gets its colours: each cell says what part it
// plays (a palette colour, a hard brick, a block, a hole left on purpose).
// The generator's motifs draw sketches; `toGrid` gives the cells their
// codes.
#include <array>
#include <cstdint>

#include "engine/random.h"
#include "levels/level_file.h"

namespace levels::gen {

enum class Role : std::uint8_t { Empty, Hole, Wall, A, B, C, D, Bronze, Silver, Gold, Odd };

using Sketch = std::array<std::array<Role, kCols>, kRows>;

// How hard a level is meant to be, worked out into what its motifs use.
struct Knobs {
  double difficulty = 0; // 0 the easiest, 1 the hardest
  int rows = 8;          // rows from the top a design may use (at most 12)
  int hardPercent = 0;   // share of the countable bricks that are hard
  int goldPercent = 0;   // of the hard bricks, gold (the rest silver and bronze)
  int walls = 0;         // blocks a design may add around itself
  int opening = 3;       // width of the gaps left in walls of blocks
};

Knobs knobsFor(double difficulty);

bool isBrick(Role r);  // countable
bool isColour(Role r); // A to D
bool isHard(Role r);   // bronze, silver, gold
bool isSolid(Role r);  // a brick or a block
int countBricks(const Sketch& s);
int countHard(const Sketch& s);
// Lowest row holding anything solid, or -1.
int lowestRow(const Sketch& s);

// The right half made the mirror image of the left.
void mirror(Sketch& s);
void fill(Sketch& s, int r0, int c0, int r1, int c1, Role role); // inclusive bounds
Role colourRole(int i);                                          // A, B, C, D, A, ...

// Small draws the motifs share.
int draw(engine::Random& rng, int min, int maxIncluded);
bool chance(engine::Random& rng, int percent);

// Turns coloured bricks hard until `knobs.hardPercent` of the bricks are,
// the most enclosed first, so hard bricks gather into cores; the deepest
// become gold. Keeps the picture mirrored when it was.
void temper(Sketch& s, const Knobs& knobs, engine::Random& rng);

// The colour codes behind A to D (distinct, from 10 to 15), drawn per level.
using Palette = std::array<int, 4>;
Palette drawPalette(engine::Random& rng);

// Cell codes; holes left on purpose are written 99, odd bricks 01.
Grid toGrid(const Sketch& s, const Palette& palette);

} // namespace levels::gen
