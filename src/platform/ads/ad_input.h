#pragma once
// Which of the window's pointer events belong to the ad network rather
// than the game: a press the network takes (on its banner, or anywhere on
// a full-screen view) together with the rest of that press, its moves and
// release, and every pointer event while a full-screen view is up. The
// window (SDL's events, ad_input_sdl.cpp) and the page (its touches and
// mouse) offer theirs in window points. Mouse events SDL makes from a
// touch are never offered (the touch itself is), as the game's own
// pointer input counts each physical press once.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/ads/local_ad_network.h"
#include "platform/window/letterbox.h"
#include "platform/window/pointer_input.h"

union SDL_Event;

namespace platform {

class AdInput {
public:
  explicit AdInput(LocalAdNetwork& ads) : ads_(ads) {}
  // Window size in window points (SDL's touches come as fractions of it).
  void setLayout(const Letterbox& box, int windowW, int windowH);
  // True when the event is the network's: the game must not see it.
  bool take(const SDL_Event& e);

  // The same for a pointer at window point (x, y): the mouse's left
  // button, or a finger by its id.
  bool mouseDown(float x, float y);
  bool mouseMove() const { return mouse_ || ads_.fullScreen(); }
  bool mouseUp();
  bool fingerDown(std::int64_t id, float x, float y);
  bool fingerMove(std::int64_t id) const { return holds(id) || ads_.fullScreen(); }
  bool fingerUp(std::int64_t id) { return release(id) || ads_.fullScreen(); }

private:
  // A press at window point (x, y), offered in fractions of the play area.
  bool offer(float x, float y);
  bool holds(std::int64_t id) const;
  bool release(std::int64_t id);

  LocalAdNetwork& ads_;
  Letterbox box_;
  int windowW_ = 1, windowH_ = 1;
  bool mouse_ = false; // the left button's press went to the network
  std::array<std::int64_t, PointerInput::kMaxFingers> fingers_{};
  std::size_t fingerCount_ = 0;
};

} // namespace platform
