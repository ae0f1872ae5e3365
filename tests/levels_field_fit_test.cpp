// The brick field in the real "Game" scene at every phone shape from 4:3
// to 21:9: ten columns fill the width, and the top row stays below the top
// wall's face, lifted as the screen's width asks wherever that fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "play_game.h"

namespace {

using play_test::gridRow;
using play_test::levelText;
using play_test::PlayGame;

struct AspectCase {
  const char* name;
  int width, height;
  bool liftedAsWide; // the width's lift fits below the wall
  friend void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.name; }
};

class LevelsFieldFit : public testing::TestWithParam<AspectCase> {};

TEST_P(LevelsFieldFit, TopRowStaysBelowTheTopWall) {
  const AspectCase& c = GetParam();
  const std::string fullRow = gridRow({10, 11, 12, 13, 14, 15, 21, 22, 23, 10});
  PlayGame g({{1, levelText(30, 100, 200, 300, {fullRow, fullRow})}});
  g.rt.screen() = {c.width, c.height};
  g.load();
  g.frames(1); // the walls are placed at the scene's start

  const float w = 2 * g.halfWidth();
  const float gap = w * g.levels().DistanceBrickSpace;
  const engine::Vec3 size = g.levels().brick->localScale();
  engine::GameObject& wall = *g.rt.find("TopWall");
  const engine::Collider& box = *wall.box();
  const float face = wall.position().y + box.offset().y - box.size().y / 2;

  float top = -1e9f, left = 1e9f, right = -1e9f;
  for (const engine::GameObject* b : g.tagged("Brick")) {
    top = std::max(top, b->position().y + size.y / 2);
    left = std::min(left, b->position().x - size.x / 2);
    right = std::max(right, b->position().x + size.x / 2);
  }
  EXPECT_LE(top, face - gap + 1e-4f) << "the top row reaches into the wall";
  EXPECT_NEAR(left, -w / 2 + gap / 2, 1e-4f);
  EXPECT_NEAR(right, w / 2 - gap / 2, 1e-4f);

  const float designLift = (5.46f - w) * 0.1f + 0.5f;
  const float lift = g.levels().parentBrick->localPosition().y;
  if (c.liftedAsWide)
    EXPECT_FLOAT_EQ(lift, designLift);
  else
    EXPECT_NEAR(top, face - gap, 1e-4f); // as high as it fits, one gap below the face
  EXPECT_LE(lift, designLift);
}

INSTANTIATE_TEST_SUITE_P(Phones, LevelsFieldFit,
                         testing::Values(AspectCase{"Tablet4x3", 540, 720, true},
                                         AspectCase{"Classic3x2", 540, 810, true},
                                         AspectCase{"Wide16x9", 540, 960, true},
                                         AspectCase{"Tall18x9", 540, 1080, true},
                                         AspectCase{"Tall19_5x9", 540, 1170, false},
                                         AspectCase{"Tall20x9", 1080, 2400, false},
                                         AspectCase{"Tall21x9", 540, 1260, false}),
                         [](const testing::TestParamInfo<AspectCase>& i) {
                           return std::string(i.param.name);
                         });

} // namespace
