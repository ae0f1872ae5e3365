// The seeds the level tools play with: sets as people write them, and a
// run's own seed from its level and the set's seed.
#include "levels/run_seeds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using levels::SeedSet;

TEST(SeedSets, ReadAsWritten) {
  struct Case {
    const char* text;
    SeedSet seeds;
  };
  const Case cases[] = {
      {"3", {1, 2, 3}},      {"7,9", {7, 9}}, {"1001-1003", {1001, 1002, 1003}},
      {"5, 1-2", {5, 1, 2}}, {"0-1", {0, 1}},
  };
  for (const Case& k : cases) {
    const auto read = levels::readSeedSet(k.text);
    EXPECT_EQ(read.error, "") << k.text;
    EXPECT_EQ(read.seeds, k.seeds) << k.text;
  }
  EXPECT_EQ(levels::describeSeeds({1, 2, 3, 7, 1001, 1002}), "1-3,7,1001-1002");
}

TEST(SeedSets, RefusedWithTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "not a count of seeds"},
      {"x", "not a count of seeds"},
      {"5-3", "'5-3'"},
      {"1,,2", "'' in"},
      {"1-3,2", "seed 2 is named twice"},
      {"1-9999999", "more than"},
      {"0x10,1", "'0x10'"},
  };
  for (const auto& [text, why] : cases) {
    const auto read = levels::readSeedSet(text);
    EXPECT_TRUE(read.seeds.empty()) << text;
    EXPECT_NE(read.error.find(why), std::string::npos) << text << ": " << read.error;
  }
}

TEST(SeedSets, NoSeedIsTheSameGameOnEveryLevel) {
  // Seed 7 of level 12 and seed 7 of level 13 play unrelated games, and
  // no two (level, seed) pairs of a campaign's proof share one.
  std::set<std::uint64_t> seen;
  for (int level = 1; level <= 500; ++level)
    for (std::uint64_t seed : {1, 2, 3, 7, 1001})
      EXPECT_TRUE(seen.insert(levels::runSeed(level, seed)).second) << level << " " << seed;
  EXPECT_EQ(levels::runSeed(12, 7), levels::runSeed(12, 7));
  EXPECT_TRUE(levels::disjoint({1, 2, 3}, {4, 5}));
  EXPECT_FALSE(levels::disjoint({1, 2, 3}, {3, 5}));
}

} // namespace
