#pragma once
// What drives a run from outside the game (a script, the autoplay bot, a
// recording played back) and the way its input goes in. The run's loop,
// headless or in a window, asks the driver before and after every step; a
// step runs the game's frame or, while an ad covers the game, lets time
// pass alone. Without a driver a window run is a player's and nothing of
// this runs.
#include <string>
#include <string_view>

#include "engine/input_event.h"
#include "engine/math.h"

namespace engine {

// The driver's way into the run: the path a player's input takes (headless:
// the ad network's screens first, then the game's touches; in a window:
// events in the window's queue, as the mouse makes them).
class InputPort {
public:
  virtual ~InputPort() = default;
  // One finger (the mouse in a window), at screen points, origin at the
  // bottom left of the play area.
  virtual void down(Vec2 at) = 0;
  virtual void move(Vec2 at) = 0;
  virtual void up(Vec2 at) = 0;
  // InputEvent::Kind::Space or Back.
  virtual void key(InputEvent::Kind key) = 0;
  // What covers the game at a point that none of the game's widgets knows
  // of (the ad network's views), or null.
  virtual const char* coveredAt(Vec2 at) const = 0;
  // A full-screen view of the ad network is up: the game stands still.
  virtual bool gameCovered() const = 0;
  virtual Vec2 screenSize() const = 0;
  // The wall clock jumps ahead (a script's "clock +S").
  virtual void skipClock(double seconds) = 0;
  // Loads a scene between frames (the bot's restart after its time ran out).
  virtual void loadScene(std::string_view name) = 0;
  // The level in play is given up undecided (for the level lines only).
  virtual void abandonLevel() = 0;
  // An event as a recording holds it, put in below the player's path.
  virtual void replay(const InputEvent& e) = 0;
  // A picture of the window as it is now; false with the reason (headless
  // there is none).
  virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

class RunDriver {
public:
  virtual ~RunDriver() = default;
  // Before each step: puts the step's input in. Returns the step's time;
  // `measured` is the loop's own (real time in a window, a 60th of a
  // second headless).
  virtual float beforeStep(InputPort& in, float measured) = 0;
  // After each step; false once the run is over.
  virtual bool afterStep(InputPort& in) = 0;
  // The run's exit code: once it is over, or when the window was closed
  // while it went on (windowClosed).
  virtual int exitCode(bool windowClosed) = 0;
  // The driver has done all it was to do while the run goes on (a script
  // that ended without quit in a window leaves the game to the player).
  virtual bool settled() const { return false; }
};

// Writes what reaches the game: every event as it comes, and each step's
// time just before the step runs (so the events it got before it are its).
class StepRecorder : public InputObserver {
public:
  virtual void step(float dt) = 0;
};

} // namespace engine
