// The physics pinned (see tests/physics_pin/README.md): a short recorded
// run replayed through the game ends exactly where it ended when it was
// checked in, to the last bit of every position and velocity, so a change
// of the physics, of its floating-point flags or of the compiler that
// alters a result fails here loudly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/recording.h"
#include "engine/physics.h"
#include "platform/run/headless_run.h"
#include "play/game_manager.h"
#include "support/temp_dir.h"

namespace {

const std::filesystem::path kPin =
    std::filesystem::path(BRICKBREAKER_SOURCE_DIR) / "tests" / "physics_pin";

app::Recording pinnedRun() {
  std::ifstream in(kPin / "level10.jsonl", std::ios::binary);
  auto read = app::readRecording(in, "level10.jsonl");
  if (auto* message = std::get_if<std::string>(&read)) ADD_FAILURE() << *message;
  return std::get<app::Recording>(std::move(read));
}

std::string text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Shortest text that reads back as the same float: every bit shows.
std::string vec(engine::Vec3 p) { return fmt::format("{} {}", p.x, p.y); }

// The moving things by tag, in a stable order (by position), with the
// frame count, the score and the bricks left.
std::string stateOf(const engine::Runtime& rt) {
  std::ostringstream out;
  const GameManager& gm = *GameManager::Instance;
  out << "frames " << rt.frameCount() << "\nscore " << gm.Score << "\nbricks " << gm.bricksNumber
      << '\n';
  for (const char* tag :
       {"Paddle", "Ball", "Star", "SuperStar", "FireBall", "LargePaddle", "Live"}) {
    std::vector<std::string> lines;
    for (const engine::GameObject* o : rt.findWithTag(tag)) {
      if (o->isTemplate() || !o->activeInHierarchy()) continue;
      std::string line = fmt::format("{} {}", tag, vec(o->position()));
      if (const engine::RigidBody* body = o->body(); body && std::string_view(tag) == "Ball")
        line += fmt::format(" velocity {} {}", body->velocity().x, body->velocity().y);
      lines.push_back(std::move(line));
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) out << line << '\n';
  }
  return out.str();
}

TEST(PhysicsPin, TheRecordedRunEndsWhereItEndedWhenItWasCheckedIn) {
  app::Recording rec = pinnedRun();
  ASSERT_EQ(rec.header.physics, engine::Physics::kVersion)
      << "the pinned run was recorded on another physics: record it again (README.md there)";
  ASSERT_FALSE(rec.end) << "the pinned run is cut: it ends in play, not at a popup";
  const long long steps = rec.stepCount();

  testing_support::TempDir dir;
  app::Options opt;
  opt.dataDir = (dir / "data").string();
  opt.headless = true;
  std::ostringstream messages, lines;
  auto rt = app::makeGame(opt, rec.header.setup, messages);
  ASSERT_TRUE(rt) << messages.str();
  app::restoreStore(rt->store(), rec.header.store);
  rt->loadSceneNow(rec.header.scene);
  rt->frame(0);
  const long long framesBefore = rt->frameCount();
  app::ReplayDriver driver(*rt, std::move(rec), "level10.jsonl", lines, messages);
  platform::HeadlessRun run;
  run.driver = &driver;
  run.viewAds = false;
  ASSERT_EQ(platform::runHeadless(*rt, run), 0) << messages.str();
  ASSERT_EQ(rt->frameCount() - framesBefore, steps) << "the replay ran another number of steps";
  ASSERT_TRUE(GameManager::Instance) << "the run did not end in a level";

  const std::string state = stateOf(*rt);
  EXPECT_EQ(state, text(kPin / "level10.state"))
      << "the physics plays the pinned run out differently. If that is meant, name the new "
         "physics (engine::Physics::kVersion), record the run again and write this state into "
         "tests/physics_pin/level10.state:\n"
      << state;
}

} // namespace
