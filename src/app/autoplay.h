#pragma once
// The autoplay bot: plays levels (headless in simulated time, or in a
// window at real speed), moving the finger as a person would (touch down,
// drag, lift), and reports each level played as one JSON line.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/aim.h"
#include "app/map_walker.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/run_driver.h"
#include "engine/runtime.h"
#include "engine/tracker_port.h"
#include "play/game_state.h"

namespace app {

class LevelResults;

// Drives the finger from what is on screen: under the ball that comes down
// (aiming the return at a standing brick), otherwise under a falling pickup.
// Once a level is decided it taps through the popups as a player would:
// the next level after a win (closing a rate prompt first), again after a
// loss. It acts before each frame, through the run's input, from what the
// frames before left on screen.
class Bot {
public:
  Bot(engine::Runtime& rt, std::uint64_t seed) : rt_(rt), random_(seed), walker_(rt) {}
  void tick(engine::InputPort& in);
  // On the level map: the level to pick (none: the stored level to play
  // next), and why it cannot be picked, once that is so.
  void pickOnMap(std::optional<int> level) { walker_.level = level; }
  const std::string& mapProblem() const { return walker_.problem(); }
  // False: it leaves the popups alone (a script's "play" ends at them).
  bool answersPopups = true;
  bool fingerDown() const { return down_; }

private:
  float targetX();
  AimField field(float radius) const;
  float planReturn(float hitX, float paddleY, float paddleWidth, float contact, float radius,
                   float speed);
  void press(float worldX);
  void moveTo(float worldX);
  void lift();
  engine::Vec2 toScreen(float worldX) const;
  void answerPopup(GameState state);
  void tap(engine::Vec2 screenPoint);

  engine::Runtime& rt_;
  mutable engine::ObjRef topWall_;
  engine::Random random_;
  engine::InputPort* in_ = nullptr; // during tick()
  bool down_ = false;
  bool planned_ = false; // the coming return has its place on the paddle
  float offset_ = 0;     // ball minus paddle centre at the return
  int framesSinceDown_ = 0;
  int framesDecided_ = 0; // frames since the level was won or lost
  engine::Vec2 tapPoint_{};
  MapWalker walker_; // the start screen and the map
};

// The bot as the frame's input source on its own, for code that runs its
// own frames (benchmarks, tests).
class AutoplayFinger final : public engine::InputSource {
public:
  AutoplayFinger(engine::Runtime& rt, std::uint64_t seed)
      : rt_(rt), bot_(rt, seed), port_(tracker_, {}) {}
  void poll(engine::InputState& out) override;

private:
  engine::Runtime& rt_;
  Bot bot_;
  engine::TouchTracker tracker_;
  engine::TrackerPort port_;
};

struct AutoplayOptions {
  std::optional<int> level;      // picked on the map; none: the stored level to play next
  std::optional<int> levels = 1; // none: no end (a demo in a window)
  double maxSeconds = 600;       // simulated seconds per level
  std::uint64_t seed = 1;        // the bot's own draws
};

// Plays level after level with the bot and prints one JSON line per level
// (see LevelResults): the next level after a win, the same again after a
// loss, the level started again when its time runs out.
class AutoplayDriver final : public engine::RunDriver {
public:
  AutoplayDriver(engine::Runtime& rt, const AutoplayOptions& opt, std::ostream& out,
                 std::ostream& err);
  ~AutoplayDriver() override;
  float beforeStep(engine::InputPort& in, float measured) override;
  bool afterStep(engine::InputPort& in) override;
  int exitCode(bool windowClosed) override;

private:
  bool fail(const std::string& message);
  engine::Runtime& rt_;
  AutoplayOptions opt_;
  std::ostream& out_;
  std::ostream& err_;
  Bot bot_;
  std::unique_ptr<LevelResults> results_;
  int played_ = 0;
  double decidedAt_ = -1;      // game time the last level was decided, while leaving it
  double frontDoorSince_ = -1; // game time the start screen or the map came up
  int code_ = 0;
};

} // namespace app
