#pragma once
// The system's wall clock, read only where a run's own wall clock starts
// from it or is kept on it (the engine's WallClock is what the game reads).
namespace platform {

// Seconds since the Unix epoch (UTC).
double systemEpochSeconds();

} // namespace platform
