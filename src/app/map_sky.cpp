#include "app/map_sky.h"

#include <algorithm>
#include <cmath>

#include "app/map_layout.h"
#include "engine/remap.h"
#include "levels/themes.h"

namespace app {

int MapSky::levelAt(float cameraHeight) const {
  namespace layout = map_layout;
  // Level n's button stands kRise higher than level n - 1's, from level 1's.
  const float canvasY = cameraHeight / layout::kCanvasScale;
  const float n = std::round((canvasY - layout::kFirstHeight) / layout::kRise) + 1;
  return static_cast<int>(std::clamp(n, 1.0f, static_cast<float>(std::max(lastLevel, 1))));
}

void MapSky::update(float dt) {
  if (!base || !over) return;
  const int theme = levels::themeIndex(levelAt(rt().camera().position.y));
  if (theme_ < 0) { // the first frame: at once
    theme_ = theme;
    base->sprite = rt().sprite(levels::kThemes[theme].background);
  } else if (theme != theme_) {
    theme_ = theme;
    // A fade under way lands first: the sky it was bringing is the base.
    if (fade_ >= 0) base->sprite = over->sprite;
    over->sprite = rt().sprite(levels::kThemes[theme].background);
    fade_ = 0;
  }
  engine::Widget* w = over->gameObject().get<engine::Widget>();
  if (fade_ < 0 || !w) return;
  fade_ += dt;
  const float k = std::min(fade_ / std::max(fadeSeconds, 1e-3f), 1.0f);
  w->alpha = k;
  over->gameObject().setActive(true);
  if (k < 1) return;
  base->sprite = over->sprite;
  w->alpha = 0;
  over->gameObject().setActive(false);
  fade_ = -1;
}

void MapSky::remap(engine::Remap& m) {
  m(base);
  m(over);
}

} // namespace app
