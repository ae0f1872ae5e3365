#pragma once
// Runs a parsed script against the game, step by step, headless or in a
// window: its taps, drags and keys go in through the run's port as a
// player's would; its checks read the scene and the store between steps.
// The first failure ends the run with "FILE:LINE: what was expected, what
// was found" on the error stream and exit code 1.
#include <iosfwd>
#include <memory>
#include <set>
#include <string>

#include "app/script.h"
#include "engine/run_driver.h"
#include "engine/runtime.h"

namespace app {

class Bot;
class ScriptStep;

class ScriptDriver final : public engine::RunDriver {
public:
  // How long a press waits for its button, and a play for its level.
  static constexpr double kPressSeconds = 5;
  static constexpr double kPlaySeconds = 600;

  // `window`: a script that ends without quit leaves the game running.
  ScriptDriver(engine::Runtime& rt, Script script, std::uint64_t botSeed, bool window,
               std::ostream& err);
  ~ScriptDriver() override;

  float beforeStep(engine::InputPort& in, float measured) override;
  bool afterStep(engine::InputPort& in) override;
  int exitCode(bool windowClosed) override;
  bool settled() const override { return finished_; }

  // The parts of the game a command reaches.
  engine::Runtime& rt() { return rt_; }
  Bot& bot() { return *bot_; }
  // Ends the run with the failure of the command in hand.
  void fail(const std::string& expectedAndFound);

private:
  // Starts the commands that follow, running at once those that need no
  // step (checks, log, clock, quit), up to one that does.
  void advance(engine::InputPort& in);
  // `clock +S`, unless it takes the wall clock past the dates it keeps.
  void skipClock(engine::InputPort& in, double seconds);

  engine::Runtime& rt_;
  Script script_;
  bool window_;
  std::ostream& err_;
  std::unique_ptr<Bot> bot_;
  std::size_t next_ = 0;
  std::unique_ptr<ScriptStep> current_;
  engine::Vec2 last_{};            // where the finger was put last
  std::set<std::string> pictures_; // the screenshots written, by screenshotKey
  bool started_ = false, over_ = false, quit_ = false;
  bool finished_ = false; // every command ran
  int code_ = 0;
};

} // namespace app
