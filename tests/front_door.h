#pragma once
// The real "Start", "Map" and "Game" scenes in the headless runtime, as the
// app wires them (the kept service objects made by the first screen), with
// level texts in memory, a memory store, reminders in memory, scripted
// touches and the diagnostic log kept.
#include <map>
#include <string>
#include <vector>

#include "engine/analytics.h"
#include "engine/notifier.h"
#include "engine/runtime.h"
#include "levels/map_camera.h"
#include "levels/map_manager.h"
#include "levels/start_menu.h"

namespace front_door {

inline constexpr float kFrame = 1.0f / 60.0f;

class FrontDoor {
public:
  // `levels` quiet levels 1..levels are shipped; the map shows them all.
  explicit FrontDoor(int levels = 30);

  void frames(int n);
  void run(float seconds) { rt.run(seconds, kFrame); }
  void open(std::string_view scene) { rt.loadSceneNow(scene); }
  // Runs until the scene is `scene` (at most `seconds`); false if it never is.
  bool until(std::string_view scene, float seconds = 10);

  Map_Manager& map() const;
  MapCamera& camera() const;
  // The shown object of that name's button, pressed as a tap would.
  bool press(std::string_view buttonName);
  // One finger: down, moves, up (screen pixels), a frame each.
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4);
  void backKey();
  bool logged(std::string_view line) const;

  engine::Runtime rt;
  engine::MemoryStore* store;
  engine::ScriptedInput* input;
  engine::MemoryNotifier* reminders;
  engine::RecordingAnalytics* analytics; // the engine's channel
  std::vector<std::string> log;
};

} // namespace front_door
