#pragma once
// Scrolls the level map: the main camera follows one finger dragged up or
// down, measured from where the finger touched, between two heights; it
// stands still while a panel is open over the map. It starts where the
// player last left the map for a level. On a desktop the mouse wheel and
// Page Up / Page Down scroll it too, within the same heights.
//
// The map has no inertia: it stops when the finger stops or lifts. While
// the player's own level (the highest reached) is off the screen, the "my
// level" button shows; its press glides the map there.
#include <optional>

#include "engine/runtime.h"
#include "engine/widgets.h"

class MapCamera : public engine::BehaviourOf<MapCamera> {
public:
  // --- Set up in the scene ----------------------------------------------------
  float startMap = 0; // lowest camera height
  float endMap = 0;   // highest camera height
  float speed = 0.1f; // world units per pixel of finger movement
  // The map follows the finger exactly: speed is the screen's world units
  // per pixel, taken anew each frame (a window can be resized).
  bool fitSpeedToScreen = false;
  // The camera's half-height on a 9:16 screen; a taller screen sees more
  // of the map's height at the same width. 0: the size is left alone.
  float viewHalfHeight = 0;
  float wheelStep = 0.8f; // world units per wheel notch
  float pageShare = 0.8f; // of the visible height per Page Up / Page Down
  engine::ObjRef _playPanel, _settingsPanel, _dailyBonusPanel;
  float glideSeconds = 0.7f;    // of the glide to the player's level
  engine::ObjRef myLevelButton; // shown while the player's level is off screen; may be absent
  engine::Ref<engine::Label> myLevelLabel; // says which way it is; may be absent

  // --- Computed ---------------------------------------------------------------
  engine::Camera* cam = nullptr;
  engine::Touch startTouch{};
  engine::Vec2 curPosition{};
  engine::Vec3 prevPos{};
  engine::Vec3 currenPos{};

  void awake() override;
  void update(float dt) override;
  bool animating() const override { return gliding(); }

  // The "my level" button: glides the map to the player's level.
  void GoToMyLevel();
  // The camera height that shows the player's level in the middle, within
  // the bounds; none until the map has its buttons.
  std::optional<float> myLevelHeight() const;
  bool gliding() const { return glideT_ >= 0; }

private:
  void fitView();
  void glide(float dt);
  void showMyLevelButton();
  bool panelOpen() const;
  void drag(const engine::Touch& t);
  void scrollBy(float dy);
  void clamp();
  int finger_ = -1;   // the finger whose touch the drag began with; -1: none
  float glideT_ = -1; // seconds into the glide (-1: none)
  float glideFrom_ = 0, glideTo_ = 0;
};
