#include "app/win_celebration.h"

#include <string>

#include "app/game_interface_kit.h"
#include "ui/win_confetti.h"

namespace app {

using namespace kit;

namespace {

// Confetti colours: bright against the dark play and the light card.
constexpr engine::Color kConfetti[WinConfetti::kColours] = {
    {255, 92, 122, 255}, {80, 200, 255, 255}, {255, 214, 70, 255}, {120, 235, 120, 255}};

engine::ParticleBurst& burst(Runtime& rt, GameObject& parent, std::string name, Vec2 at) {
  return box(rt, parent, std::move(name), {kTop, at, {10, 10}}).add<engine::ParticleBurst>();
}

} // namespace

void buildWinConfetti(Runtime& rt, GameObject& popup) {
  auto& show = box(rt, popup, "Celebration", {kCentre, {0, 0}, {10, 10}}).add<WinConfetti>();
  // From behind the big middle star, out over the card.
  engine::ParticleBurst& stars = burst(rt, popup, "StarBurst", {0, -250});
  stars.sprite = rt.sprite("ui/star");
  stars.color = {255, 230, 120, 255};
  stars.count = 14;
  stars.speed = 900;
  stars.size = 70;
  stars.lifetime = 0.9f;
  stars.gravity = -900;
  show.stars = stars.self();
  // Confetti thrown up from above the card, drifting down over it.
  for (std::size_t i = 0; i < WinConfetti::kColours; ++i) {
    const float x = -300.0f + 200.0f * static_cast<float>(i);
    engine::ParticleBurst& c = burst(rt, popup, "Confetti" + std::to_string(i), {x, -120});
    c.sprite = rt.sprite("ui/confetti");
    c.color = kConfetti[i];
    c.count = 16;
    c.speed = 1100;
    c.size = 34;
    c.lifetime = 1.8f;
    c.gravity = -1100;
    c.reseed(0x9E3779B9u * static_cast<std::uint32_t>(i + 1));
    show.confetti[i] = c.self();
  }
}

} // namespace app
