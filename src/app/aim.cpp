/*
 * Follows a straight path from a start point, leg by leg, until it reaches a breakable box or is
 * given up. On each leg traceAim asks enter for the time to every box, takes the nearest one
 * unless a wall or the ceiling comes first, and flips one direction component there. Nothing is
 * kept between calls.
 */
#include "app/aim.h"

#include <cmath>
#include <limits>

namespace app {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Entry time of the ray into the box, and the axis it enters through
// (0 = x, 1 = y); kInf when it misses.
float enter(const AimBox& b, engine::Vec2 p, engine::Vec2 d, int& axis) {
  float tmin = 0, tmax = kInf;
  axis = -1;
  const float pc[2] = {p.x, p.y}, dc[2] = {d.x, d.y};
  const float lo[2] = {b.min.x, b.min.y}, hi[2] = {b.max.x, b.max.y};
  for (int a = 0; a < 2; ++a) {
    if (std::fabs(dc[a]) < 1e-9f) {
      if (pc[a] < lo[a] || pc[a] > hi[a]) return kInf;
      continue;
    }
    // Times to the two faces on this axis: from 0 at speed 0.5, a box spanning 2 to 3 gives 4 and
    // 6.
    float t1 = (lo[a] - pc[a]) / dc[a], t2 = (hi[a] - pc[a]) / dc[a];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      axis = a;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return kInf;
  }
  // The axis is still unset when the path starts inside the box, which counts as a miss.
  return axis < 0 ? kInf : tmin;
}

} // namespace

int traceAim(const AimField& field, engine::Vec2 from, engine::Vec2 dir, int bounces) {
  engine::Vec2 p = from, d = dir;
  for (int bounce = 0; bounce <= bounces; ++bounce) {
    float best = kInf;
    int hit = -1, axis = -1;
    for (std::size_t i = 0; i < field.boxes.size(); ++i) {
      int a;
      const float t = enter(field.boxes[i], p, d, a);
      // The small minimum keeps a box just bounced off from being hit again at once.
      if (t > 1e-4f && t < best) {
        best = t;
        hit = static_cast<int>(i);
        axis = a;
      }
    }
    // The walls and the ceiling.
    const float tx = d.x > 0   ? (field.right - p.x) / d.x
                     : d.x < 0 ? (field.left - p.x) / d.x
                               : kInf;
    const float ty = d.y > 0 ? (field.ceiling - p.y) / d.y : kInf;
    if (hit >= 0 && best <= tx && best <= ty) {
      if (field.boxes[static_cast<std::size_t>(hit)].breakable) return hit;
      p = p + d * best;
      (axis == 0 ? d.x : d.y) *= -1;
      continue;
    }
    if (d.y <= 0 && tx == kInf) return -1;
    if (tx < ty) {
      p = p + d * tx;
      d.x = -d.x;
    } else if (ty < kInf) {
      p = p + d * ty;
      d.y = -d.y;
    } else {
      return -1;
    }
    // Heading down below the start ends the trace, except on the first leg.
    if (d.y < 0 && bounce > 0 && p.y < from.y) return -1; // back down to the paddle
  }
  return -1;
}

} // namespace app
