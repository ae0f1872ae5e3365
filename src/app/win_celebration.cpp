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

WinConfetti& buildWinConfetti(Runtime& rt, GameObject& popup,
                              const std::array<engine::ObjRef, 3>& lit,
                              const std::array<Vec2, 3>& at) {
  auto& show = box(rt, popup, "Celebration", {kCentre, {0, 0}, {10, 10}}).add<WinConfetti>();
  // Little stars out of each star as it lights, the big middle one most.
  for (std::size_t i = 0; i < lit.size(); ++i) {
    engine::ParticleBurst& stars = burst(rt, popup, "StarBurst" + std::to_string(i + 1), at[i]);
    stars.sprite = rt.sprite("ui/star");
    stars.color = {255, 230, 120, 255};
    stars.count = i == 1 ? 16 : 11;
    stars.speed = i == 1 ? 900 : 700;
    stars.size = 60;
    stars.lifetime = 0.8f;
    stars.gravity = -900;
    stars.reseed(0x2545F491u + static_cast<std::uint32_t>(i) * 7919u);
    show.litStars[i] = lit[i];
    show.starBursts[i] = stars.self();
  }
  // Confetti thrown up from above the card, drifting down over it.
  for (std::size_t i = 0; i < WinConfetti::kColours; ++i) {
    const float x = -300.0f + 200.0f * static_cast<float>(i);
    engine::ParticleBurst& c = burst(rt, popup, "Confetti" + std::to_string(i), {x, -120});
    c.sprite = rt.sprite("ui/confetti");
    c.color = kConfetti[i];
    c.count = 22;
    c.speed = 1100;
    c.size = 40;
    c.lifetime = 1.8f;
    c.gravity = -1100;
    c.reseed(0x9E3779B9u * static_cast<std::uint32_t>(i + 1));
    show.confetti[i] = c.self();
  }
  return show;
}

} // namespace app
