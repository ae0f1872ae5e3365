#include "app/map_walker.h"

#include <algorithm>
#include <cmath>

#include "engine/tap_layer.h"
#include "engine/widgets.h"
#include "levels/level_range.h"
#include "levels/map_manager.h"
#include "services/daily_bonus.h"

namespace app {
namespace {

// A player looks before each move: at the map as it settles, at the popup.
constexpr int kLookFrames = 24;
constexpr int kTapFrames = 2;
constexpr int kDragFrames = 12;
// A drag covers at most this share of the screen's height.
constexpr float kLongestDrag = 0.8f;

} // namespace

int MapWalker::wanted(const Map_Manager& map) const {
  if (level) return *level;
  // It looks many times a second: the map said it once when it opened.
  return levels::currentLevel(rt_.store(), static_cast<int>(map.buttons().size()));
}

void MapWalker::tick(engine::InputPort& in) {
  const Map_Manager* map = Map_Manager::Instance.get();
  if (!map || rt_.sceneName() != "Map") {
    down_ = false; // a scene change took the finger's gesture away
    wait_ = 0;
    return;
  }
  if (down_) return gesture(in);
  if (++wait_ < kLookFrames) return;
  wait_ = 0;
  look(in, *map);
}

bool MapWalker::closeCalendar(engine::InputPort& in) {
  for (const DailyBonus* bonus : rt_.findAll<DailyBonus>()) {
    if (!bonus->_dailyBonus || !bonus->_dailyBonus->activeInHierarchy()) continue;
    // The open calendar covers the map's buttons, its opener too: the
    // control a tap reaches is the panel's own close.
    for (engine::Button* b : engine::buttonsRunning(rt_, "ShowHideDailyBonus")) {
      const engine::ButtonReach r = engine::reachOf(rt_, *b);
      if (r.reach == engine::Reach::Reachable) {
        tap(in, r.at);
        return true;
      }
    }
  }
  return false;
}

void MapWalker::look(engine::InputPort& in, const Map_Manager& map) {
  // The calendar opens by itself when a claim is due; a player closes it.
  if (closeCalendar(in)) return;
  if (map.playPanel && map.playPanel->activeInHierarchy()) {
    for (engine::Button* b : engine::buttonsRunning(rt_, "PlayGame")) {
      const engine::ButtonReach r = engine::reachOf(rt_, *b);
      if (r.reach == engine::Reach::Reachable) return tap(in, r.at);
    }
    return;
  }
  const int n = wanted(map);
  const Level* level = map.buttonOf(n);
  if (!level || !level->button) {
    problem_ = "level " + std::to_string(n) + " has no button on the map";
    return;
  }
  const engine::ButtonReach r = engine::reachOf(rt_, *level->button);
  const float middle = in.screenSize().y / 2;
  switch (r.reach) {
  case engine::Reach::Reachable: return tap(in, r.at);
  case engine::Reach::OffScreen:
  case engine::Reach::Covered: return dragBy(in, middle - r.at.y); // bring it to the middle
  case engine::Reach::Disabled:
    problem_ = "level " + std::to_string(n) + " is locked on the map";
    return;
  default: return;
  }
}

void MapWalker::tap(engine::InputPort& in, engine::Vec2 at) {
  from_ = to_ = at;
  frame_ = 0;
  frames_ = kTapFrames;
  down_ = true;
  in.down(at);
}

void MapWalker::dragBy(engine::InputPort& in, float dy) {
  // The map follows the finger: moving it by dy brings the button dy nearer.
  const engine::Vec2 size = in.screenSize();
  dy = std::clamp(dy, -size.y * kLongestDrag, size.y * kLongestDrag);
  from_ = {size.x / 2, size.y / 2 - dy / 2};
  to_ = {size.x / 2, size.y / 2 + dy / 2};
  frame_ = 0;
  frames_ = kDragFrames;
  down_ = true;
  in.down(from_);
}

void MapWalker::gesture(engine::InputPort& in) {
  if (++frame_ < frames_) {
    const float k = static_cast<float>(frame_) / static_cast<float>(frames_ - 1);
    in.move({from_.x + (to_.x - from_.x) * k, from_.y + (to_.y - from_.y) * k});
    return;
  }
  in.up(to_);
  down_ = false;
}

} // namespace app
