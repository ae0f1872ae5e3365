// Which theme a level shows: a new one every twenty levels, round the set
// again after the last, and every theme's art painted by the game.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "levels/themes.h"
#include "platform/art/art.h"

namespace {

struct ThemeCase {
  int level;
  const char* background;
};

class ThemeOfLevel : public testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeOfLevel, GoesByBandsOfTwentyLevels) {
  EXPECT_EQ(levels::themeFor(GetParam().level).background, GetParam().background)
      << "level " << GetParam().level;
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ThemeOfLevel,
    testing::Values(ThemeCase{1, "background/night"}, ThemeCase{20, "background/night"},
                    ThemeCase{21, "background/sea"}, ThemeCase{40, "background/sea"},
                    ThemeCase{41, "background/sunset"}, ThemeCase{61, "background/neon"},
                    ThemeCase{81, "background/aurora"}, ThemeCase{101, "background/forge"},
                    ThemeCase{121, "background/ice"}, ThemeCase{160, "background/nebula"},
                    // After the eighth band the set starts again.
                    ThemeCase{161, "background/night"}, ThemeCase{181, "background/sea"},
                    ThemeCase{500, "background/night"},
                    // No level below 1: the first levels' theme.
                    ThemeCase{0, "background/night"}, ThemeCase{-3, "background/night"}));

TEST(Themes, EightDifferentBackgroundsWhoseArtIsPainted) {
  std::set<std::string> backgrounds;
  for (const levels::Theme& t : levels::kThemes) {
    backgrounds.insert(std::string(t.background));
    EXPECT_TRUE(platform::artInfo(t.background).known) << t.background;
    EXPECT_TRUE(platform::artInfo(t.mote).known) << t.mote;
    EXPECT_GT(t.motes, 0) << t.name;
  }
  EXPECT_GE(backgrounds.size(), 8u);
}

} // namespace
