/*
 * Converts points between screen pixels and world units, each method undoing the other in x and y.
 */
#include "engine/camera.h"

namespace engine {

Vec3 Camera::screenToWorld(Vec3 p, const Screen& s) const {
  const double halfW = visibleWidth(s) / 2.0;
  // On a 540 pixel wide screen, p.x = 405 gives 0.5: halfway from the centre to the right edge.
  const double x = position.x + (p.x / s.width * 2.0 - 1.0) * halfW;
  const double y = position.y + (p.y / s.height * 2.0 - 1.0) * orthographicSize;
  return {static_cast<float>(x), static_cast<float>(y), position.z + p.z};
}

Vec2 Camera::worldToScreen(Vec3 w, const Screen& s) const {
  const double halfW = visibleWidth(s) / 2.0;
  const double x = ((w.x - position.x) / halfW + 1.0) / 2.0 * s.width;
  const double y = ((w.y - position.y) / orthographicSize + 1.0) / 2.0 * s.height;
  return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace engine
