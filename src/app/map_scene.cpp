#include "app/map_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/game_interface_kit.h"
#include "app/map_interface.h"
#include "app/map_layout.h"
#include "app/map_sky.h"
#include "levels/level.h"
#include "levels/level_range.h"
#include "levels/map_camera.h"
#include "levels/map_manager.h"
#include "ui/sound_manager.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Runtime;
using engine::Vec2;
using namespace kit;
namespace layout = map_layout;

constexpr float kStarSize = 70;
// The three stars sit in an arc under the number.
constexpr std::array<Vec2, 3> kStarPlaces{{{-72, -80}, {0, -98}, {72, -80}}};
constexpr float kNumberFont = 76; // four digits and more
constexpr float kRoadWidth = 70;  // its painted band's share of a segment's height: see the art

// A widget holding many children in a column: only those near the screen
// are visited.
GameObject& column(Runtime& rt, GameObject& parent, std::string name, float margin) {
  GameObject& o = box(rt, parent, std::move(name), {kCentre, {}, {0, 0}});
  o.add<engine::CullGroup>().margin = margin;
  return o;
}

Level& levelButton(Runtime& rt, GameObject& parent, int i, const engine::Ref<Map_Manager>& map) {
  const Vec2 at = layout::handMade(i);
  GameObject& o = box(rt, parent, "Level" + std::to_string(i + 1),
                      {kCentre, at, {layout::kButtonSize, layout::kButtonSize}});
  auto& face = o.add<engine::Image>();
  face.sprite = rt.sprite("map/level_open");
  auto& button = o.add<engine::Button>();
  button.handler = "OnClickLevels"; // its argument, the level's number, comes with SetLevel
  // Locked levels keep their look, a little faded.
  button.disabledColor = {225, 225, 235, 235};
  auto& level = o.add<Level>();
  level.background = o.ref(&face);
  level.button = o.ref(&button);
  // The tap hands the button itself (a copy: the copy) to the map.
  button.addListener(o.handle(), [map](GameObject& tapped) {
    if (Map_Manager* m = map.get()) m->OnClickLevels(tapped);
  });

  engine::Label& number =
      label(rt, o, "Number", {kCentre, {0, 18}, {214, 140}}, {"", kNumberFont, kWhite});
  level.text = number.self();
  engine::ObjRef* empties[] = {&level.star1Empty, &level.star2Empty, &level.star3Empty};
  engine::ObjRef* fulls[] = {&level.star1, &level.star2, &level.star3};
  for (std::size_t k = 0; k < kStarPlaces.size(); ++k) {
    const Place p{kCentre, kStarPlaces[k], {kStarSize, kStarSize}};
    *empties[k] = image(rt, o, "Star" + std::to_string(k + 1) + "Empty", p, "ui/star_empty")
                      .gameObject()
                      .handle();
    *fulls[k] = image(rt, o, "Star" + std::to_string(k + 1), p, "ui/star").gameObject().handle();
  }
  return level;
}

// The road between level n and level n + 1: a painted band from one
// button's centre to the next, bending left or right.
void roadSegment(Runtime& rt, GameObject& road, int n) {
  const Vec2 a = layout::levelPlace(n), b = layout::levelPlace(n + 1);
  const float w = std::fabs(b.x - a.x) + kRoadWidth;
  const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  image(rt, road, "Road" + std::to_string(n), {kCentre, mid, {w, b.y - a.y}},
        b.x >= a.x ? "map/road_r" : "map/road_l");
}

// Things floating beside the road, the same in every block.
struct Prop {
  const char* sprite;
  Vec2 at, size;
};
constexpr std::array kProps{
    Prop{"map/planet", {-390, 420}, {180, 180}},    Prop{"map/cloud", {380, 1150}, {300, 150}},
    Prop{"map/sparkles", {-380, 1900}, {220, 220}}, Prop{"map/ringed", {400, 2700}, {260, 200}},
    Prop{"map/cloud", {-360, 3480}, {260, 130}},    Prop{"map/planet", {390, 4300}, {130, 130}},
    Prop{"map/sparkles", {-400, 4950}, {200, 200}},
};

void scenery(Runtime& rt, GameObject& parent, int lastLevel) {
  const int blocks = (lastLevel - 1) / layout::kBlockButtons + 1;
  const float blockRise = layout::kBlockButtons * layout::kRise;
  for (int b = 0; b < blocks; ++b)
    for (const Prop& p : kProps) {
      const Vec2 at{p.at.x, layout::kFirstHeight + p.at.y + blockRise * static_cast<float>(b)};
      if (at.y > layout::levelPlace(lastLevel).y + 400) break;
      image(rt, parent, p.sprite, {kCentre, at, p.size}, p.sprite);
    }
}

} // namespace

void buildMapScene(Runtime& rt) {
  // Every level the game ships gets a button.
  const int last = std::max(1, levels::lastLevel(rt.resources()));
  rt.camera().orthographicSize = layout::kCameraHalfHeight;
  rt.camera().position = {0, 0, -10};

  // Far behind everything: the sky, fixed to the screen.
  GameObject& back = rt.create("Sky");
  back.add<engine::Canvas>().sortOrder = -10;
  // It takes the look of the band of levels in the middle of the screen.
  auto sky = [&](std::string name) -> engine::Image& {
    GameObject& o = box(rt, back, std::move(name), {kCentre, {}, engine::kUiReference});
    o.get<engine::Widget>()->anchorMin = {0, 0};
    o.get<engine::Widget>()->anchorMax = {1, 1};
    o.get<engine::Widget>()->size = {400, 400}; // past the reference area on wide screens
    auto& image = o.add<engine::Image>();
    image.sprite = rt.sprite("map/sky");
    return image;
  };
  auto& themed = back.add<MapSky>();
  themed.base = sky("Sky").self();
  themed.over = sky("NextSky").self();
  themed.over->gameObject().setActive(false);
  themed.lastLevel = last;

  // The map itself lies in the world and scrolls with the camera.
  GameObject& world = rt.create("MapCanvas");
  auto& canvas = world.add<engine::Canvas>();
  canvas.space = engine::CanvasSpace::World;
  world.setLocalScale({layout::kCanvasScale, layout::kCanvasScale, 1});
  scenery(rt, column(rt, world, "Scenery", 0), last);
  GameObject& road = column(rt, world, "Road", 0);
  for (int n = 1; n < last; ++n) roadSegment(rt, road, n);
  GameObject& levels = column(rt, world, "AllLevels", layout::kButtonSize * 0.1f);

  GameObject& managerObject = rt.create("Map_Manager");
  auto& map = managerObject.add<Map_Manager>();
  for (int i = 0; i < layout::kBlockButtons; ++i)
    map.LevelsButtons.push_back(levelButton(rt, levels, i, map.self()).self());
  map.allLevels = levels.handle();
  map.maxLevel = last;
  map.DistanceBetweenBtn = layout::kBlockRise;
  map.star = rt.sprite("ui/star");
  map.starempty = rt.sprite("ui/star_empty");
  map.lockLevel = rt.sprite("map/level_locked");
  map.levelUnlock = rt.sprite("map/level_open");
  map.levelCurrent = rt.sprite("map/level_current");
  map._soundOn = rt.sprite("ui/round_sound_on");
  map._soundOff = rt.sprite("ui/round_sound_off");
  map._musicOn = rt.sprite("ui/round_music_on");
  map._musicOff = rt.sprite("ui/round_music_off");
  auto& camera = rt.create("MapCamera").add<MapCamera>();
  buildMapInterface(rt, map, camera);

  camera.startMap = layout::kStartMap;
  camera.endMap = layout::endMap(last);
  camera.fitSpeedToScreen = true;
  camera.viewHalfHeight = layout::kCameraHalfHeight;
  // The map fills a portrait window of any shape.
  rt.setFillsScreen(true);
  camera._playPanel = map.playPanel;
  camera._settingsPanel = map.settings;
  camera._dailyBonusPanel = map._dailyBonusPanel;

  // The first scene made it; this one removes itself (a map opened on its
  // own, as in tests, still sounds).
  rt.create("SoundManager").add<SoundManager>();
}

} // namespace app
