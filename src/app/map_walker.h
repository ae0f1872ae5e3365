#pragma once
// The bot's way from the start screen into a level, as a player's: it
// waits on the start screen, and on the level map scrolls to the level it
// wants (dragging the map) until a tap reaches that level's button, taps
// it, looks at the popup and taps its Play button. A calendar that opened
// by itself over the map it closes first.
#include <optional>
#include <string>

#include "engine/run_driver.h"
#include "engine/runtime.h"

class Map_Manager;

namespace app {

class MapWalker {
public:
  explicit MapWalker(engine::Runtime& rt) : rt_(rt) {}
  // The level to pick; none: the stored level to play next.
  std::optional<int> level;

  // One step's input on the map (nothing on the start screen).
  void tick(engine::InputPort& in);
  // Why the wanted level cannot be reached (locked, not on the map), once
  // that is so; empty until then.
  const std::string& problem() const { return problem_; }

private:
  int wanted(const Map_Manager& map) const;
  void look(engine::InputPort& in, const Map_Manager& map);
  // Taps the close of the daily-bonus calendar when it is open; false when
  // nothing was to close.
  bool closeCalendar(engine::InputPort& in);
  void tap(engine::InputPort& in, engine::Vec2 at);
  void dragBy(engine::InputPort& in, float dy);
  void gesture(engine::InputPort& in);

  engine::Runtime& rt_;
  std::string problem_;
  int wait_ = 0;
  // The gesture under way: from, to, its frames so far and in all.
  bool down_ = false;
  engine::Vec2 from_{}, to_{};
  int frame_ = 0, frames_ = 0;
};

} // namespace app
