// Box2D times every part of every step for its profile (b2World::
// GetProfile), which the game never reads; with Debian's build each of
// those timings is a clock read, a quarter of a headless frame of play.
// The game's programs bind Box2D's timer to these instead: the library
// calls them through its procedure linkage table, so the programs'
// exported definitions take the place of its own (see CMakeLists.txt).
// Nothing else changes: the profile reads zero.
#include <box2d/b2_timer.h>

#if defined(__ELF__)

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }

#endif
