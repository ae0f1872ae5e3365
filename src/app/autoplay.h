#pragma once
// The autoplay bot: plays levels headless in simulated time, moving the
// finger as a person would (touch down, drag, lift), and reports each
// level played as one JSON line.
#include <cstdint>
#include <iosfwd>
#include <optional>

#include "app/aim.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "play/game_state.h"

namespace app {

// Drives the finger from what is on screen: under the ball that comes down
// (aiming the return at a standing brick), otherwise under a falling pickup.
// Once a level is decided it taps through the popups as a player would:
// the next level after a win (closing a rate prompt first), again after a
// loss.
class AutoplayFinger final : public engine::InputSource {
public:
  AutoplayFinger(engine::Runtime& rt, std::uint64_t seed) : rt_(rt), random_(seed) {}
  void poll(engine::InputState& out) override;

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
  engine::Random random_;
  engine::TouchTracker tracker_;
  bool down_ = false;
  bool planned_ = false; // the coming return has its place on the paddle
  float offset_ = 0;     // ball minus paddle centre at the return
  int framesSinceDown_ = 0;
  int framesDecided_ = 0; // frames since the level was won or lost
  engine::Vec2 tapPoint_{};
};

struct AutoplayOptions {
  std::optional<int> level; // default: the stored level to play next
  int levels = 1;
  double maxSeconds = 600; // simulated seconds per level
};

// Plays the levels; returns the process exit code.
int runAutoplay(engine::Runtime& rt, const AutoplayOptions& opt, std::ostream& out,
                std::ostream& err);

} // namespace app
