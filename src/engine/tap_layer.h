#pragma once
// Where a tap lands, and whether a tap can reach a given button: one
// answer for the touches the game takes and for the scripts that press
// buttons, so that a script cannot press what a player could not.
//
// Taps are taken by tap layers: the canvases. Each canvas of screen-space
// widgets is one; a world canvas (the level map's buttons, seen through
// the camera) is one under them, which says where its buttons are on the
// screen and what a screen point hits through the camera; one scrolled
// away is off screen. The layer of the highest order takes a point first.
#include <optional>

#include "engine/math.h"

namespace engine {

class Button;
class GameObject;
class Runtime;

// A rect of points, origin at the bottom left, y up.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

class TapLayer {
public:
  // Canvases are over every layer in the world.
  static constexpr int kCanvasOrder = 1 << 20;

  virtual ~TapLayer() = default;
  virtual int tapOrder() const = 0;
  // What a tap at a screen point lands on in this layer: a button, or
  // something that takes the tap without being a button (a modal panel),
  // or nothing, and the tap goes on to the layers below.
  struct Hit {
    Button* button = nullptr;
    const GameObject* by = nullptr; // the button's object or the panel; null: nothing
  };
  virtual Hit hitAt(Vec2 screenPoint) const = 0;
  // The screen rect one of this layer's buttons covers now; none when the
  // button is not this layer's.
  virtual std::optional<Rect> screenRectOf(const Button& button) const = 0;
};

// What a tap at a screen point lands on: the hit of the topmost layer that
// takes it. The layers are the runtime's canvases (screen and world ones).
TapLayer::Hit tapAt(const Runtime& rt, Vec2 screenPoint);

enum class Reach { Reachable, Absent, Hidden, OffScreen, Covered, Disabled };
// "reachable", "absent", "hidden", "off screen", "covered", "disabled".
const char* describe(Reach reach);

struct ButtonReach {
  Reach reach = Reach::Absent;
  Vec2 at{}; // where a tap goes: the centre of the button's part on the screen
  // Hidden: the outermost hidden object above it (or itself); Covered:
  // what takes the tap instead (a panel, or another button's object).
  const GameObject* by = nullptr;
};

// Where a button is on the screen and whether a tap there reaches it: not
// removed, shown, on a tap layer, on the screen, the first thing a tap at
// its centre lands on, and interactable.
ButtonReach reachOf(const Runtime& rt, const Button& button);

} // namespace engine
