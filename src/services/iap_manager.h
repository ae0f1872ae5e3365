#pragma once
// The booster shop: gold buys three boosters for the next level (a
// fireball, a large paddle, five extra returns), each a toggle on its
// button: the first press buys it, the next gives it back for the full
// price. The choices and the balance live in the store; the next level
// that starts applies each booster bought and clears its flag.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/runtime.h"
#include "levels/keys.h"

class IAPManager : public engine::BehaviourOf<IAPManager> {
public:
  static constexpr std::int32_t kFireballPrice = 6, kPaddlePrice = 3, kLimitsPrice = 6;

  // --- Set up in the scene ----------------------------------------------------
  // The three booster buttons; the first child of each is its check mark,
  // shown while that booster is bought.
  engine::ObjRef fireballBoost, paddleBoost, movesBoost;
  // How a press the player cannot afford shows on its button (a shake, a
  // flash of the price); nothing is bought either way. May be empty.
  std::function<void(engine::GameObject& btn)> refused;

  // --- Computed ---------------------------------------------------------------
  std::int32_t _gold = 0; // the balance as the shop last changed it

  void start() override;

  // Button handlers: `btn` is the pressed button's own object.
  void BuyFireball(engine::GameObject& btn);
  void BuyPaddle(engine::GameObject& btn);
  void BuyLimits(engine::GameObject& btn);
  // Adds `sum` (negative: takes it away) to the stored gold and to _gold.
  void UpdateGold(std::int32_t sum);

private:
  void toggle(engine::GameObject& btn, const keys::IntKey& flag, std::int32_t price);
  // Whether the flag reads bought (1). Any other value than 0 or 1 is a
  // damaged one: it counts as not bought, is logged, and 0 is stored.
  bool bought(const keys::IntKey& flag);
};
