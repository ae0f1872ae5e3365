#pragma once
// The seeds the level tools play with. A seed set is written as a count
// ("5": the seeds 1 to 5) or as a list of seeds and ranges ("101-140",
// "7,9,1001-1005"). Each run then plays with a seed of its own made from
// the level and the seed together, so that no seed is lucky (or unlucky)
// on every level at once: seed 7 of level 12 and seed 7 of level 13 are
// unrelated games.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

using SeedSet = std::vector<std::uint64_t>;

// The set a text names, in the order given, or why it names none (a
// number that is not a whole number, a range that runs backwards, a seed
// named twice, or more than kMostSeeds seeds).
struct SeedSetRead {
  SeedSet seeds;
  std::string error;
};
SeedSetRead readSeedSet(std::string_view text);
inline constexpr std::size_t kMostSeeds = 100000;

// The seeds 1 to k.
SeedSet firstSeeds(int k);

// "1-5", "101-140, 1001-1005": the set as a person writes it.
std::string describeSeeds(const SeedSet& seeds);

// Two sets that share no seed.
bool disjoint(const SeedSet& a, const SeedSet& b);

// The seed one run of `level` plays with for the set's `seed`.
std::uint64_t runSeed(int level, std::uint64_t seed);

} // namespace levels
