#include "app/map_interface.h"

#include <array>
#include <string>

#include "app/game_interface_kit.h"
#include "app/map_daily_bonus.h"
#include "app/map_shop.h"
#include "services/daily_bonus.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Runtime;
using namespace kit;

constexpr float kBarHeight = 220;
// Tappable things are at least kTapSide across with kTapGap between them
// (48 and 8 dp on a 360 dp wide phone: 1080 reference units are 360 dp).
constexpr float kTapSide = 150;
// The dock along the bottom holds the daily bonus and the rate button: the
// road of levels scrolls under it, never under its buttons.
constexpr float kDockHeight = 200;

void buildTopBar(Runtime& rt, GameObject& canvas, Map_Manager& map) {
  const Ref<Map_Manager> m = map.self();
  GameObject& bar = box(rt, canvas, "TopBar", {kTop, {0, -kBarHeight / 2}, {1080, kBarHeight}});
  // The plate runs past the top edge, so only its lower corners show. The
  // map scrolls under it: a tap on the plate is the bar's, not a level's.
  image(rt, bar, "Plate", {kCentre, {0, 40}, {1120, kBarHeight + 80}}, "ui/panel_bar")
      .gameObject()
      .add<engine::TapBlock>();
  button(rt, bar, "BackButton", {kTopLeft, {100, -100}, {kTapSide, kTapSide}},
         {"ui/button_round", "ui/icon_home"}, call(m, "GoToStart", &Map_Manager::GoToStart));

  GameObject& plate =
      image(rt, bar, "GoldPlate", {kTop, {0, -100}, {340, 112}}, "ui/panel_dark").gameObject();
  image(rt, plate, "Coin", {{0, 0.5f}, {62, 0}, {88, 88}}, "ui/coin");
  map.Gold = label(rt, plate, "Gold", {kCentre, {40, 0}, {220, 90}}, {"0", 64, kGold}).self();

  button(rt, bar, "SettingsButton", {kTopRight, {-100, -100}, {kTapSide, kTapSide}},
         {"ui/button_round", "ui/icon_settings"},
         call(m, "ShowCloseSettings", &Map_Manager::ShowCloseSettings));
}

void buildDock(Runtime& rt, GameObject& canvas, Map_Manager& map) {
  const Ref<Map_Manager> m = map.self();
  GameObject& dock = box(rt, canvas, "Dock", {kBottom, {0, kDockHeight / 2}, {1080, kDockHeight}});
  image(rt, dock, "Plate", {kCentre, {0, -40}, {1120, kDockHeight + 80}}, "ui/panel_bar")
      .gameObject()
      .add<engine::TapBlock>();
  GameObject& rate =
      button(rt, dock, "RateButton", {{1, 0.5f}, {-110, -10}, {kTapSide, kTapSide}},
             {"ui/button_purple", "ui/icon_star"}, call(m, "RateUs", &Map_Manager::RateUs))
          .gameObject();
  map._rateUsButton = rate.handle();
}

void buildPlayPopup(Runtime& rt, GameObject& canvas, Map_Manager& map) {
  const Ref<Map_Manager> m = map.self();
  GameObject& play =
      popup(rt, canvas, "PlayPopup", {kCentre, {0, 20}, {860, 1250}}, "ui/button_blue", "LEVEL");
  map.playPanel = play.handle();
  map.levelText =
      label(rt, play, "LevelNumber", {kTop, {0, -250}, {600, 160}}, {"1", 140, kInk, false}).self();

  const std::array<Place, 3> slots{Place{kTop, {-190, -430}, {150, 150}},
                                   Place{kTop, {0, -400}, {180, 180}},
                                   Place{kTop, {190, -430}, {150, 150}}};
  engine::ObjRef* stars[] = {&map.star1, &map.star2, &map.star3};
  for (std::size_t i = 0; i < slots.size(); ++i)
    *stars[i] = starSlot(rt, play, "Star" + std::to_string(i + 1), slots[i]).handle();

  GameObject& moves =
      image(rt, play, "MovesPlate", {kTop, {0, -590}, {420, 110}}, "ui/panel_dark").gameObject();
  label(rt, moves, "MovesCaption", {kCentre, {-70, 0}, {220, 60}}, {"RETURNS", 36, kCaption});
  map.targetScore =
      label(rt, moves, "Moves", {kCentre, {110, 0}, {140, 80}}, {"0", 60, kGold}).self();

  buildBoosterShop(rt, play, 690);

  button(rt, play, "PlayButton", {kTop, {0, -1120}, {460, 170}},
         {"ui/button", "ui/icon_play", "PLAY", 66}, call(m, "PlayGame", &Map_Manager::PlayGame));
  button(rt, play, "CloseButton", {kTopRight, {-12, -12}, {150, 150}},
         {"ui/button_red", "ui/icon_close"}, call(m, "ClosePlay", &Map_Manager::ClosePlay));
}

void buildSettings(Runtime& rt, GameObject& canvas, Map_Manager& map) {
  const Ref<Map_Manager> m = map.self();
  GameObject& panel = popup(rt, canvas, "SettingsPanel", {kCentre, {0, 40}, {760, 560}},
                            "ui/button_purple", "SETTINGS");
  map.settings = panel.handle();
  // Each switch's face is its own picture: the controller swaps it.
  map._soundButton = button(rt, panel, "SoundButton", {kTop, {-150, -300}, {170, 170}},
                            {"ui/round_sound_on"}, call(m, "SoundClick", &Map_Manager::SoundClick))
                         .self();
  map._musicButton = button(rt, panel, "MusicButton", {kTop, {150, -300}, {170, 170}},
                            {"ui/round_music_on"}, call(m, "MusicClick", &Map_Manager::MusicClick))
                         .self();
  label(rt, panel, "SoundCaption", {kTop, {-150, -430}, {260, 60}}, {"SOUND", 44, kInk, false});
  label(rt, panel, "MusicCaption", {kTop, {150, -430}, {260, 60}}, {"MUSIC", 44, kInk, false});
  button(rt, panel, "CloseButton", {kTopRight, {-12, -12}, {150, 150}},
         {"ui/button_red", "ui/icon_close"},
         call(m, "ShowCloseSettings", &Map_Manager::ShowCloseSettings));
}

// On the dock between the countdown and the rate button (never over a
// level), under the panels: shown by the camera while the player's level is
// off the screen; says which way it lies.
void buildMyLevelButton(Runtime& rt, GameObject& canvas, MapCamera& camera) {
  auto& b = button(rt, canvas, "MyLevelButton", {kBottom, {210, 90}, {220, kTapSide}},
                   {"ui/button_orange", {}, "MY LEVEL \u25B2", 30},
                   call(camera.self(), "GoToMyLevel", &MapCamera::GoToMyLevel));
  for (GameObject* c : b.gameObject().children())
    if (auto* l = c->get<engine::Label>()) camera.myLevelLabel = l->self();
  camera.myLevelButton = b.gameObject().handle();
  b.gameObject().setActive(false);
}

} // namespace

void buildMapInterface(Runtime& rt, Map_Manager& map, MapCamera& camera) {
  GameObject& canvas = rt.create("Canvas");
  canvas.add<engine::Canvas>().sortOrder = 10;
  buildTopBar(rt, canvas, map);
  buildDock(rt, canvas, map);
  DailyBonus& bonus = buildDailyBonusButton(rt, canvas);
  // Panels later in the list draw over earlier ones.
  buildMyLevelButton(rt, canvas, camera);
  buildSettings(rt, canvas, map);
  buildPlayPopup(rt, canvas, map);
  map._dailyBonusPanel = buildDailyBonusPanel(rt, canvas, bonus).handle();
}

} // namespace app
