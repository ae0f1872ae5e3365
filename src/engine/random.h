#pragma once
// A seedable random source: the same seed gives the same draws, so a seed
// replays a whole game (the runtime seeds its sources from the run's seed).
#include <cstdint>

namespace engine {

class Random {
public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  // Uniform over [min, max): the upper bound is excluded. min when max <= min.
  int range(int min, int max);
  // Uniform over [min, max]: both ends included.
  float range(float min, float max);
  std::uint32_t next();

private:
  std::uint64_t s_[2];
};

} // namespace engine
