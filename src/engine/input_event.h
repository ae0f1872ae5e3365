#pragma once
// Everything from outside a run that reaches the game, one event at a time:
// the finger and the keys, presses the ad network's own screens take, the
// app leaving the foreground and coming back, the wall clock's jumps, and
// a scene loaded by what drives the run. A recording is these events with
// the steps they came before, so a replay puts them in at the same places.
#include <cstdint>
#include <string>

#include "engine/math.h"

namespace engine {

struct InputEvent {
  enum class Kind : std::uint8_t {
    Down,       // a finger went down at `at`
    Move,       // ... moved to `at`
    Up,         // ... was lifted at `at`
    Cancel,     // ... was taken away (the window lost its focus)
    Space,      // the space key
    Back,       // the back key (Escape on a desktop)
    Wheel,      // the mouse wheel turned `value` notches (positive: away from the player)
    Page,       // Page Up (`value` 1) or Page Down (-1)
    AdPress,    // a press the ad network took, at `at` in fractions of the play area
    Background, // the app left the foreground (value 1) or came back (0)
    Clock,      // the wall clock jumped `value` seconds ahead (a script's "clock +S")
    Sync,       // the wall clock was set `value` seconds on, to keep to the system's
    Scene,      // the scene `scene` was loaded from outside the game
    Abandon,    // the driver gave the level in play up (the bot's time ran
                // out): the game does not hear it, the level lines do
  };
  Kind kind = Kind::Down;
  int finger = 0;
  Vec2 at{};         // Down, Move, Up: a screen point (origin bottom left); AdPress: see above
  double value = 0;  // Wheel, Page, Background, Clock, Sync
  std::string scene; // Scene
};

// Hears each event as it reaches the game (a recorder).
class InputObserver {
public:
  virtual ~InputObserver() = default;
  virtual void seen(const InputEvent& e) = 0;
};

} // namespace engine
