// The booster shop on the real map's play popup: each booster bought and
// given back (check mark, flag, balance, the buy sound), presses the
// balance cannot pay, damaged flags, the gold on the map at once, the
// marks on the next visit, and the boosters spent by the level they were
// bought for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/refusal_shake.h"
#include "engine/audio.h"
#include "engine/widgets.h"
#include "front_door.h"
#include "levels/keys.h"
#include "levels/levels_manager.h"
#include "play/ball_script.h"
#include "play/game_manager.h"
#include "services/iap_manager.h"
#include "support/watched_store.h"

namespace {

using front_door::FrontDoor;

// The live object of that name, shown or not.
engine::GameObject& named(const engine::Runtime& rt, std::string_view name) {
  for (const auto& o : rt.objects())
    if (o->name() == name && !o->isTemplate() && !o->removalRequested()) return *o;
  throw std::runtime_error("no object " + std::string(name));
}

struct Booster {
  const char* button; // its object on the play popup
  keys::IntKey flag;
  int price;
};
constexpr Booster kFireball{"FireballBoost", keys::Fireball, IAPManager::kFireballPrice};
constexpr Booster kPaddle{"PaddleBoost", keys::Paddle, IAPManager::kPaddlePrice};
constexpr Booster kLimits{"MovesBoost", keys::Limit, IAPManager::kLimitsPrice};

void PrintTo(const Booster& b, std::ostream* os) { *os << b.button; }

// The map with the play popup of level 1 open and `gold` to spend.
struct Shop {
  explicit Shop(int gold, std::function<void(engine::Store&)> before = {}) {
    keys::Gold.set(*d.store, gold);
    if (before) before(*d.store);
    d.open("Map");
    d.frames(1);
    d.map().buttonOf(1)->button->press();
    d.run(0.5f); // the popup has popped in
  }
  engine::GameObject& button(const Booster& b) const { return named(d.rt, b.button); }
  bool checked(const Booster& b) const { return button(b).children().front()->activeSelf(); }
  bool press(const Booster& b) { return d.press(b.button); }
  int gold() const { return keys::Gold.get(*d.store); }
  int heard() const { return audio().heard; }
  engine::NullAudio& audio() const {
    return static_cast<engine::NullAudio&>(*d.rt.services().audio);
  }
  FrontDoor d;
};

class Boosters : public testing::TestWithParam<Booster> {};

TEST_P(Boosters, APressBuysWithTheBuySoundAndTheNextGivesTheFullPriceBackSilently) {
  const Booster& b = GetParam();
  Shop s(20);
  ASSERT_FALSE(s.checked(b));
  const int heard = s.heard();
  ASSERT_TRUE(s.press(b));
  EXPECT_TRUE(s.checked(b));
  EXPECT_EQ(b.flag.get(*s.d.store), 1);
  EXPECT_EQ(s.gold(), 20 - b.price);
  EXPECT_EQ(s.heard(), heard + 1);
  EXPECT_EQ(s.audio().lastClip, engine::clips::BuyBooster);
  ASSERT_TRUE(s.press(b));
  EXPECT_FALSE(s.checked(b));
  EXPECT_EQ(b.flag.get(*s.d.store), 0);
  EXPECT_EQ(s.gold(), 20);
  EXPECT_EQ(s.heard(), heard + 1); // a refund plays nothing
}

TEST_P(Boosters, ABalanceEqualToThePriceBuysItAndLeavesNothing) {
  const Booster& b = GetParam();
  Shop s(b.price);
  ASSERT_TRUE(s.press(b));
  EXPECT_TRUE(s.checked(b));
  EXPECT_EQ(s.gold(), 0);
}

TEST_P(Boosters, AFlagThatIsNeitherZeroNorOneCountsAsNotBoughtAndIsMended) {
  const Booster& b = GetParam();
  Shop s(20, [&](engine::Store& store) { b.flag.set(store, 7); });
  EXPECT_FALSE(s.checked(b));
  EXPECT_EQ(b.flag.get(*s.d.store), 0);
  EXPECT_TRUE(s.d.logged("IAPManager: the stored " + std::string(b.flag.name()) +
                         " was 7, neither bought (1) nor not (0); it counts as not bought and 0 "
                         "is stored"));
  // So the first press buys, it does not refund.
  ASSERT_TRUE(s.press(b));
  EXPECT_EQ(b.flag.get(*s.d.store), 1);
  EXPECT_EQ(s.gold(), 20 - b.price);
}

TEST_P(Boosters, APurchaseSavesItsFlagAndTheBalanceTogether) {
  const Booster& b = GetParam();
  FrontDoor d;
  auto watched = std::make_unique<testing_support::WatchedStore>();
  testing_support::WatchedStore& store = *watched;
  d.rt.setStore(std::move(watched));
  keys::Gold.set(store, 20);
  d.open("Map");
  d.frames(1);
  d.map().buttonOf(1)->button->press();
  store.writes.clear();
  const int batches = store.batches;
  ASSERT_TRUE(d.press(b.button));
  EXPECT_THAT(store.keys(true), testing::UnorderedElementsAre(std::string(b.flag.name()), "Gold"));
  EXPECT_TRUE(store.keys(false).empty());
  EXPECT_EQ(store.batches, batches + 1);
}

INSTANTIATE_TEST_SUITE_P(Shop, Boosters, testing::Values(kFireball, kPaddle, kLimits),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(Shop, WithFiveGoldOnlyThePaddleSellsAndTheRefusedButtonsShake) {
  Shop s(5);
  const int heard = s.heard();
  for (const Booster* b : {&kFireball, &kLimits}) {
    ASSERT_TRUE(s.press(*b)) << b->button; // the press is taken; nothing is bought
    EXPECT_FALSE(s.checked(*b)) << b->button;
    EXPECT_EQ(b->flag.get(*s.d.store), 0) << b->button;
    EXPECT_TRUE(s.button(*b).get<app::RefusalShake>()->playing()) << b->button;
  }
  EXPECT_EQ(s.gold(), 5);
  EXPECT_EQ(s.heard(), heard); // a shortfall plays nothing
  ASSERT_TRUE(s.press(kPaddle));
  EXPECT_EQ(s.gold(), 2);
  EXPECT_TRUE(s.checked(kPaddle));
  EXPECT_FALSE(s.button(kPaddle).get<app::RefusalShake>()->playing());
}

TEST(Shop, AShakeEndsWhereTheButtonStoodWithItsPriceInItsOwnColour) {
  Shop s(0);
  engine::GameObject& button = s.button(kFireball);
  const engine::Vec3 rest = button.localPosition();
  auto& shake = *button.get<app::RefusalShake>();
  const engine::Color ink = shake.price->color;
  s.press(kFireball);
  s.d.frames(3);
  EXPECT_NE(button.localPosition().x, rest.x);
  EXPECT_EQ(shake.price->color, shake.flash);
  s.press(kFireball); // again while it shakes
  s.d.run(app::RefusalShake::kSeconds + 0.1f);
  EXPECT_FALSE(shake.playing());
  EXPECT_EQ(button.localPosition().x, rest.x);
  EXPECT_EQ(shake.price->color, ink);
}

TEST(Shop, ARefundGivesBackThePriceWhateverTheBalanceHasBecome) {
  Shop s(6);
  s.press(kFireball);
  ASSERT_EQ(s.gold(), 0);
  keys::Gold.set(*s.d.store, 30); // a daily bonus, meanwhile
  s.press(kFireball);
  EXPECT_EQ(s.gold(), 36);
  EXPECT_EQ(IAPManager::kFireballPrice, 6);
}

TEST(Shop, ARefundAtTheTopOfTheBalanceStopsThereInsteadOfWrappingRound) {
  Shop s(6);
  s.press(kFireball);
  keys::Gold.set(*s.d.store, std::numeric_limits<std::int32_t>::max() - 2);
  s.press(kFireball);
  EXPECT_EQ(s.gold(), std::numeric_limits<std::int32_t>::max());
}

TEST(Shop, TheGoldOnTheMapChangesInTheFrameOfTheTap) {
  Shop s(12);
  const engine::Vec2 at = *engine::screenCenterOf(s.button(kFireball), s.d.rt.screen());
  s.d.input->now().down(1, at);
  s.d.frames(1);
  s.d.input->now().up(1, at);
  s.d.frames(1); // the frame drawn after the tap
  EXPECT_EQ(s.gold(), 6);
  EXPECT_EQ(s.d.map().Gold->text, "6");
}

// The popup's returns are what the level will start with: the five of the
// returns booster count as soon as it is bought, and go when it is given back.
TEST(Shop, TheReturnsBoosterShowsInThePopupsReturnsAtOnce) {
  Shop s(12, [](engine::Store& st) { keys::TargetLevel(1).set(st, 30); });
  EXPECT_EQ(s.d.map().targetScore->text, "30");
  ASSERT_TRUE(s.press(kLimits));
  s.d.frames(1);
  EXPECT_EQ(s.d.map().targetScore->text, "35");
  ASSERT_TRUE(s.press(kFireball)); // another booster changes nothing here
  s.d.frames(1);
  EXPECT_EQ(s.d.map().targetScore->text, "35");
  ASSERT_TRUE(s.press(kLimits));
  s.d.frames(1);
  EXPECT_EQ(s.d.map().targetScore->text, "30");
}

TEST(Shop, AllThreeForFifteenAreMarkedAgainOnTheNextVisit) {
  Shop s(15);
  for (const Booster* b : {&kFireball, &kPaddle, &kLimits}) ASSERT_TRUE(s.press(*b));
  EXPECT_EQ(s.gold(), 0);
  s.d.map().GoToStart();
  ASSERT_TRUE(s.d.until("Start", 1));
  s.d.open("Map");
  s.d.frames(1);
  for (const Booster* b : {&kFireball, &kPaddle, &kLimits}) EXPECT_TRUE(s.checked(*b)) << b->button;
  auto shops = s.d.rt.findAll<IAPManager>();
  ASSERT_EQ(shops.size(), 1u);
  EXPECT_EQ(shops[0]->_gold, 0);
}

TEST(Shop, BoostersBoughtOnTheMapAreSpentByTheNextLevelAndUnmarkedAfter) {
  Shop s(15);
  for (const Booster* b : {&kFireball, &kPaddle, &kLimits}) ASSERT_TRUE(s.press(*b));
  s.d.map().PlayGame();
  ASSERT_TRUE(s.d.until("Game", 1));
  s.d.frames(1);
  GameManager& gm = *GameManager::Instance;
  // The five returns as the level starts; the fireball and the large
  // paddle from the launch on.
  EXPECT_EQ(LevelsManager::Instance->LimitLevel, 35);
  EXPECT_EQ(keys::Limit.get(*s.d.store), 0);
  EXPECT_TRUE(gm.paddleIsLarge);
  for (int i = 0; i < 600 && gm.CurrentGameState != GameState::Start; ++i) s.d.frames(1);
  s.d.input->now().keySpace();
  s.d.frames(2);
  ASSERT_EQ(gm.CurrentGameState, GameState::Playing);
  EXPECT_EQ(keys::Fireball.get(*s.d.store), 0);
  EXPECT_EQ(keys::Paddle.get(*s.d.store), 0);
  // Fire mode: the ball's flame burns and the bricks let it through.
  const engine::GameObject* ball = gm.ball.get();
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->get<BallScript>()->fireBall->activeSelf());
  engine::GameObject* brick = s.d.rt.findOneWithTag("Brick");
  ASSERT_NE(brick, nullptr);
  EXPECT_TRUE(brick->box()->isSensor());

  s.d.open("Map");
  s.d.frames(1);
  for (const Booster* b : {&kFireball, &kPaddle, &kLimits})
    EXPECT_FALSE(s.checked(*b)) << b->button;
  EXPECT_EQ(s.gold(), 0); // spending them refunds nothing
}

} // namespace
