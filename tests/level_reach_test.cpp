// The geometric proof that every brick of a grid can be reached, and the
// level text the generator writes.
#include "levels/reach.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using levels::Cell;
using levels::Grid;

// A grid from rows of ten codes, the rest empty.
Grid gridOf(const std::vector<std::vector<int>>& rows) {
  Grid g{};
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) g[r][c] = rows[r][c];
  return g;
}

constexpr int B = 20; // block
constexpr int X = 10; // a blue brick
constexpr int _ = 0;

struct ReachCase {
  std::string name;
  Grid grid;
  std::vector<Cell> shut;
};

class LevelReach : public testing::TestWithParam<ReachCase> {};

TEST_P(LevelReach, FindsTheBricksNoBallCanGetTo) {
  EXPECT_EQ(levels::unreachableBricks(GetParam().grid), GetParam().shut);
}

INSTANTIATE_TEST_SUITE_P(
    Level, LevelReach,
    testing::Values(
        ReachCase{"NoBlocks", gridOf({{X, X, X, X, X, X, X, X, X, X}, {X, _, X}}), {}},
        // A cage of blocks shut all round: what is inside stays.
        ReachCase{"SealedCage",
                  gridOf({{B, B, B, B, B}, {B, X, 23, X, B}, {B, B, B, B, B}}),
                  {{1, 1}, {1, 2}, {1, 3}}},
        // A cage two rows high inside, with a gap in its floor.
        ReachCase{"CageOpenBelow",
                  gridOf({{B, B, B, B, B}, {B, X, 23, X, B}, {B, X, X, X, B}, {B, 99, B, B, B}}),
                  {}},
        // A gap in its side, one row high, is a slot the ball cannot follow:
        // only the brick at the slot's mouth gets hit.
        ReachCase{"OneRowSlot",
                  gridOf({{B, B, B, B, B}, {B, X, X, _, X}, {B, B, B, B, B}}),
                  {{1, 1}, {1, 2}}},
        // Two rows high, the ball goes in sideways.
        ReachCase{"TwoRowPassage",
                  gridOf({{B, B, B, B, B}, {X, X, _, _, _}, {X, X, _, _, _}, {B, B, B, B, B}}),
                  {}},
        // A brick between blocks above and below is hit from the side.
        ReachCase{"SqueezedBetweenBlocks", gridOf({{_, B}, {_, X}, {_, B}}), {}},
        // A floor of blocks across the bottom row shuts everything above it.
        ReachCase{"FloorOfBlocks",
                  gridOf({{X},
                          {},
                          {},
                          {},
                          {},
                          {},
                          {},
                          {},
                          {},
                          {},
                          {},
                          {},
                          {},
                          {B, B, B, B, B, B, B, B, B, B}}),
                  {{0, 0}}},
        // Blocks themselves never count.
        ReachCase{"BlocksOnly", gridOf({{B, B}, {B, B}}), {}}),
    [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

TEST(LevelText, WritesWhatTheReaderReadsBack) {
  Grid g = gridOf({{10, 11, 12, 13, 14, 15, 20, 21, 22, 23}, {1, -1, 99, 0, 7}});
  g[13][9] = 23;
  const std::string text = levels::formatLevel({57, 44, 1200, 1500, 1900}, g);
  EXPECT_TRUE(text.starts_with("57\n44\n1200\n1500\n1900\n10 11 12 13 14 15 20 21 22 23\n"
                               "01 -1 99 00 07 00 00 00 00 00\n"))
      << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
  const levels::LevelText back = levels::parseLevel(text);
  ASSERT_FALSE(back.error);
  EXPECT_EQ(back.grid, g);
  EXPECT_EQ(back.gridRows, 14);
  EXPECT_EQ(back.header[1], 44);
  EXPECT_EQ(back.header[4], 1900);
}

TEST(LevelText, PointsToClearFollowTheHitTable) {
  for (auto [code, points] : std::vector<std::pair<int, int>>{{23, 200},
                                                              {22, 100},
                                                              {21, 50},
                                                              {10, 20},
                                                              {15, 20},
                                                              {1, 20},
                                                              {-1, 20},
                                                              {20, 0},
                                                              {0, 0},
                                                              {99, 0}})
    EXPECT_EQ(levels::pointsToClear(code), points) << code;
}

} // namespace
