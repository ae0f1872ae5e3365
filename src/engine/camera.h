#pragma once
// The main orthographic camera and the screen it shows on.
#include "engine/math.h"

namespace engine {

struct Screen {
  int width = 540; // pixels
  int height = 960;
  double aspect() const { return static_cast<double>(width) / height; }
};

class Camera {
public:
  float orthographicSize = 5.0f; // half the visible height, world units
  Vec3 position{0, 0, -10};
  // Where the picture of play is drawn off the camera's place (a short
  // screen shake), world units. Drawing only: touches and the conversions
  // below ignore it, so a shake never moves the paddle or changes play.
  // Back to zero with every scene change.
  Vec2 shake{};

  // Visible width in world units for the screen (double precision, as the
  // field layout relies on it).
  double visibleWidth(const Screen& s) const { return 2.0 * orthographicSize * s.aspect(); }
  // Screen point (pixels, origin bottom left; z = distance in front of the
  // camera) to world coordinates.
  Vec3 screenToWorld(Vec3 p, const Screen& s) const;
  Vec2 worldToScreen(Vec3 w, const Screen& s) const;
};

} // namespace engine
