// A recording whose steps are of different lengths (a window's frames are
// never even) replays exactly headless: the bot plays a level in steps of
// three lengths in runs, recorded as the game records; the replay, through
// the command line's run, prints the same line and ends as the recording
// did. A recorder that ran steps of different lengths together would send
// the replay another way.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/game_setup.h"
#include "app/program_info.h"
#include "app/recording.h"
#include "app/run.h"
#include "engine/notifier.h"
#include "levels/keys.h"
#include "platform/run/headless_run.h"
#include "support/temp_dir.h"

namespace {

// Steps of a 60th, a 30th and a 90th of a second, in runs of a few frames
// with no input between (the runs a recording writes on one line).
class UnevenSteps final : public engine::RunDriver {
public:
  explicit UnevenSteps(engine::RunDriver& inner) : inner_(inner) {}
  float beforeStep(engine::InputPort& in, float measured) override {
    inner_.beforeStep(in, measured);
    static constexpr std::array<float, 3> kLengths{1.0f / 60, 1.0f / 30, 1.0f / 90};
    return kLengths[(step_++ / 7) % kLengths.size()];
  }
  bool afterStep(engine::InputPort& in) override { return inner_.afterStep(in); }
  int exitCode(bool windowClosed) override { return inner_.exitCode(windowClosed); }

private:
  engine::RunDriver& inner_;
  long long step_ = 0;
};

TEST(UnevenReplay, StepsOfDifferentLengthsReplayHeadlessToTheSameEnd) {
  testing_support::TempDir dir;
  const std::string file = (dir / "uneven.jsonl").string();
  app::Options opt;
  opt.dataDir = (dir / "played").string();
  opt.headless = true;
  opt.seed = 1;
  opt.seedGiven = true;
  std::ostringstream messages, lines;
  const app::RunSetup setup = app::setupFor(opt, true, messages);
  auto rt = app::makeGame(opt, setup, messages);
  ASSERT_TRUE(rt) << messages.str();
  keys::CurrentLevel.set(rt->store(), 1);

  app::RecordingHeader header;
  header.version = app::versionLine().substr(std::string("brickbreaker ").size());
  header.setup = setup;
  const int next = rt->services().notifier ? rt->services().notifier->nextId() : 0;
  header.setup.firstReminderId = next > 0 ? next : 1;
  header.scene = "Game";
  header.store = rt->store().all();
  app::Recorder recorder(*rt, std::make_unique<std::ofstream>(file, std::ios::binary),
                         std::move(header));
  rt->loadSceneNow("Game");
  rt->frame(0);
  app::AutoplayOptions a;
  a.levels = 1;
  a.seed = 1;
  a.maxSeconds = 40;
  app::AutoplayDriver bot(*rt, a, lines, messages);
  UnevenSteps uneven(bot);
  platform::HeadlessRun run;
  run.driver = &uneven;
  run.recorder = &recorder;
  ASSERT_EQ(platform::runHeadless(*rt, run), 0) << messages.str();
  recorder.finish(rt->store());
  rt.reset();

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // Runs of one length are shared lines, and all three lengths are there.
  EXPECT_NE(text.str().find("\"count\":7"), std::string::npos);
  for (const char* dt : {"\"dt\":0.01666666", "\"dt\":0.03333333", "\"dt\":0.01111111"})
    EXPECT_NE(text.str().find(dt), std::string::npos) << dt;

  app::Options replay;
  replay.mode = app::Mode::Replay;
  replay.replay = file;
  replay.headless = true;
  replay.dataDir = (dir / "replayed").string();
  std::ostringstream out, err;
  EXPECT_EQ(app::runGame(replay, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), lines.str());
  EXPECT_EQ(err.str(), "");
}

} // namespace
