#pragma once
// The designs the level generator composes levels from. Each motif draws
// into an empty sketch within the knobs' rows; overlays add walls of
// blocks around what is there.
#include <span>
#include <string_view>

#include "levels/sketch.h"

namespace levels::gen {

using MotifPainter = void (*)(Sketch&, engine::Random&, const Knobs&);

struct Motif {
  std::string_view name;
  MotifPainter paint;
  bool walled;          // builds walls of blocks of its own (not for breathers)
  int debut = 31;       // the first level it may be drawn for
  bool picture = false; // a picture (creature, letters, icon): few 4-hit bricks
};

// Every motif, in a fixed order (the generator draws from it by index),
// those that appear later last.
std::span<const Motif> motifs();

// A row of blocks across the field under the design, with gaps of the
// knobs' opening width to get through.
void addShelf(Sketch& s, engine::Random& rng, const Knobs& knobs);
// Single blocks beside the bricks, in mirrored pairs, up to the knobs' walls.
void addStuds(Sketch& s, engine::Random& rng, const Knobs& knobs);

} // namespace levels::gen
