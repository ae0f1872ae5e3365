// The HUD's three star markers along the progress bar: at their
// thresholds' shares, in order, never closer than a marker's width.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>

#include "engine/widgets.h"
#include "play_game.h"
#include "ui/star_marks.h"

namespace {

constexpr float kWidth = 480, kGap = 70;

struct Marks {
  std::array<std::int32_t, 3> thresholds;
  std::array<float, 3> expected;
  friend std::ostream& operator<<(std::ostream& os, const Marks& m) {
    return os << m.thresholds[0] << "/" << m.thresholds[1] << "/" << m.thresholds[2];
  }
};

class StarMarks : public testing::TestWithParam<Marks> {};

TEST_P(StarMarks, SitAtTheirSharesOrAMarkerApart) {
  const Marks& m = GetParam();
  const auto x = ui::starMarkPositions(m.thresholds, kWidth, kGap);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], m.expected[i], 0.01f) << i;
  EXPECT_FLOAT_EQ(x[2], kWidth); // the last star ends the bar
  for (std::size_t i = 1; i < x.size(); ++i) EXPECT_GE(x[i] - x[i - 1], kGap - 0.01f) << i;
}

INSTANTIATE_TEST_SUITE_P(Thresholds, StarMarks,
                         testing::Values(
                             // Far apart: each at its share.
                             Marks{{300, 600, 900}, {160, 320, 480}},
                             // The two last close together: the second steps back from the end.
                             Marks{{300, 880, 900}, {160, 410, 480}},
                             // All three close to the end: both step back, a marker apart.
                             Marks{{890, 895, 900}, {340, 410, 480}},
                             // All equal.
                             Marks{{900, 900, 900}, {340, 410, 480}},
                             // The two first close together near the start: the second moves on.
                             Marks{{10, 12, 1000}, {4.8f, 74.8f, 480}},
                             // Thresholds at 0: from the bar's start.
                             Marks{{0, 0, 1000}, {0, 70, 480}},
                             // Not yet known: evenly.
                             Marks{{0, 0, 0}, {160, 320, 480}}));

// In the scene: close thresholds leave the three HUD stars side by side
// on the screen, in order, none over another.
TEST(StarMarksInTheHud, CloseThresholdsKeepTheStarsApartOnTheScreen) {
  using play_test::PlayGame;
  PlayGame g({{1, play_test::levelText(30, 895, 898, 900, {play_test::gridRow({1})})}});
  g.load();
  g.frames(3);
  const std::array<engine::ObjRef, 3> stars{g.ui()._star1, g.ui()._star2, g.ui()._star3};
  std::array<engine::Rect, 3> at{};
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // The lit star is hidden until earned; its slot (the parent) shows.
    const auto place = engine::placeOf(*stars[i]->parent());
    ASSERT_TRUE(place) << i;
    at[i] = place->rect;
  }
  for (std::size_t i = 1; i < at.size(); ++i)
    EXPECT_GE(at[i].x - at[i - 1].x, at[i].w - 0.01f) << "stars " << i << " and " << i + 1;
}

} // namespace
