/*
 * Makes each booster button a switch between bought and given back, with the store's flag and gold
 * deciding what a press does. The three Buy methods differ only in the flag and price they hand to
 * toggle, which reads the flag through bought and settles the price through UpdateGold. _gold is a
 * copy read at start and moved by the same sums.
 */
#include "services/iap_manager.h"

#include "services/gold.h"
#include "ui/sound_manager.h"

namespace {

// The check mark is the button's first child; a button without children is left as it is.
void showCheck(engine::GameObject& btn, bool on) {
  if (!btn.children().empty()) btn.children().front()->setActive(on);
}

} // namespace

void IAPManager::start() {
  _gold = keys::Gold.get(rt().store());
  // Check marks of the boosters not bought stay as the scene made them.
  const std::pair<engine::ObjRef*, const keys::IntKey*> boosters[] = {
      {&fireballBoost, &keys::Fireball},
      {&paddleBoost, &keys::Paddle},
      {&movesBoost, &keys::Limit}};
  for (const auto& [button, flag] : boosters)
    if (bought(*flag))
      if (engine::GameObject* b = button->get()) showCheck(*b, true);
}

void IAPManager::BuyFireball(engine::GameObject& btn) {
  toggle(btn, keys::Fireball, kFireballPrice);
}

void IAPManager::BuyPaddle(engine::GameObject& btn) { toggle(btn, keys::Paddle, kPaddlePrice); }

void IAPManager::BuyLimits(engine::GameObject& btn) { toggle(btn, keys::Limit, kLimitsPrice); }

void IAPManager::UpdateGold(std::int32_t sum) {
  addGold(rt().store(), sum);
  _gold = plusGold(_gold, sum);
}

bool IAPManager::bought(const keys::IntKey& flag) {
  engine::Store& store = rt().store();
  const std::int32_t value = flag.get(store);
  if (value == 0 || value == 1) return value == 1;
  rt().log().line("IAPManager: the stored ", flag.name(), " was ", value,
                  ", neither bought (1) nor not (0); it counts as not bought and 0 is stored");
  flag.set(store, 0);
  return false;
}

void IAPManager::toggle(engine::GameObject& btn, const keys::IntKey& flag, std::int32_t price) {
  engine::Store& store = rt().store();
  // The flag and the balance of one press are saved together.
  const auto batch = store.batch();
  // An odd flag is reset inside this test, so a stored 5 becomes 0 and the press goes on as a
  // purchase.
  if (bought(flag)) {
    // Given back: the full price, whatever the balance is now. No sound.
    showCheck(btn, false);
    flag.set(store, 0);
    UpdateGold(price);
    return;
  }
  // Tests the stored balance, not _gold. A balance equal to the price is enough and leaves 0.
  if (keys::Gold.get(store) < price) {
    if (refused) refused(btn);
    return;
  }
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayBuyBoost();
  showCheck(btn, true);
  flag.set(store, 1);
  UpdateGold(-price);
}
