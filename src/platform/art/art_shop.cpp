// The shop's and the daily bonus's own pictures: the check mark of a
// bought booster or a claimed day, and the gift on the daily bonus button.
#include <cmath>
#include <string_view>

#include "platform/art/art_kit.h"
#include "platform/art/art_painters.h"

namespace platform::art {

using namespace paint;

void paintShop(Ctx& c, std::string_view name) {
  if (name == "ui/check") {
    // A green badge with a white tick.
    const float r = badge(c, hex(0x2fbf55));
    const float t = std::max(1.2f, r * 0.16f);
    auto tick = [&](Vec2 p) {
      return unite(segment(p, {-r * 0.45f, 0}, {-r * 0.12f, r * 0.35f}, t),
                   segment(p, {-r * 0.12f, r * 0.35f}, {r * 0.5f, -r * 0.35f}, t));
    };
    c.glow([&](Vec2 p) { return tick(p - Vec2{0, r * 0.06f}); }, Rgba{0, 0, 0, 0.35f}, r * 0.08f);
    c.solid(tick, Rgba{1, 1, 1, 1});
    return;
  }
  // ui/icon_gift: a white box with a ribbon and a bow, to lay over a button.
  const float s = c.minHalf() * 0.9f, t = std::max(1.2f, s * 0.09f);
  auto box = [&](Vec2 p) {
    const float body = roundBox(p, {0, s * 0.3f}, {s * 0.55f, s * 0.4f}, s * 0.06f);
    const float lid = roundBox(p, {0, -s * 0.17f}, {s * 0.66f, s * 0.14f}, s * 0.05f);
    return unite(body, lid);
  };
  auto ribbon = [&](Vec2 p) {
    const float band = roundBox(p, {0, s * 0.12f}, {s * 0.1f, s * 0.6f}, 0);
    const float loops = unite(std::fabs(circle(p, {-s * 0.22f, -s * 0.45f}, s * 0.17f)) - t,
                              std::fabs(circle(p, {s * 0.22f, -s * 0.45f}, s * 0.17f)) - t);
    return unite(band, loops);
  };
  c.glow([&](Vec2 p) { return unite(box(p), ribbon(p)); }, Rgba{0, 0, 0, 0.4f}, s * 0.08f);
  c.solid(box, Rgba{1, 1, 1, 1});
  c.solid(ribbon, hex(0xffd34d));
}

} // namespace platform::art
