/*
 * Builds the widgets of the daily bonus and hands them to its DailyBonus controller, which sits on
 * an object of its own outside the canvas. buildDailyBonusButton comes first, since it creates the
 * controller that buildDailyBonusPanel then fills with the panel, day cells, message and claim
 * button. Presses go back to the controller through clicking(), so the layout here holds no bonus
 * logic.
 */
#include "app/map_daily_bonus.h"

#include <string>

#include "app/game_interface_kit.h"
#include "services/daily_bonus.h"
#include "ui/sound_manager.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Runtime;
using namespace kit;

// Steps run from centre to centre, leaving gaps of 40 across and 30 down. The outer columns reach
// 415 from the middle of a panel 480 wide on each side.
constexpr float kCellWidth = 250, kCellHeight = 270;
constexpr float kColumnStep = 290, kRowStep = 300;
constexpr float kFirstRow = 330; // below the panel's top edge

// A press on the map sounds like every other.
Handler clicking(const Ref<DailyBonus>& bonus, std::string_view name, void (DailyBonus::*op)()) {
  // The controller is looked up again at each press through its Ref, so a press after it has gone
  // only makes the sound.
  return {name, [bonus, op] {
            if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound();
            if (DailyBonus* d = bonus.get()) (d->*op)();
          }};
}

DailyModel& dayCell(Runtime& rt, GameObject& panel, int day) {
  // Days count from 1 and must stay within kDailyGold, which is indexed unchecked. Three cells
  // make a row: day 5 has i = 4, so x = 0 and y = -630; day 9 lands at 290, -930.
  const int i = day - 1;
  const float x = static_cast<float>(i % 3 - 1) * kColumnStep;
  const float y = -kFirstRow - static_cast<float>(i / 3) * kRowStep;
  const bool last = day == static_cast<int>(kDailyGold.size());
  GameObject& o =
      box(rt, panel, "Day" + std::to_string(day), {kTop, {x, y}, {kCellWidth, kCellHeight}});
  o.add<engine::Image>().sprite = rt.sprite(last ? "ui/button_orange" : "ui/button_blue");
  label(rt, o, "Title", {kTop, {0, -46}, {220, 56}}, {"DAY " + std::to_string(day), 40});
  image(rt, o, "Coin", {kCentre, {0, 6}, {84, 84}}, "ui/coin");
  label(rt, o, "Gold", {kBottom, {0, 52}, {220, 64}},
        {"+" + std::to_string(kDailyGold[static_cast<std::size_t>(i)]), 50, kGold});
  GameObject& mark =
      image(rt, o, "Claimed", {kTopRight, {-8, -8}, {92, 92}}, "ui/check").gameObject();
  mark.setActive(false);

  auto& cell = o.add<DailyModel>();
  cell._usedBonusImage = rt.sprite("ui/button_grey");
  cell._usedBonus = mark.handle();
  // Taken from the same table entry as the label above, so the amount shown and the amount stored
  // agree.
  cell.GoldAmount = kDailyGold[static_cast<std::size_t>(i)];
  cell.Name = "day" + std::to_string(day);
  return cell;
}

} // namespace

DailyBonus& buildDailyBonusButton(Runtime& rt, GameObject& canvas) {
  auto& bonus = rt.create("DailyBonus").add<DailyBonus>();
  const Ref<DailyBonus> b = bonus.self();

  // On the map's dock: the gift at the left, its countdown beside it.
  GameObject& open = button(rt, canvas, "DailyBonusButton", {{0, 0}, {110, 90}, {150, 150}},
                            {"ui/button_orange", "ui/icon_gift"},
                            clicking(b, "ShowHideDailyBonus", &DailyBonus::ShowHideDailyBonus))
                         .gameObject();
  bonus._buttonDailyBonus = open.handle();
  // The countdown on a plate of its own under the button; hiding it hides both.
  GameObject& time = box(rt, canvas, "DailyTime", {{0, 0}, {430, 90}, {380, 110}});
  time.add<engine::Image>().sprite = rt.sprite("ui/panel_dark");
  auto& text = time.add<engine::Label>();
  text.fontSize = 36;
  text.color = kGold;
  bonus._timeText = text.self();
  return bonus;
}

GameObject& buildDailyBonusPanel(Runtime& rt, GameObject& canvas, DailyBonus& bonus) {
  const Ref<DailyBonus> b = bonus.self();
  GameObject& panel = popup(rt, canvas, "DailyBonusPanel", {kCentre, {0, 20}, {960, 1420}},
                            "ui/button_orange", "DAILY BONUS");
  bonus._dailyBonus = panel.handle();
  // Cells are appended in day order, so _days[0] is day 1. A second call for the same controller
  // would append the nine again.
  for (int day = 1; day <= static_cast<int>(kDailyGold.size()); ++day)
    bonus._days.push_back(dayCell(rt, panel, day).self());
  // Sits between the last row of cells, which ends at -1065, and the claim button, which starts at
  // -1205.
  bonus._videoMessage = label(rt, panel, "VideoMessage", {kTop, {0, -1150}, {880, 60}},
                              {DailyBonus::kNoVideo, 40, {214, 60, 60, 255}, false})
                            .self();
  bonus._videoMessage->gameObject().setActive(false);
  bonus._watchVideoButton = button(rt, panel, "WatchVideoButton", {kTop, {0, -1290}, {480, 170}},
                                   {"ui/button", "ui/icon_video", "CLAIM", 64},
                                   clicking(b, "WatchVideo", &DailyBonus::WatchVideo))
                                .self();
  // Closing uses the same toggle as the gift button on the dock.
  button(rt, panel, "CloseButton", {kTopRight, {-12, -12}, {150, 150}},
         {"ui/button_red", "ui/icon_close"},
         clicking(b, "ShowHideDailyBonus", &DailyBonus::ShowHideDailyBonus));
  return panel;
}

} // namespace app
