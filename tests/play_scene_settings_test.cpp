// The "Game" scene's designer values: the shipped file, missing and broken
// files, values that cannot be used, and the values reaching the scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/game_scene.h"
#include "play/bounus_move.h"
#include "play/object_pool.h"
#include "play/rotate_script.h"
#include "play_game.h"
#include "support/temp_dir.h"

namespace {

using app::GameSceneSettings;
using app::loadGameSceneSettings;
using testing::AllOf;
using testing::HasSubstr;
using testing_support::TempDir;
using testing_support::writeFile;

// Compares a sample of the values, not all of them. The pickup spin is left out, which lets the
// bad-value test change it and still use this check.
void expectDefaults(const GameSceneSettings& s) {
  const GameSceneSettings d;
  EXPECT_EQ(s.cameraHalfHeight, d.cameraHalfHeight);
  EXPECT_EQ(s.ballStartSpeed, d.ballStartSpeed);
  EXPECT_EQ(s.ballMaxSpeed, d.ballMaxSpeed);
  EXPECT_EQ(s.paddleRegularSize, d.paddleRegularSize);
  EXPECT_EQ(s.colliderXLargeSize, d.colliderXLargeSize);
  EXPECT_EQ(s.popupPoolSize, d.popupPoolSize);
}

TEST(PlaySceneSettings, ShippedFileReadsCleanly) {
  std::ostringstream warnings;
  const auto file = std::filesystem::path(BRICKBREAKER_SOURCE_DIR) / "scenes" / "game.toml";
  // A missing file also gives defaults without a warning, so without this check the test could
  // pass with no file read at all.
  ASSERT_TRUE(std::filesystem::exists(file));
  const GameSceneSettings s = loadGameSceneSettings(file, warnings);
  EXPECT_EQ(warnings.str(), "");
  EXPECT_FLOAT_EQ(s.cameraHalfHeight, 5.0f);
  EXPECT_FLOAT_EQ(s.ballMaxSpeed, 5.5f);
  EXPECT_EQ(s.paddleLargeSize, (engine::Vec2{0.8f, 3.0f}));
}

TEST(PlaySceneSettings, MissingFileGivesTheDefaultsQuietly) {
  TempDir dir;
  std::ostringstream warnings;
  expectDefaults(loadGameSceneSettings(dir / "none.toml", warnings));
  EXPECT_EQ(warnings.str(), "");
}

TEST(PlaySceneSettings, BrokenFileIsReportedWithItsLineAndIgnored) {
  TempDir dir;
  writeFile(dir / "game.toml", "[ball]\nstart_speed = 4.0\n[paddle\n");
  std::ostringstream warnings;
  expectDefaults(loadGameSceneSettings(dir / "game.toml", warnings));
  EXPECT_THAT(warnings.str(), AllOf(HasSubstr((dir / "game.toml").string() + ":3:"),
                                    HasSubstr("using the default scene values")));
}

struct BadCase {
  const char* toml;
  const char* key;
  const char* shown;    // the value as the warning shows it
  const char* fallback; // the default named
};

class PlaySceneSettingsBad : public testing::TestWithParam<BadCase> {};

// A bad value costs only its own key: the spin of 45 in the same file must still arrive. Each case
// opens its own table, so its key does not land in [pickups].
TEST_P(PlaySceneSettingsBad, NamesFileKeyValueAndTheDefaultUsed) {
  TempDir dir;
  const auto file = dir / "game.toml";
  // A good value next to the bad one is still taken.
  writeFile(file, std::string("[pickups]\nspin = 45.0\n") + GetParam().toml + "\n");
  std::ostringstream warnings;
  const GameSceneSettings s = loadGameSceneSettings(file, warnings);
  const std::string said = warnings.str();
  // For a max_speed of -2.0 the warning must hold the file name, then ": ball.max_speed = -2.0",
  // and further on "using the default 5.5".
  EXPECT_THAT(said,
              AllOf(HasSubstr(file.string() + ": " + GetParam().key + " = " + GetParam().shown),
                    HasSubstr(std::string("using the default ") + GetParam().fallback)));
  // One line break means exactly one warning, so a bad value is not reported twice and the good
  // one next to it is not reported at all.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  expectDefaults(s);
  EXPECT_FLOAT_EQ(s.pickupSpin, 45.0f);
}

// The cases cover a wrong type, numbers out of range, a pair with one element and a pair with a
// wrong element. The value is quoted as the file writes it, so -2.0 keeps its decimal and 0 gets
// none.
INSTANTIATE_TEST_SUITE_P(
    PlayValues, PlaySceneSettingsBad,
    testing::Values(
        BadCase{"[ball]\nstart_speed = \"fast\"", "ball.start_speed", "\"fast\"", "4.8"},
        BadCase{"[ball]\nmax_speed = -2.0", "ball.max_speed", "-2.0", "5.5"},
        // Shown whole, not cut inside a character: columns count characters.
        BadCase{"[ball]\nstart_speed = \"tr\u00e8s vite\"", "ball.start_speed",
                "\"tr\u00e8s vite\"", "4.8"},
        BadCase{"[ball]\nstart_speed = \"\U0001F680\U0001F680\"", "ball.start_speed",
                "\"\U0001F680\U0001F680\"", "4.8"},
        BadCase{"[camera]\nhalf_height = 0", "camera.half_height", "0", "5"},
        BadCase{"[levels]\nbrick_gap = 0.5", "levels.brick_gap", "0.5", "0.004"},
        BadCase{"[popups]\ninitial_size = -1", "popups.initial_size", "-1", "160"},
        BadCase{"[paddle]\nregular_size = [0.55]", "paddle.regular_size", "[0.55]", "[0.55, 2.6]"},
        BadCase{"[paddle]\ncollider_xlarge_size = [2.6, \"wide\"]", "paddle.collider_xlarge_size",
                "[2.6, \"wide\"]", "[2.6, 0.2]"}));

// Covers three kinds of unknown key: a misspelt one in a known table, one in an unknown table, and
// a surplus one in a known table. Each must get its own warning, and none may alter a value.
TEST(PlaySceneSettings, UnknownKeysAreReportedAsLikelyTypos) {
  TempDir dir;
  // levels.max_level is gone: the last level is the number of level files.
  writeFile(dir / "game.toml",
            "[ball]\nstart_sped = 5.0\n[sound]\nvolume = 1\n[levels]\nmax_level = 30\n");
  std::ostringstream warnings;
  expectDefaults(loadGameSceneSettings(dir / "game.toml", warnings));
  EXPECT_THAT(warnings.str(), AllOf(HasSubstr("unknown setting ball.start_sped is ignored"),
                                    HasSubstr("unknown setting sound.volume is ignored"),
                                    HasSubstr("unknown setting levels.max_level is ignored")));
}

// Several of these differ from defaults named elsewhere in the tests, such as 5 for the camera,
// 4.8 and 5.5 for the ball and 160 for the pool, so a value that is not passed on shows up as its
// default.
TEST(PlaySceneSettings, ValuesReachTheScene) {
  GameSceneSettings s;
  s.cameraHalfHeight = 6.0f;
  s.ballStartSpeed = 4.0f;
  s.ballMaxSpeed = 5.0f;
  s.pickupFallSpeed = 3.0f;
  s.pickupSpin = 30.0f;
  s.popupPoolSize = 7;
  s.colliderRegularSize = {1.5f, 0.1f};
  play_test::PlayGame g({{1, play_test::quietLevel()}}, 1, s);
  g.load();
  // One frame lets the scripts start before their values are read.
  g.frames(1);
  EXPECT_FLOAT_EQ(g.rt.camera().orthographicSize, 6.0f);
  EXPECT_FLOAT_EQ(g.ballScript()._speedY, 4.0f);
  EXPECT_FLOAT_EQ(g.ballScript()._maxSpeedY, 5.0f);
  EXPECT_EQ(g.gm()._textScorePooling->gameObject().children().size(), 7u);
  EXPECT_FLOAT_EQ(g.paddle().box()->size().x, 1.5f);
  // The pickup template is read directly, so no drop has to happen. Its fall speed sits on the
  // object itself, while the spin sits on its first child.
  const engine::GameObject& star = *g.gm().BStar;
  EXPECT_FLOAT_EQ(star.get<BounusMove>()->Speed, 3.0f);
  EXPECT_FLOAT_EQ(star.children().at(0)->get<RotateScript>()->speed, 30.0f);
  // The wall follows the camera height: 0.65 * 6 + 0.55 = 4.45, where the default height of 5
  // would give 3.8.
  EXPECT_NEAR(g.rt.find("TopWall")->position().y, 0.65f * 6 + 0.55f, 1e-5f);
}

} // namespace
