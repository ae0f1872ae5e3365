#pragma once
// Tells the player when their progress could not be saved ("Progress could
// not be saved: disk full"): a short notice across the top of whatever
// screen is up, once each time saving begins to fail, gone again after a
// few seconds. It takes no taps, so play goes on under it. Kept across
// scenes; it watches the store, which counts its failures.
#include <string>

#include "engine/runtime.h"
#include "engine/widgets.h"

class SaveNotice : public engine::BehaviourOf<SaveNotice> {
public:
  static constexpr float kSeconds = 4;
  static constexpr std::string_view kText = "Progress could not be saved: ";

  // Set up on the notice's canvas: the plate shown while it is up, its text.
  engine::ObjRef plate;
  engine::Ref<engine::Label> text;

  void awake() override;
  // After every frame update and delayed call: a failure in any of them
  // shows in the frame it happened.
  void lateUpdate(float dt) override;

private:
  void Hide();

  int _seen = 0; // failure streaks already told
  double _hideAt = 0;
};
