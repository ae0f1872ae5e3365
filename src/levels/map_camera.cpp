#include "levels/map_camera.h"

#include <cmath>

#include "levels/keys.h"

void MapCamera::awake() {
  cam = &rt().camera();
  float y = keys::Camera.get(rt().store());
  if (!std::isfinite(y)) {
    rt().log().line("MapCamera: the stored camera height is not a number; starting at 0");
    y = 0;
  }
  // Not clamped here: a height past the bounds stays until the first touch.
  cam->position.y = y;
  currenPos = cam->position;
}

bool MapCamera::panelOpen() const {
  for (const engine::ObjRef* p : {&_dailyBonusPanel, &_playPanel, &_settingsPanel})
    if (*p && (*p)->activeInHierarchy()) return true;
  return false;
}

void MapCamera::update(float) {
  if (panelOpen()) return;
  const engine::InputState& in = rt().input();
  if (in.wheel() != 0 || in.pages() != 0) {
    const float page = 2 * cam->orthographicSize * pageShare;
    scrollBy(in.wheel() * wheelStep + static_cast<float>(in.pages()) * page);
  }
  // Two fingers neither scroll nor clamp.
  if (in.touchCount() != 1) return;
  drag(in.touch(0));
  clamp();
}

void MapCamera::drag(const engine::Touch& t) {
  if (fitSpeedToScreen && rt().screen().height > 0)
    speed = 2 * cam->orthographicSize / static_cast<float>(rt().screen().height);
  switch (t.phase) {
  case engine::TouchPhase::Moved:
    // A finger that came down while a panel was open starts its drag here,
    // instead of from an old touch.
    if (t.fingerId != finger_) break;
    curPosition = t.position;
    currenPos = {0, (startTouch.position.y - curPosition.y) * speed, 0};
    cam->position = prevPos + currenPos;
    return;
  case engine::TouchPhase::Ended:
    currenPos = cam->position;
    finger_ = -1;
    return;
  case engine::TouchPhase::Cancelled: finger_ = -1; return;
  case engine::TouchPhase::Began:
  case engine::TouchPhase::Stationary:
    if (t.phase == engine::TouchPhase::Stationary && t.fingerId == finger_) return;
    break;
  }
  startTouch = t;
  prevPos = cam->position;
  finger_ = t.fingerId;
}

void MapCamera::scrollBy(float dy) {
  cam->position.y += dy;
  currenPos = cam->position;
  clamp();
}

void MapCamera::clamp() {
  // At a bound the camera sits on the column's axis.
  if (cam->position.y < startMap) cam->position = {0, startMap, 0};
  if (cam->position.y > endMap) cam->position = {0, endMap, 0};
}
