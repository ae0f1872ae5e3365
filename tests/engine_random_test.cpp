// The one seedable random source: ranges and replay.
#include "engine/random.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

// One half-open case: max itself must not be drawn, so {5, 6} allows the single value 5.
struct IntRange {
  int min, max;
};

void PrintTo(const IntRange& r, std::ostream* os) { *os << "[" << r.min << ", " << r.max << ")"; }

class EngineRandomInt : public testing::TestWithParam<IntRange> {};

TEST_P(EngineRandomInt, DrawsCoverMinToJustBelowMax) {
  const auto [min, max] = GetParam();
  // The fixed seed gives every run the same draws, so the coverage check below cannot pass one
  // time and fail the next.
  engine::Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 4000; ++i) {
    const int v = random.range(min, max);
    ASSERT_GE(v, min);
    ASSERT_LT(v, max);
    seen.insert(v);
  }
  EXPECT_EQ(*seen.begin(), min);
  EXPECT_EQ(*seen.rbegin(), max - 1);
  // The width is taken in long long because max - min can overflow int. For {1, 101} it is 100, so
  // 4000 draws give about 40 per value, enough to expect each one.
  if (static_cast<long long>(max) - min <= 100) {
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(max - min)); // every value came up
  }
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineRandomInt,
                         testing::Values(IntRange{0, 2}, IntRange{0, 3}, IntRange{5, 6},
                                         IntRange{-3, 3}, IntRange{1, 101},
                                         IntRange{INT_MAX - 2, INT_MAX},
                                         IntRange{INT_MIN, INT_MIN + 3}));

TEST(EngineRandom, AnEmptyIntRangeGivesItsMinimum) {
  engine::Random random;
  EXPECT_EQ(random.range(4, 4), 4);
  // A reversed range counts as empty too and gives its first argument.
  EXPECT_EQ(random.range(4, 1), 4);
}

TEST(EngineRandom, AWholeIntRangeStaysInside) {
  engine::Random random(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // The width here is 4294967295, which does not fit an int; a span that wrapped could leave the
    // range or lose one of the signs.
    const int v = random.range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

struct FloatRange {
  float min, max;
};

void PrintTo(const FloatRange& r, std::ostream* os) { *os << "[" << r.min << ", " << r.max << "]"; }

class EngineRandomFloat : public testing::TestWithParam<FloatRange> {};

TEST_P(EngineRandomFloat, DrawsStayWithinBothEnds) {
  const auto [min, max] = GetParam();
  engine::Random random(11);
  // Each starts at the opposite end, so the first draws pull both to real values.
  float lo = max, hi = min;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.range(min, max);
    ASSERT_GE(v, min);
    ASSERT_LE(v, max);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Spread over the whole range.
  EXPECT_LT(lo, min + (max - min) * 0.01f);
  // For {-1e6, 1e6} the margin is 20000, so the highest draw must pass 980000.
  EXPECT_GT(hi, max - (max - min) * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineRandomFloat,
                         testing::Values(FloatRange{0, 1}, FloatRange{-1, 1},
                                         FloatRange{-0.5f, 0.5f}, FloatRange{0.1f, 0.3f},
                                         FloatRange{100, 100.5f}, FloatRange{-1e6f, 1e6f}));

TEST(EngineRandom, ADegenerateFloatRangeGivesItsValue) {
  engine::Random random;
  EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}

TEST(EngineRandom, OneSeedReplaysTheSameDrawsAndAnotherDoesNot) {
  // Alternates int and float draws, so the replay is checked with both overloads interleaved.
  auto draws = [](engine::Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(r.range(0, 1000)));
      out.push_back(r.range(-1.0f, 1.0f));
    }
    return out;
  };
  engine::Random a(42), b(42), c(43);
  const auto first = draws(a);
  EXPECT_EQ(first, draws(b));
  EXPECT_NE(first, draws(c));
  // By now a has moved on by 100 draws; reseeding must bring back the state it had when built with
  // 42.
  a.reseed(42);
  EXPECT_EQ(first, draws(a));
}

TEST(EngineRandom, TheScreensDrawApartFromTheGameAndTheRunsSeedSeedsBoth) {
  auto draws = [](engine::Random& r) {
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) out.push_back(r.range(0, 1000));
    return out;
  };
  engine::Runtime plain, visited;
  plain.reseed(7);
  visited.reseed(7);
  // The screen draws come first on purpose: if they advanced the game's stream, visited would no
  // longer match plain below.
  const auto screens = draws(visited.screenRandom()); // a screen before the level
  const auto game = draws(plain.random());
  EXPECT_EQ(draws(visited.random()), game);
  EXPECT_NE(screens, game);
  visited.reseed(7);
  EXPECT_EQ(draws(visited.screenRandom()), screens);
  visited.reseed(8);
  EXPECT_NE(draws(visited.screenRandom()), screens);
}

} // namespace
