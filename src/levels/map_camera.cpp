/*
 * Moves the map camera from four inputs that update() ranks each frame: an open panel stops
 * everything, then wheel and page keys scroll, then a single finger drags, and a glide advances
 * only while nothing touches the screen. awake() must run first, because it fetches the camera
 * that the other methods dereference. A drag is computed from the anchor taken at its start
 * (startTouch, prevPos), not from the previous frame, so rounding does not add up.
 */
#include "levels/map_camera.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "levels/keys.h"
#include "levels/level.h"
#include "levels/map_manager.h"
#include "ui/sound_manager.h"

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

void MapCamera::update(float dt) {
  fitView();
  showMyLevelButton();
  if (panelOpen()) {
    glideT_ = -1;
    return;
  }
  const engine::InputState& in = rt().input();
  if (in.wheel() != 0 || in.pages() != 0) {
    glideT_ = -1;
    const float page = 2 * cam->orthographicSize * pageShare;
    scrollBy(in.wheel() * wheelStep + static_cast<float>(in.pages()) * page);
  }
  // The wheel above has already ended a glide if it turned, so only an undisturbed glide moves on
  // here.
  if (in.touchCount() == 0) {
    if (gliding()) glide(dt);
    return;
  }
  // A finger on the map holds it: a glide ends there.
  glideT_ = -1;
  // Two fingers neither scroll nor clamp.
  if (in.touchCount() != 1) return;
  drag(in.touch(0));
  clamp();
}

void MapCamera::fitView() {
  const engine::Screen& s = rt().screen();
  if (viewHalfHeight <= 0 || s.width <= 0 || s.height <= 0) return;
  // Height over width relative to 16:9. A 1080 by 2400 screen gives 1.25, so a half-height of 5
  // becomes 6.25; wider screens give less than 1 and keep 5.
  const float tall = static_cast<float>(s.height) * 9 / (static_cast<float>(s.width) * 16);
  cam->orthographicSize = viewHalfHeight * std::max(1.0f, tall);
}

void MapCamera::GoToMyLevel() {
  const auto to = myLevelHeight();
  if (!to) return;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound();
  glideFrom_ = cam->position.y;
  glideTo_ = *to;
  glideT_ = 0;
}

void MapCamera::glide(float dt) {
  glideT_ += dt;
  // The floor on glideSeconds avoids a division by zero: a glide of 0 seconds arrives in its first
  // frame that takes time. Easing maps k 0.25 to 0.125 and 0.75 to 0.875.
  const float k = std::min(glideT_ / std::max(glideSeconds, 1e-3f), 1.0f);
  const float eased = k < 0.5f ? 2 * k * k : 1 - 2 * (1 - k) * (1 - k); // quadratic in and out
  cam->position = {0, glideFrom_ + (glideTo_ - glideFrom_) * eased, cam->position.z};
  currenPos = cam->position;
  if (k >= 1) glideT_ = -1;
}

std::optional<float> MapCamera::myLevelHeight() const {
  const Map_Manager* map = Map_Manager::Instance.get();
  if (!map) return std::nullopt;
  const Level* level = map->buttonOf(std::max(1, keys::LastLevel.get(rt().store())));
  if (!level) return std::nullopt;
  // The upper bound is raised to startMap when endMap is lower, since std::clamp needs ordered
  // bounds.
  return std::clamp(level->gameObject().position().y, startMap, std::max(startMap, endMap));
}

void MapCamera::showMyLevelButton() {
  if (!myLevelButton) return;
  const auto to = myLevelHeight();
  // Off screen: more than half the visible height (less a button's
  // margin) from the middle.
  const float reach = cam->orthographicSize * 0.85f;
  const bool away = to && !gliding() && std::fabs(*to - cam->position.y) > reach;
  if (myLevelButton->activeSelf() != away) myLevelButton->setActive(away);
  if (away && myLevelLabel) {
    const std::string_view says = *to > cam->position.y ? "MY LEVEL \u25B2" : "MY LEVEL \u25BC";
    if (myLevelLabel->text != says) myLevelLabel->text = says;
  }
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
    // During a drag currenPos is an offset from prevPos; elsewhere it is the camera position. With
    // speed 0.01, a touch going from y 800 to 600 puts the camera 2 units above its anchor.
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
    // A finger resting in mid-drag keeps its anchor; an unknown one falls through and sets a new
    // anchor.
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
