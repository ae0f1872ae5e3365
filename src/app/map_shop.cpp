/*
 * Makes the booster shop controller and the row of buttons that run it, all driven by the
 * kBoosters table. A tap goes from a button's listener to the IAPManager method in its table row,
 * and a refusal comes back through the refused callback to the RefusalShake on the button. The
 * handles stored in the controller tie each button to its booster.
 */
#include "app/map_shop.h"

#include <array>
#include <string>

#include "app/game_interface_kit.h"
#include "app/refusal_shake.h"
#include "services/iap_manager.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Runtime;
using namespace kit;

constexpr float kButtonSide = 200;
constexpr float kSpacing = 250;

// The two member pointers, the method to call on a tap and the field that holds the button's
// handle, let one loop build all three boosters.
struct Booster {
  const char* name;
  std::string_view handler;
  const char* icon; // the pickup the booster gives from the start
  std::int32_t price;
  void (IAPManager::*buy)(GameObject&);
  engine::ObjRef IAPManager::*button;
};
constexpr std::array<Booster, 3> kBoosters{{
    {"FireballBoost", "BuyFireball", "pickup/fireball", IAPManager::kFireballPrice,
     &IAPManager::BuyFireball, &IAPManager::fireballBoost},
    {"PaddleBoost", "BuyPaddle", "pickup/largepaddle", IAPManager::kPaddlePrice,
     &IAPManager::BuyPaddle, &IAPManager::paddleBoost},
    {"MovesBoost", "BuyLimits", "pickup/live", IAPManager::kLimitsPrice, &IAPManager::BuyLimits,
     &IAPManager::movesBoost},
}};

// One booster button: its first child is the check mark (hidden until
// bought), then the icon and the price tag hanging from its lower edge.
GameObject& boosterButton(Runtime& rt, GameObject& row, const Booster& b, float x,
                          const engine::Ref<IAPManager>& shop) {
  GameObject& o = box(rt, row, b.name, {kCentre, {x, 0}, {kButtonSide, kButtonSide}});
  o.add<engine::Image>().sprite = rt.sprite("ui/button_purple");
  auto& button = o.add<engine::Button>();
  button.handler = b.handler;
  // Copies the Ref and the method pointer, so the listener holds no reference to this call's
  // arguments, and it does nothing once the controller is gone.
  button.addListener(o.handle(), [shop, buy = b.buy](GameObject& pressed) {
    if (IAPManager* s = shop.get()) (s->*buy)(pressed);
  });

  GameObject& check =
      image(rt, o, "Check", {kTopRight, {-12, -12}, {86, 86}}, "ui/check").gameObject();
  check.setActive(false);
  image(rt, o, "Icon", {kCentre, {0, 14}, {124, 124}}, b.icon);
  GameObject& tag =
      image(rt, o, "PriceTag", {kBottom, {0, -20}, {150, 70}}, "ui/panel_dark").gameObject();
  image(rt, tag, "Coin", {{0, 0.5f}, {34, 0}, {48, 48}}, "ui/coin");
  engine::Label& price =
      label(rt, tag, "Price", {kCentre, {22, 0}, {90, 60}}, {std::to_string(b.price), 44, kGold});
  o.add<RefusalShake>().price = price.self();
  return o;
}

} // namespace

void buildBoosterShop(Runtime& rt, GameObject& playPopup, float top) {
  auto& shop = rt.create("IAPManager").add<IAPManager>();
  shop.refused = [](GameObject& btn) {
    if (auto* shake = btn.get<RefusalShake>()) shake->play();
  };
  label(rt, playPopup, "BoostersCaption", {kTop, {0, -top}, {600, 60}},
        {"BOOSTERS", 40, kInkSoft, false});
  GameObject& row = box(rt, playPopup, "Boosters", {kTop, {0, -top - 150}, {800, kButtonSide}});
  for (std::size_t i = 0; i < kBoosters.size(); ++i) {
    const Booster& b = kBoosters[i];
    // Counts from the middle: x is -250, 0 and 250 for i = 0, 1 and 2, which leaves 50 units
    // between buttons 200 wide. A fourth booster would be centred at 500, outside the 800 wide
    // row.
    const float x = (static_cast<float>(i) - 1) * kSpacing;
    shop.*b.button = boosterButton(rt, row, b, x, shop.self()).handle();
  }
}

} // namespace app
