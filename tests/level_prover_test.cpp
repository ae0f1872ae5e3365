// One bot run of a level as the prover makes it, on the real game: it
// plays as the headless autoplay does, and what it says the run needed is
// exactly the least limit that lets the run go the same way.
#include "app/level_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/command_line.h"
#include "app/generator_settings.h"
#include "app/level_folder.h"
#include "app/run.h"
#include "engine/resources.h"
#include "levels/run_seeds.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

const std::string kGrid = "00 00 00 00 00 00 00 00 00 00\n"
                          "10 11 12 13 14 15 10 11 12 13\n"
                          "21 10 10 10 22 10 10 10 10 21\n"
                          "00 00 20 00 00 00 00 20 00 00\n";

std::string level(int n, int limit) {
  return std::to_string(n) + "\n" + std::to_string(limit) + "\n300\n500\n700\n" + kGrid;
}

class LevelRun : public testing::Test {
protected:
  LevelRun() {
    writeFile(dir / "40", level(40, 999));
    writeFile(dir / "41", level(41, 999));
  }
  app::RunResult run(int n, std::uint64_t seed, bool noLimit = false) {
    return app::runLevel({n, seed, noLimit}, app::proverSetupFor(dir, 600));
  }
  TempDir temp;
  fs::path dir = temp / "levels";
};

TEST_F(LevelRun, NeededIsTheTightestLimitThatStillWins) {
  const app::RunResult free = run(40, 3, true);
  ASSERT_TRUE(free.won()) << app::toJson(free);
  EXPECT_EQ(free.limit, app::kNoLimit);
  ASSERT_GT(free.needed, 1);
  EXPECT_EQ(free.bricksLeft, 0);

  // With exactly that limit the same run wins, with the last return spent.
  writeFile(dir / "40", level(40, free.needed));
  const app::RunResult tight = run(40, 3);
  EXPECT_TRUE(tight.won()) << app::toJson(tight);
  EXPECT_EQ(tight.score, free.score);
  EXPECT_EQ(tight.frames, free.frames);
  EXPECT_EQ(tight.needed, free.needed);
  // One fewer and it is lost.
  writeFile(dir / "40", level(40, free.needed - 1));
  const app::RunResult short1 = run(40, 3);
  EXPECT_EQ(short1.result, "Lose") << app::toJson(short1);
}

TEST_F(LevelRun, PlaysAsTheHeadlessAutoplayDoes) {
  const app::RunResult r = run(41, 2);
  // `brickbreaker --headless --autoplay --level 41 --seed S`, S being seed 2
  // mixed with the level as every prover run mixes them, with the game's
  // resources in a folder that holds 41 levels, this one the last (the game
  // plays the levels 1 to the number of its files), and the real scene
  // values.
  const fs::path root = temp / "root";
  for (int n = 1; n <= 40; ++n) writeFile(root / "Levels" / std::to_string(n), level(n, 30));
  fs::copy_file(dir / "41", root / "Levels" / "41");
  fs::create_directories(root / "scenes");
  fs::copy_file(engine::FolderResources::defaultRoot() / "scenes" / "game.toml",
                root / "scenes" / "game.toml");
  const testing_support::ScopedEnv data("BRICKBREAKER_DATA", root.string());
  app::Options opt;
  opt.mode = app::Mode::Autoplay;
  opt.headless = true;
  opt.level = 41;
  opt.seed = levels::runSeed(41, 2);
  opt.seedGiven = true;
  opt.dataDir = (temp / "data").string();
  std::ostringstream out, err;
  ASSERT_EQ(app::runGame(opt, out, err), 0) << err.str();
  const std::string line = out.str();
  EXPECT_NE(line.find("\"result\":\"" + r.result + "\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"Score\":" + std::to_string(r.score) + ","), std::string::npos) << line;
  EXPECT_NE(line.find("\"frames\":" + std::to_string(r.frames) + "}"), std::string::npos) << line;
}

// The star pickups a run drops, caught or not: at least what it caught
// (its score beyond the bricks' 700 points), and what a perfect catcher
// would score on top of them.
TEST_F(LevelRun, CountsTheStarPickupsItDropped) {
  int some = 0;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    const app::RunResult r = run(40, seed, true);
    ASSERT_TRUE(r.won()) << app::toJson(r);
    EXPECT_GE(r.dropped, r.score - 700) << app::toJson(r);
    EXPECT_EQ(r.dropped % 100, 0);
    some += r.dropped > 0;
  }
  EXPECT_GT(some, 0);
}

// The bot plans each return anew: a ball coming straight back from a wall
// of blocks low over the paddle (too soon for the plan to lapse) used to
// be sent up the same way for ever.
TEST_F(LevelRun, ALowWallOfBlocksDoesNotTrapTheBot) {
  std::string grid = "00 00 00 00 00 00 00 00 00 00\n00 00 00 00 00 00 00 00 00 00\n";
  for (int r = 0; r < 9; ++r)
    grid += r % 4 < 2 ? "15 15 21 21 15 15 21 21 15 15\n" : "21 21 15 15 21 21 15 15 21 21\n";
  grid += "20 20 20 99 99 99 99 20 20 20\n";
  writeFile(dir / "406", "406\n999\n1\n2\n3\n" + grid);
  for (std::uint64_t seed : {2, 5}) {
    const app::RunResult r = run(406, seed, true);
    EXPECT_TRUE(r.won()) << app::toJson(r);
  }
}

TEST_F(LevelRun, ALevelThatDoesNotLoadIsAnError) {
  writeFile(dir / "42", "42\n30\n1\n2\n3\n10 10\n");
  const app::RunResult r = run(42, 1);
  EXPECT_EQ(r.result, "Error");
  EXPECT_NE(r.error.find("shorter than 29"), std::string::npos) << r.error;
  EXPECT_EQ(run(43, 1).result, "Error"); // no such file
}

TEST(LevelRunLines, TasksAndResultsCrossProcessesIntact) {
  app::RunResult r;
  r.level = 77;
  r.seed = 4;
  r.result = "Timeout";
  r.score = 1230;
  r.limit = 100000;
  r.left = 99960;
  r.needed = 40;
  r.bricksLeft = 3;
  r.dropped = 700;
  r.simSeconds = 600;
  r.frames = 36000;
  const auto back = app::resultFromJson(app::toJson(r));
  ASSERT_TRUE(back);
  EXPECT_EQ(app::toJson(*back), app::toJson(r));
  EXPECT_FALSE(app::resultFromJson("not json"));
  EXPECT_FALSE(app::resultFromJson(R"({"level":1})"));

  const auto t = app::taskFromLine(app::toLine({12, 5, true}));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->level, 12);
  EXPECT_EQ(t->seed, 5u);
  EXPECT_TRUE(t->noLimit);
  EXPECT_FALSE(app::taskFromLine("12"));
  EXPECT_EQ(back->dropped, r.dropped);
  EXPECT_FALSE(app::taskFromLine("0 1 0"));
}

TEST(LevelFolderLimit, ReplacesOnlyTheReturnLimit) {
  EXPECT_EQ(app::withLimit("5\n30\n100\n200\n300\n10 10\n", 999), "5\n999\n100\n200\n300\n10 10\n");
  // Empty lines do not count, as the loader reads them.
  EXPECT_EQ(app::withLimit("5\n\n30\r\n100\n", 7), "5\n\n7\n100\n");
  EXPECT_EQ(app::withLimit("5\n", 7), "5\n");
}

TEST(GeneratorSettings, RoundTripAndBadValues) {
  TempDir temp;
  const fs::path file = temp / "level_generator.toml";
  app::GeneratorSettings s;
  s.from = 40;
  s.to = 90;
  s.seed = 123;
  s.redraws = {{45, 2}, {61, 1}};
  std::ostringstream err;
  ASSERT_TRUE(app::saveGeneratorSettings(file, s, err)) << err.str();
  std::ostringstream warnings;
  const app::GeneratorSettings back = app::loadGeneratorSettings(file, warnings);
  EXPECT_EQ(warnings.str(), "");
  EXPECT_EQ(back.from, 40);
  EXPECT_EQ(back.to, 90);
  EXPECT_EQ(back.seed, 123u);
  EXPECT_EQ(back.redraws, s.redraws);

  writeFile(file, "[levels]\nfrom = -3\nredrawn = [12, \"x\"]\n");
  std::ostringstream bad;
  const app::GeneratorSettings fallback = app::loadGeneratorSettings(file, bad);
  EXPECT_EQ(fallback.from, 31);
  EXPECT_TRUE(fallback.redraws.empty());
  EXPECT_NE(bad.str().find("levels.from"), std::string::npos) << bad.str();
  EXPECT_NE(bad.str().find("levels.redrawn"), std::string::npos) << bad.str();
}

TEST(GeneratorSettings, ASaveKeepsTheReasonsAndTheOtherKnobs) {
  TempDir temp;
  const fs::path file = temp / "level_generator.toml";
  writeFile(file,
            "# why\n[levels]\nfrom = 31\nredrawn = [40]\n\n[stars]\n# two pickups\nstep = 300\n");
  std::ostringstream warnings, err;
  app::GeneratorSettings s = app::loadGeneratorSettings(file, warnings);
  EXPECT_EQ(s.stars.step, 300);
  s.redraws[41] = 2;
  ASSERT_TRUE(app::saveGeneratorSettings(file, s, err)) << err.str();
  std::ifstream in(file);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text, "# why\n[levels]\nfrom = 31\nredrawn = [40, 41, 41]\n\n[stars]\n# two pickups\n"
                  "step = 300\n");
  EXPECT_EQ(warnings.str(), "");
}

TEST(GeneratorSettings, ValidationSeedsNeverCalibrate) {
  TempDir temp;
  const fs::path file = temp / "level_generator.toml";
  writeFile(file, "[seeds]\ncalibration = \"1-40\"\nvalidation = \"40-44\"\n");
  std::ostringstream warnings;
  const app::GeneratorSettings s = app::loadGeneratorSettings(file, warnings);
  EXPECT_NE(warnings.str().find("shares seeds"), std::string::npos) << warnings.str();
  EXPECT_TRUE(levels::disjoint(s.calibrationSeeds, s.validationSeeds));
  writeFile(file, "[seeds]\ncalibration = \"1-x\"\n");
  std::ostringstream bad;
  EXPECT_EQ(app::loadGeneratorSettings(file, bad).calibrationSeeds.size(), 48u);
  EXPECT_NE(bad.str().find("seeds.calibration"), std::string::npos) << bad.str();
}

TEST(GeneratorSettings, BreathersGetMoreSpareReturns) {
  const app::GeneratorSettings s;
  EXPECT_DOUBLE_EQ(s.rulesFor(31).margin, s.margins.first);
  EXPECT_DOUBLE_EQ(s.rulesFor(499).margin,
                   s.margins.first + (s.margins.last - s.margins.first) * 468.0 / 469.0);
  EXPECT_DOUBLE_EQ(s.rulesFor(255).margin, s.margins.breather);
  EXPECT_GT(s.rulesFor(255).margin, s.rulesFor(254).margin);
  EXPECT_DOUBLE_EQ(s.rulesFor(10).margin, s.margins.first); // hand-made: no breathers
}

TEST(GeneratorSettings, TheShippedFileReads) {
  std::ostringstream warnings;
  const auto s = app::loadGeneratorSettings(app::generatorSettingsFile(), warnings);
  EXPECT_EQ(warnings.str(), "");
  EXPECT_EQ(s.from, 31);
  EXPECT_GE(s.to, 500);
}

} // namespace
