#pragma once
// How a button shows that its press was refused (a booster the player
// cannot afford): it shakes from side to side and its price flashes red,
// then both are as before. Only the looks change.
#include <cstdint>

#include "engine/runtime.h"
#include "engine/widgets.h"

namespace app {

class RefusalShake final : public engine::BehaviourOf<RefusalShake> {
public:
  static constexpr float kSeconds = 0.45f;
  static constexpr float kReach = 16; // reference units to each side
  static constexpr int kSwings = 3;

  engine::Ref<engine::Label> price; // flashes red; may be none
  engine::Color flash{255, 84, 72, 255};

  void play();
  // Whether a shake is under way (tests).
  bool playing() const { return playing_; }

private:
  void settle();
  engine::Vec3 rest_{};
  engine::Color restColor_{};
  std::uint32_t round_ = 0; // a new press restarts the shake from where it rests
  bool playing_ = false;
};

} // namespace app
