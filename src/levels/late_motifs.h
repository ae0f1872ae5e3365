#pragma once
// The motifs that join the campaign band by band after the first ones
// (their first levels are in the motif list of motifs.cpp). Several are
// drawn off the middle on purpose: not every level is its own mirror image.
#include "levels/sketch.h"

namespace levels::gen {

void paintPyramid(Sketch& s, engine::Random& rng, const Knobs& k);
void paintSkyline(Sketch& s, engine::Random& rng, const Knobs& k);
void paintWaves(Sketch& s, engine::Random& rng, const Knobs& k);
void paintIslands(Sketch& s, engine::Random& rng, const Knobs& k);
void paintZigzag(Sketch& s, engine::Random& rng, const Knobs& k);
void paintTarget(Sketch& s, engine::Random& rng, const Knobs& k);
void paintLattice(Sketch& s, engine::Random& rng, const Knobs& k);
void paintArrow(Sketch& s, engine::Random& rng, const Knobs& k);
void paintMaze(Sketch& s, engine::Random& rng, const Knobs& k);
void paintComb(Sketch& s, engine::Random& rng, const Knobs& k);
void paintSpiral(Sketch& s, engine::Random& rng, const Knobs& k);
void paintClusters(Sketch& s, engine::Random& rng, const Knobs& k);

// The showpiece of every fiftieth level: two motifs' ideas in one full
// field, framed; and the finale, a crown over a vault of hard bricks.
void paintShowpiece(Sketch& s, engine::Random& rng, const Knobs& k);
void paintFinale(Sketch& s, engine::Random& rng, const Knobs& k);

} // namespace levels::gen
