#include "app/map_scene.h"

#include <string>

#include "engine/widgets.h"
#include "levels/keys.h"
#include "ui/sound_manager.h"

namespace app {
namespace {

using engine::GameObject;

engine::Label& label(engine::Runtime& rt, GameObject& parent, std::string name, engine::Vec2 at,
                     float fontSize, std::string text) {
  GameObject& o = engine::makeWidget(rt, parent, std::move(name), {0.5f, 0.5f}, at, {900, 140});
  auto& l = o.add<engine::Label>();
  l.text = std::move(text);
  l.fontSize = fontSize;
  return l;
}

} // namespace

void buildMapScene(engine::Runtime& rt) {
  rt.camera().orthographicSize = 5;
  rt.camera().position = {0, 0, -10};
  rt.create("Background").addSprite(rt.sprite("background"), {}, -100, {12, 10});

  GameObject& canvas = rt.create("Canvas");
  canvas.add<engine::Canvas>();
  label(rt, canvas, "Title", {0, 420}, 110, "Brick Breaker");
  const int level = std::max(1, keys::CurrentLevel.get(rt.store()));
  label(rt, canvas, "Level", {0, 180}, 80, "Level " + std::to_string(level));

  GameObject& play =
      engine::makeWidget(rt, canvas, "PlayButton", {0.5f, 0.5f}, {0, -60}, {520, 180});
  play.add<engine::Image>().sprite = rt.sprite("ui/button");
  label(rt, play, "Caption", {0, 0}, 80, "Play");
  play.add<engine::Button>().addListener([&rt] {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound();
    rt.loadScene("Game");
  });
}

} // namespace app
