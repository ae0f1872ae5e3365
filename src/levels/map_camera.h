#pragma once
// Scrolls the level map: the main camera follows one finger dragged up or
// down, measured from where the finger touched, between two heights; it
// stands still while a panel is open over the map. It starts where the
// player last left the map for a level. On a desktop the mouse wheel and
// Page Up / Page Down scroll it too, within the same heights.
#include "engine/runtime.h"

class MapCamera : public engine::BehaviourOf<MapCamera> {
public:
  // --- Set up in the scene ----------------------------------------------------
  float startMap = 0; // lowest camera height
  float endMap = 0;   // highest camera height
  float speed = 0.1f; // world units per pixel of finger movement
  // The map follows the finger exactly: speed is the screen's world units
  // per pixel, taken anew each frame (a window can be resized).
  bool fitSpeedToScreen = false;
  float wheelStep = 0.8f; // world units per wheel notch
  float pageShare = 0.8f; // of the visible height per Page Up / Page Down
  engine::ObjRef _playPanel, _settingsPanel, _dailyBonusPanel;

  // --- Computed ---------------------------------------------------------------
  engine::Camera* cam = nullptr;
  engine::Touch startTouch{};
  engine::Vec2 curPosition{};
  engine::Vec3 prevPos{};
  engine::Vec3 currenPos{};

  void awake() override;
  void update(float dt) override;

private:
  bool panelOpen() const;
  void drag(const engine::Touch& t);
  void scrollBy(float dy);
  void clamp();
  int finger_ = -1; // the finger whose touch the drag began with; -1: none
};
