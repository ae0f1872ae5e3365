#pragma once
// Mouse and touch-screen events as the engine's fingers. The mouse is one
// finger while its left button is held (press = began, drag = moved, held
// still = stationary, release = ended); each touch-screen finger is one
// more. SDL can echo a touch as mouse events and the mouse as touches:
// both echoes are switched off, and mouse events that still come from a
// touch are dropped, so each physical input counts once. No SDL types
// here: the window code fills PointerEvent from SDL's events.
#include <array>
#include <cstdint>

#include "engine/input.h"
#include "platform/window/letterbox.h"

namespace platform {

// SDL_TOUCH_MOUSEID: the `which` of mouse events synthesized from touches.
inline constexpr std::uint32_t kTouchMouseId = 0xFFFFFFFFu;

struct PointerEvent {
  enum class Kind { MouseDown, MouseMove, MouseUp, FingerDown, FingerMove, FingerUp, FocusLost };
  Kind kind = Kind::MouseMove;
  std::uint32_t mouseWhich = 0; // mouse events: the device
  bool leftButton = true;       // mouse down/up: the left button
  std::int64_t finger = 0;      // finger events: SDL's finger id
  engine::Vec2 window{};        // window points (touches: already scaled from 0..1)
};

class PointerInput {
public:
  static constexpr int kMouseFinger = 0;
  static constexpr std::size_t kMaxFingers = engine::InputState::kMaxTouches;

  explicit PointerInput(engine::TouchTracker& tracker) : tracker_(tracker) {}
  void setLetterbox(const Letterbox& box) { box_ = box; }
  void handle(const PointerEvent& e);
  // Lifts every finger as cancelled (focus lost, window hidden).
  void cancelAll();
  bool mouseDown() const { return mouseDown_; }

private:
  int engineFinger(std::int64_t sdlFinger, bool create);
  void release(std::int64_t sdlFinger);

  engine::TouchTracker& tracker_;
  Letterbox box_;
  bool mouseDown_ = false;
  struct Slot {
    std::int64_t sdl = 0;
    int id = 0; // 0: free
  };
  std::array<Slot, kMaxFingers> fingers_{};
  int nextId_ = 1;
};

} // namespace platform
