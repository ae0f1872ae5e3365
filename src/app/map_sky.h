#pragma once
// The map's sky follows the themes of the level bands as the player climbs:
// the band of the level in the middle of the screen gives it the
// background of that band's levels, and a change of band fades the new
// one in over the old.
#include "engine/runtime.h"
#include "engine/widgets.h"

namespace app {

class MapSky final : public engine::BehaviourOf<MapSky> {
public:
  engine::Ref<engine::Image> base, over; // the sky, and the next one fading in over it
  int lastLevel = 1;
  float fadeSeconds = 0.6f;

  void update(float dt) override;
  bool animating() const override { return fade_ >= 0; }
  void remap(engine::Remap& m) override;
  // The level whose button is nearest a camera height (1 to lastLevel).
  int levelAt(float cameraHeight) const;

private:
  int theme_ = -1;
  float fade_ = -1; // seconds into a fade (-1: none)
};

} // namespace app
