#include "app/start_scene.h"

#include <array>

#include "app/game_interface_kit.h"
#include "levels/logo_script.h"
#include "levels/start_menu.h"
#include "ui/sound_manager.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Runtime;
using namespace kit;

constexpr engine::Color kLogoGround{10, 10, 30, 255};

void buildTitle(Runtime& rt, GameObject& canvas) {
  GameObject& title = box(rt, canvas, "Title", {kCentre, {0, 380}, {1000, 700}});
  // A little wall of bricks with the ball flying at it, over the name.
  constexpr std::array kBricks{"brick/red", "brick/yellow", "brick/green", "brick/blue",
                               "brick/purple"};
  // Bricks of 150 by 70 on a grid of 160 by 80 leave gaps of 10, with x running from -320 to 320.
  // The second row starts two colours further on, at green, so no brick sits under its own colour.
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 5; ++i)
      image(rt, title, "Brick", {kTop, {-320.0f + 160.0f * i, -60.0f - 80.0f * row}, {150, 70}},
            kBricks[static_cast<std::size_t>((i + row * 2) % 5)]);
  image(rt, title, "Ball", {kTop, {120, -300}, {70, 70}}, "ball");
  label(rt, title, "Brick", {kCentre, {0, -140}, {1000, 190}}, {"BRICK", 190, kGold});
  label(rt, title, "Breaker", {kCentre, {0, -310}, {1000, 150}}, {"BREAKER", 150, kWhite});
}

engine::Image& buildLoadingBar(Runtime& rt, GameObject& canvas) {
  GameObject& bar =
      image(rt, canvas, "LoadingBar", {kBottom, {0, 420}, {760, 64}}, "ui/bar").gameObject();
  // 12 smaller than the bar each way, which leaves a rim of 6 around it. It starts empty at 0 and
  // is returned so that the menu can be given it.
  engine::Image& fill = image(rt, bar, "Fill", {kCentre, {}, {748, 52}}, "ui/bar_fill");
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.fillAmount = 0;
  label(rt, canvas, "Loading", {kBottom, {0, 520}, {600, 70}}, {"LOADING", 48, kCaption});
  image(rt, canvas, "Paddle", {kBottom, {0, 250}, {300, 60}}, "paddle");
  return fill;
}

// A box over the whole screen, whatever its shape.
GameObject& wholeScreen(Runtime& rt, GameObject& canvas, std::string name) {
  GameObject& o = box(rt, canvas, std::move(name), {kCentre, {}, {0, 0}});
  engine::Widget& w = *o.get<engine::Widget>();
  w.anchorMin = {0, 0};
  w.anchorMax = {1, 1};
  return o;
}

// The logo covers the screen; shown only on a cold start.
void buildLogo(Runtime& rt, GameObject& canvas) {
  GameObject& logo = wholeScreen(rt, canvas, "Logo");
  logo.add<engine::Panel>().backdrop = kLogoGround;
  image(rt, logo, "Emblem", {kCentre, {0, 120}, {560, 560}}, "start/logo");
  label(rt, logo, "Name", {kCentre, {0, -260}, {900, 110}}, {"BRICK BREAKER", 92, kWhite});
  label(rt, logo, "Studio", {kCentre, {0, -360}, {900, 60}}, {"an arcade classic", 44, kCaption});
  logo.add<LogoScript>();
}

} // namespace

void buildStartScene(Runtime& rt, const std::function<void(Runtime&)>& services) {
  rt.camera().orthographicSize = 5;
  rt.camera().position = {0, 0, -10};
  // The start screen fills a portrait window of any shape.
  rt.setFillsScreen(true);
  rt.create("Background").addSprite(rt.sprite("background"), {}, -100, {12, 10});

  GameObject& canvas = rt.create("Canvas");
  canvas.add<engine::Canvas>();
  // A tap anywhere (once the logo is gone) goes on without waiting.
  GameObject& skip = wholeScreen(rt, canvas, "Skip");
  auto& skipButton = skip.add<engine::Button>();
  skipButton.handler = "SwitchScene";
  buildTitle(rt, canvas);
  engine::Image& fill = buildLoadingBar(rt, canvas);
  // The logo first (it is drawn over everything), then what it looks for.
  buildLogo(rt, canvas);
  if (services) services(rt);
  rt.create("SoundManager").add<SoundManager>();
  auto& menu = rt.create("StartMenu").add<StartMenu>();
  menu._loadingFill = fill.self();
  skipButton.addListener(call(menu.self(), "SwitchScene", &StartMenu::SwitchScene).run);
}

} // namespace app
