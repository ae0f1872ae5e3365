#include "app/map_scene.h"

#include <string>

#include "app/game_interface_kit.h"
#include "levels/level_range.h"
#include "services/ads_manager.h"
#include "ui/sound_manager.h"

namespace app {

void buildMapScene(engine::Runtime& rt) {
  using namespace kit;
  rt.camera().orthographicSize = 5;
  rt.camera().position = {0, 0, -10};
  if (AdsManager* ads = AdsManager::Instance.get()) ads->HideBanner(); // none on the map
  rt.create("Background").addSprite(rt.sprite("background"), {}, -100, {12, 10});

  GameObject& canvas = rt.create("Canvas");
  canvas.add<engine::Canvas>();
  label(rt, canvas, "Title", {kCentre, {0, 420}, {900, 140}}, {"Brick Breaker", 110});
  const int level = levels::currentLevel(rt.store(), levels::lastLevel(rt.resources()), rt.log());
  const std::string next = "Level " + std::to_string(level);
  label(rt, canvas, "Level", {kCentre, {0, 180}, {900, 120}}, {next, 80});
  button(rt, canvas, "PlayButton", {kCentre, {0, -60}, {520, 180}},
         {"ui/button", "ui/icon_play", "PLAY", 72},
         {"PlayGame", [&rt] {
            if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound();
            rt.loadScene("Game");
          }});
}

} // namespace app
