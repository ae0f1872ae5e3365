// Box2D times every part of every step for its profile (b2World::
// GetProfile), which the game never reads; each of those timings would be
// a clock read, a quarter of a headless frame of play. The library is
// built with these no-ops in place of its own timer source (see
// CMakeLists.txt), so the profile reads zero and a step reads no clock.
#include "Common/b2Timer.h"

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float32 b2Timer::GetMilliseconds() const { return 0.0f; }
