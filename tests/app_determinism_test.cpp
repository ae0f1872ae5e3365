// A seed replays a whole game whatever the memory layout: the same seeded
// autoplay gives the same lines with a data folder of another name length
// and with the heap disturbed before the game starts (a large block made
// and freed, a scatter of small ones kept), which moves every object the
// game allocates.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_setup.h"
#include "levels/keys.h"
#include "platform/run/headless_run.h"
#include "support/temp_dir.h"

namespace {

constexpr int kLevels = 6;

std::string autoplay(const std::string& dataDir) {
  app::Options opt;
  opt.dataDir = dataDir;
  opt.level = 1;
  opt.seed = 7;
  opt.seedGiven = true;
  std::ostringstream messages, lines;
  auto rt = app::makeGame(opt, true, messages);
  keys::CurrentLevel.set(rt->store(), 1);
  rt->loadSceneNow("Game");
  app::AutoplayOptions a;
  a.levels = kLevels;
  a.seed = 7;
  app::AutoplayDriver driver(*rt, a, lines, messages);
  platform::HeadlessRun run;
  run.driver = &driver;
  EXPECT_EQ(platform::runHeadless(*rt, run), 0) << messages.str();
  return lines.str();
}

TEST(Determinism, TheSameSeedPlaysTheSameGamesWhateverTheMemoryLayout) {
  testing_support::TempDir dir;
  const std::string first = autoplay((dir / "d").string());

  {
    auto large = std::make_unique<char[]>(std::size_t{96} << 20);
    large[0] = 1;
  }
  std::vector<std::unique_ptr<char[]>> scatter;
  for (std::size_t i = 0; i < 4000; ++i) {
    scatter.push_back(std::make_unique<char[]>(16 + (i * 37) % 400));
    if (i % 3 == 0) scatter[i / 2].reset();
  }
  const std::string second =
      autoplay((dir / "a-data-folder-with-a-much-longer-name-than-the-first").string());

  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), kLevels);
  EXPECT_EQ(first, second);
}

} // namespace
