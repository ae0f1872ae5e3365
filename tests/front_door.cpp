/*
 * Builds a runtime on in-memory resources, store, notifier and analytics, registers the Start, Map
 * and Game scenes, and drives them with scripted input. Input helpers queue an event and then run
 * a frame so the game can take it in. The constructor only registers scenes, so a caller has to
 * enter one before looking for its objects.
 */
#include "front_door.h"

#include <algorithm>
#include <stdexcept>

#include "app/game_scene.h"
#include "app/map_scene.h"
#include "app/service_backends.h"
#include "app/start_scene.h"
#include "engine/widgets.h"
#include "play_game.h"

namespace front_door {

FrontDoor::FrontDoor(int levels) {
  auto res = std::make_unique<engine::MemoryResources>();
  for (int n = 1; n <= levels; ++n)
    res->put("Levels/" + std::to_string(n), play_test::quietLevel());
  rt.setResources(std::move(res));
  auto st = std::make_unique<engine::MemoryStore>();
  // Ownership moves to the runtime; the raw pointer kept here is valid only while the runtime
  // holds that object.
  store = st.get();
  rt.setStore(std::move(st));
  input = dynamic_cast<engine::ScriptedInput*>(rt.inputSource());
  auto notifier = std::make_unique<engine::MemoryNotifier>();
  reminders = notifier.get();
  rt.services().notifier = std::move(notifier);
  auto channel = std::make_unique<engine::RecordingAnalytics>();
  analytics = channel.get();
  rt.services().engineAnalytics = std::move(channel);
  // The sink captures this object's address, so it must stay in place while the runtime can log.
  rt.log().setSink([this](std::string_view line) { log.emplace_back(line); });

  auto kept = [](engine::Runtime& r) { app::addServiceObjects(r, "85460dcd"); };
  const app::GameSceneSettings game;
  rt.addScene("Start", [kept](engine::Runtime& r) { app::buildStartScene(r, kept); });
  rt.addScene("Map", [kept](engine::Runtime& r) {
    kept(r);
    app::buildMapScene(r); // a button for every level file
  });
  rt.addScene("Game", [kept, game](engine::Runtime& r) {
    kept(r);
    app::buildGameScene(r, game);
  });
}

void FrontDoor::frames(int n) {
  for (int i = 0; i < n; ++i) rt.frame(kFrame);
}

bool FrontDoor::until(std::string_view scene, float seconds) {
  // The limit is in game time, and the scene is checked first: if it is already current, no frame
  // runs.
  const double end = rt.time() + seconds;
  while (rt.sceneName() != scene && rt.time() < end) rt.frame(kFrame);
  return rt.sceneName() == scene;
}

Map_Manager& FrontDoor::map() const {
  if (!Map_Manager::Instance) throw std::runtime_error("no Map_Manager");
  return *Map_Manager::Instance;
}

MapCamera& FrontDoor::camera() const {
  auto all = rt.findAll<MapCamera>();
  if (all.empty()) throw std::runtime_error("no MapCamera");
  return *all.front();
}

bool FrontDoor::press(std::string_view buttonName) {
  // Presses the button directly, without hit-testing, so one covered by another canvas is not
  // ruled out here.
  engine::GameObject* o = rt.find(buttonName);
  engine::Button* b = o ? o->get<engine::Button>() : nullptr;
  return b && b->press();
}

void FrontDoor::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
  input->now().down(1, from);
  rt.frame(kFrame);
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps from y 100 to 200 the moves land on 125, 150, 175 and 200, taking six frames
    // with down and up.
    const float k = static_cast<float>(i) / static_cast<float>(steps);
    input->now().move(1, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    rt.frame(kFrame);
  }
  input->now().up(1, to);
  rt.frame(kFrame);
}

void FrontDoor::backKey() {
  input->now().keyBack();
  rt.frame(kFrame);
}

bool FrontDoor::logged(std::string_view line) const {
  // Matches a whole line, not part of one.
  return std::find(log.begin(), log.end(), line) != log.end();
}

} // namespace front_door
