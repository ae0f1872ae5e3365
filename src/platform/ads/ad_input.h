#pragma once
// Which of the window's pointer events belong to the ad network rather
// than the game: a press the network takes (on its banner, or anywhere on
// a full-screen view) together with the rest of that press, its moves and
// release, and every pointer event while a full-screen view is up. Mouse
// events SDL makes from a touch are never offered (the touch itself is),
// as the game's own pointer input counts each physical press once.
#include <SDL.h>

#include <array>
#include <cstddef>

#include "platform/ads/local_ad_network.h"
#include "platform/window/letterbox.h"
#include "platform/window/pointer_input.h"

namespace platform {

class AdInput {
public:
  explicit AdInput(LocalAdNetwork& ads) : ads_(ads) {}
  // Window size in window points (touches come as fractions of it).
  void setLayout(const Letterbox& box, int windowW, int windowH);
  // True when the event is the network's: the game must not see it.
  bool take(const SDL_Event& e);

private:
  // A press at window point (x, y), offered in fractions of the play area.
  bool offer(float x, float y);
  bool holds(SDL_FingerID id) const;
  bool release(SDL_FingerID id);

  LocalAdNetwork& ads_;
  Letterbox box_;
  int windowW_ = 1, windowH_ = 1;
  bool mouse_ = false; // the left button's press went to the network
  std::array<SDL_FingerID, PointerInput::kMaxFingers> fingers_{};
  std::size_t fingerCount_ = 0;
};

} // namespace platform
