#include "engine/tap_layer.h"

#include <algorithm>
#include <array>

#include "engine/runtime.h"
#include "engine/widgets.h"

namespace engine {
namespace {

// The layer above a button that places it on the screen, and where.
struct Placed {
  const TapLayer* layer = nullptr;
  Rect rect;
};

Placed placed(const Button& button) {
  for (const GameObject* o = &button.gameObject(); o; o = o->parent())
    for (const auto& b : o->behaviours())
      if (const auto* layer = dynamic_cast<const TapLayer*>(b.get()))
        if (auto rect = layer->screenRectOf(button)) return {layer, *rect};
  return {};
}

// The part of a rect on the screen (zero-sized when none is).
Rect onScreen(const Rect& r, const Screen& s) {
  const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
  const float x1 = std::min(r.x + r.w, static_cast<float>(s.width));
  const float y1 = std::min(r.y + r.h, static_cast<float>(s.height));
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

const char* describe(Reach reach) {
  switch (reach) {
  case Reach::Reachable: return "reachable";
  case Reach::Absent: return "absent";
  case Reach::Hidden: return "hidden";
  case Reach::OffScreen: return "off screen";
  case Reach::Covered: return "covered";
  case Reach::Disabled: return "disabled";
  }
  return "absent";
}

TapLayer::Hit tapAt(const Runtime& rt, Vec2 screenPoint) {
  // The layers are the canvases (screen ones over the world, world ones
  // under them), which the runtime lists: a touch costs nothing for the
  // scene's other objects, however many level buttons the map holds.
  constexpr std::size_t kMaxLayers = 16;
  std::array<const TapLayer*, kMaxLayers> layers{};
  std::size_t n = 0;
  for (const GameObject* o : rt.canvases()) {
    if (n == layers.size()) break;
    if (o->removalRequested() || !o->activeInHierarchy()) continue;
    if (const auto* c = o->get<Canvas>()) layers[n++] = c;
  }
  // Highest order first; among equals the later one, drawn on top (an
  // insertion sort keeps that and allocates nothing).
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j > 0 && layers[j]->tapOrder() >= layers[j - 1]->tapOrder(); --j)
      std::swap(layers[j], layers[j - 1]);
  for (std::size_t i = 0; i < n; ++i)
    if (TapLayer::Hit hit = layers[i]->hitAt(screenPoint); hit.by) return hit;
  return {};
}

ButtonReach reachOf(const Runtime& rt, const Button& button) {
  const GameObject& self = button.gameObject();
  if (self.removalRequested()) return {Reach::Absent};
  if (!self.activeInHierarchy()) {
    const GameObject* hidden = &self;
    for (const GameObject* o = &self; o; o = o->parent())
      if (!o->activeSelf()) hidden = o;
    return {Reach::Hidden, {}, hidden};
  }
  const Placed p = placed(button);
  if (!p.layer) return {Reach::OffScreen};
  const Rect visible = onScreen(p.rect, rt.screen());
  if (visible.w <= 0 || visible.h <= 0) return {Reach::OffScreen, p.rect.center()};
  const Vec2 at = visible.center();
  const TapLayer::Hit hit = tapAt(rt, at);
  if (hit.button != &button) return {Reach::Covered, at, hit.by};
  if (!button.interactable) return {Reach::Disabled, at, &self};
  return {Reach::Reachable, at, &self};
}

} // namespace engine
