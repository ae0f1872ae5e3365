/*
 * Draws repeatable numbers from two 64-bit words: reseed() fills them, next() advances them, and
 * both range() overloads scale its output.
 */
#include "engine/random.h"

namespace engine {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
} // namespace

void Random::reseed(std::uint64_t seed) {
  // splitmix advances seed itself, so the two words differ and are never both zero, a state next()
  // could not leave.
  s_[0] = splitmix(seed);
  s_[1] = splitmix(seed);
}

// xorshift128+: fast, and the same sequence on every compiler and library.
std::uint32_t Random::next() {
  std::uint64_t a = s_[0];
  const std::uint64_t b = s_[1];
  s_[0] = b;
  a ^= a << 23;
  s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
  return static_cast<std::uint32_t>((s_[1] + b) >> 32);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened first, as max - min can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (0x100000000ull / span) * span;
  std::uint64_t r;
  // With span 3 the limit is 4294967295, so only that one draw is repeated.
  do {
    r = next();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::range(float min, float max) {
  const double u = static_cast<double>(next()) / 4294967295.0; // [0, 1], both ends
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

} // namespace engine
