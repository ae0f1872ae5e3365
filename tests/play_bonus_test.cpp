// Bonus drops and pickups: the three draw tables in their order, the
// fireball and extra-ball rules, falling, catching, missing, and losing
// balls at the floor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/random.h"
#include "play/text_score_script.h"
#include "play_game.h"
#include "ui/ui_manager.h"

namespace {

using Drop = GameManager::Drop;
using engine::Vec2;
using engine::Vec3;
using play_test::CountingSound;
using play_test::PlayGame;
using play_test::quietLevel;

// The draw tables as the designers gave them: one-in-N, in order.
struct Entry {
  // The entry hits when a draw over this range comes out as 0, so a larger number means a rarer
  // drop.
  int oneIn;
  Drop drop;
};
// Order is part of the rule: one draw is made per entry until one hits, so moving an entry changes
// both the odds of those after it and the seeds found.
const std::vector<Entry> kEasy = {{40, Drop::FireBall},  {24, Drop::LargePaddle},
                                  {50, Drop::Live},      {10, Drop::Star},
                                  {14, Drop::SuperStar}, {8, Drop::ExtraBall}};
const std::vector<Entry> kNormal = {{75, Drop::FireBall},  {30, Drop::LargePaddle},
                                    {60, Drop::Live},      {12, Drop::Star},
                                    {18, Drop::SuperStar}, {10, Drop::ExtraBall}};
// This table starts with Star and not FireBall, so an entry number names a different drop here
// than in the other two.
const std::vector<Entry> kHard = {{15, Drop::Star},      {28, Drop::SuperStar},
                                  {12, Drop::ExtraBall}, {38, Drop::LargePaddle},
                                  {125, Drop::FireBall}, {80, Drop::Live}};

const std::vector<Entry>& tableFor(int level) {
  return level <= 10 ? kEasy : level <= 30 ? kNormal : kHard;
}

// Makes the draws of a table the way the game does; true when entry
// `index` is the first to hit (index = size: none hits).
bool firstHitIs(engine::Random& r, const std::vector<Entry>& table, std::size_t index) {
  // The generator is left just after the deciding draw: a hit at entry 2 has used three draws.
  // drawEntry relies on this when it compares the two streams.
  for (std::size_t i = 0; i < table.size(); ++i) {
    const bool hit = r.range(0, table[i].oneIn) == 0;
    // A hit before `index` makes the answer false, since the later entry would never be drawn.
    if (hit) return i == index;
    if (i == index) return false;
  }
  // Reached with every draw missed, which is what index = size asks for.
  return index == table.size();
}

// A seed whose draws first hit entry `index` of the table.
std::uint64_t seedHitting(const std::vector<Entry>& table, std::size_t index) {
  // Each try starts from a fresh generator. The rarest cases still come soon: Live on the hard
  // table needs five misses and then one in 80, roughly one seed in 100.
  for (std::uint64_t seed = 1; seed < 5'000'000; ++seed) {
    engine::Random r(seed);
    if (firstHitIs(r, table, index)) return seed;
  }
  // Throwing fails the test at once, where a made-up seed would check the wrong entry.
  throw std::runtime_error("no seed found");
}

// Turns a drop into its place in the given table; Star is 3 on the easy table but 0 on the hard
// one. Tests that name a drop go through this.
std::size_t indexOf(const std::vector<Entry>& table, Drop d) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].drop == d) return i;
  throw std::runtime_error("not in the table");
}

const char* tagOf(Drop d) {
  switch (d) {
  case Drop::Star: return "Star";
  case Drop::SuperStar: return "SuperStar";
  case Drop::Live: return "Live";
  case Drop::FireBall: return "FireBall";
  case Drop::LargePaddle: return "LargePaddle";
  // An extra ball is a copy of the ball in play and carries the same tag, so it has no pickup tag
  // of its own.
  case Drop::ExtraBall: return "Ball";
  }
  return "";
}

// ExtraBall is left out because it puts a ball straight into play; tests see it through CountBalls
// instead.
const std::vector<const char*> kPickupTags = {"Star", "SuperStar", "Live", "FireBall",
                                              "LargePaddle"};

int pickupsOnField(PlayGame& g) {
  int n = 0;
  for (const char* t : kPickupTags) n += static_cast<int>(g.tagged(t).size());
  return n;
}

// A level in play with nothing near the middle of the field.
class PlayBonus : public testing::Test {
protected:
  // The same number keys the level's text and picks the level to load, so a subclass chooses the
  // draw table by passing it. The default of 1 gives the easy table.
  explicit PlayBonus(int level = 1) : g({{level, quietLevel()}}, level) {
    g.load();
    g.play();
    superStar = g.gm().BSuperStar;
  }

  // Draws at `at` with a seed that gives entry `index` of the level's table.
  void drawEntry(std::size_t index, Vec3 at = {0, 0.5f, 0}) {
    const std::vector<Entry>& table = tableFor(g.levels().LevelNumber);
    const std::uint64_t seed = seedHitting(table, index);
    // Reseeding comes right before the call, so the first draw of ChanceToBonus is the first draw
    // of the chosen seed.
    g.rt.random().reseed(seed);
    g.gm().ChanceToBonus(at);
    // Exactly the draws up to the first hit were made.
    engine::Random mirror(seed);
    firstHitIs(mirror, table, index);
    // Two generators with one seed agree on their next value when both have made the same number
    // of draws; a draw too many or too few would shift one against the other.
    EXPECT_EQ(g.rt.random().next(), mirror.next()) << "draws made";
  }
  void drop(Drop d, Vec3 at = {0, 0.5f, 0}) {
    drawEntry(indexOf(tableFor(g.levels().LevelNumber), d), at);
  }

  PlayGame g;
  engine::ObjRef superStar; // the template, kept when drops are switched off
};

// ---- The draw tables ------------------------------------------------------------

struct TableCase {
  int level;
  std::size_t entry; // 6: no draw hits
};

class PlayBonusTable : public PlayBonus, public testing::WithParamInterface<TableCase> {
protected:
  // GetParam() is static in googletest, so it can be used here although the parameter interface
  // base is constructed after PlayBonus.
  PlayBonusTable() : PlayBonus(GetParam().level) {}
};

TEST_P(PlayBonusTable, FirstDrawThatHitsDecides) {
  const std::vector<Entry>& table = tableFor(GetParam().level);
  const Vec3 at{-1.0f, 0.5f, 0};
  drawEntry(GetParam().entry, at);
  // The no-hit case has to return here, because entry 6 is past the end of the table and must not
  // index it below.
  if (GetParam().entry == table.size()) {
    EXPECT_EQ(pickupsOnField(g), 0);
    EXPECT_EQ(g.gm().CountBalls, 1);
    return;
  }
  const Drop d = table[GetParam().entry].drop;
  if (d == Drop::ExtraBall) {
    EXPECT_EQ(g.gm().CountBalls, 2);
    EXPECT_EQ(pickupsOnField(g), 0);
  } else {
    // One pickup in total, together with one under the expected tag, shows that no second kind was
    // dropped as well.
    EXPECT_EQ(pickupsOnField(g), 1);
    ASSERT_EQ(g.tagged(tagOf(d)).size(), 1u) << tagOf(d);
    const Vec3 p = g.tagged(tagOf(d))[0]->position();
    EXPECT_EQ(p, at);
    EXPECT_EQ(g.tagged(tagOf(d))[0]->parent(), nullptr);
  }
}

// Four levels with seven entries each, plus the two added singly, make 30 cases.
std::vector<TableCase> allTableCases() {
  std::vector<TableCase> out;
  // Each tier at its edges: 10 is easy, 11 and 30 normal, 31 hard.
  for (int level : {10, 11, 30, 31})
    for (std::size_t e = 0; e <= 6; ++e) out.push_back({level, e});
  // Two levels well inside their tiers. Both pick FireBall, which is entry 0 on the easy table and
  // entry 4 on the hard one.
  out.push_back({1, 0});
  out.push_back({45, 4});
  return out;
}

INSTANTIATE_TEST_SUITE_P(PlayTiers, PlayBonusTable, testing::ValuesIn(allTableCases()));

// A fireball draw that hits still ends the drawing when the ball is already burning: nothing is
// dropped, and the next entries get no turn.
TEST_F(PlayBonus, NoFireballWhileTheTrackedBallBurnsAndNoFurtherDraw) {
  g.ballScript().SetFireBall(true);
  drawEntry(indexOf(kEasy, Drop::FireBall)); // checks that only one draw was made
  EXPECT_EQ(pickupsOnField(g), 0);
  EXPECT_EQ(g.gm().CountBalls, 1);
}

TEST_F(PlayBonus, FireballLooksForABallWhenNoneIsTracked) {
  g.gm().ball = nullptr;
  drop(Drop::FireBall);
  EXPECT_EQ(g.tagged("FireBall").size(), 1u);
  EXPECT_TRUE(g.gm().ball);
}

// The draw that finds no tracked ball makes no copy, but it sets the tracked ball again, so a
// later extra-ball draw has a source.
TEST_F(PlayBonus, ExtraBallNeedsATrackedBallAndThenFindsOne) {
  g.gm().ball = nullptr;
  drop(Drop::ExtraBall);
  EXPECT_EQ(g.gm().CountBalls, 1);
  EXPECT_EQ(g.tagged("Ball").size(), 1u);
  EXPECT_TRUE(g.gm().ball);
}

// ---- Extra balls ------------------------------------------------------------------

TEST_F(PlayBonus, ExtraBallCopiesTheTrackedBallAndLeavesStraightUp) {
  BallScript& source = g.ballScript();
  source._speedY = 5.2f;
  source.SetFireBall(true);
  const int ballLayer = g.rt.physics().layer("Ball");
  // Balls must collide with each other beforehand, or the check after the drop would not show that
  // the drop switched it off.
  ASSERT_TRUE(g.rt.physics().layersCollide(ballLayer, ballLayer));
  drop(Drop::ExtraBall, {1.0f, 0.0f, 0});
  EXPECT_FALSE(g.rt.physics().layersCollide(ballLayer, ballLayer));
  ASSERT_EQ(g.tagged("Ball").size(), 2u);
  engine::GameObject* copy = nullptr;
  // Both balls share a tag, so the copy is found as the one that is not the original.
  for (engine::GameObject* b : g.tagged("Ball"))
    if (b != &g.ball()) copy = b;
  ASSERT_NE(copy, nullptr);
  BallScript& script = *copy->get<BallScript>();
  EXPECT_EQ(copy->position().xy(), (Vec2{1.0f, 0.0f}));
  EXPECT_FLOAT_EQ(script._speedY, 5.2f);
  // Its own flame, moved towards the viewer, shown like its source's.
  ASSERT_TRUE(script.fireBall);
  EXPECT_EQ(script.fireBall->parent(), copy);
  EXPECT_FLOAT_EQ(script.fireBall->localPosition().z, -2.0f);
  EXPECT_FLOAT_EQ(source.fireBall->localPosition().z, 0.0f);
  EXPECT_TRUE(script.fireBall->activeSelf());
  // Its body is its own: the launch velocity went to the copy alone.
  EXPECT_FLOAT_EQ(copy->body()->velocity().y, 5.2f);

  // One step lets the copy's own start-up run, which may change what was copied; the checks above
  // therefore come before it.
  g.rt.frame(engine::Runtime::kFixedStep);
  EXPECT_FALSE(script.isFireBall); // its start-up clears the flag
  const Vec2 v = copy->body()->velocity();
  EXPECT_EQ(v.x, 0.0f);
  // The exact upward speed is not fixed after start-up, so only its range is checked, while the
  // sideways speed must be exactly zero.
  EXPECT_GE(v.y, 0.9f);
  EXPECT_LE(v.y, 5.2f);
}

TEST_F(PlayBonus, CopyOfACopyMovesItsFlameFurther) {
  drop(Drop::ExtraBall, {1.0f, 0.0f, 0});
  engine::GameObject* copy = nullptr;
  for (engine::GameObject* b : g.tagged("Ball"))
    if (b != &g.ball()) copy = b;
  // Tracking the copy makes it the source of the next drop. Its flame already sits at -2, so the
  // second copy's ends at -4.
  g.gm().ball = copy->handle();
  drop(Drop::ExtraBall, {-1.0f, 0.0f, 0});
  std::vector<float> depths;
  for (engine::GameObject* b : g.tagged("Ball"))
    depths.push_back(b->get<BallScript>()->fireBall->localPosition().z);
  EXPECT_THAT(depths, testing::UnorderedElementsAre(0.0f, -2.0f, -4.0f));
  EXPECT_EQ(g.gm().CountBalls, 3);
}

// ---- Falling ------------------------------------------------------------------------

struct FallCase {
  GameState state;
  bool falls;
  bool removed;
};

class PlayPickupFall : public PlayBonus, public testing::WithParamInterface<FallCase> {};

TEST_P(PlayPickupFall, FallsOnlyInPlayAndGoesWhenTheLevelEnds) {
  g.noDrops();
  engine::GameObject& star = g.rt.spawn(*superStar, {-1.5f, 1.0f, 0});
  // The root object falls and its first child spins, so position and rotation are read from
  // different objects.
  engine::GameObject& look = *star.children().at(0);
  g.frames(1);
  const float spin = look.localRotation();
  // The state is set directly, after the pickup has had its first frame, so each case starts from
  // the same running pickup.
  g.gm().CurrentGameState = GetParam().state;
  g.run(1.0f);
  if (GetParam().removed) {
    EXPECT_TRUE(g.tagged("SuperStar").empty());
    return;
  }
  ASSERT_EQ(g.tagged("SuperStar").size(), 1u);
  // The fall is 2.2 units a second, from 1.0 to -1.2 here; the tolerance leaves room for a frame
  // more or less.
  EXPECT_NEAR(star.position().y, GetParam().falls ? 1.0f - 2.2f : 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(star.position().x, -1.5f);
  EXPECT_NEAR(look.localRotation() - spin, 120.0f, 3.0f); // spins in every state
}

INSTANTIATE_TEST_SUITE_P(PlayStates, PlayPickupFall,
                         testing::Values(FallCase{GameState::Playing, true, false},
                                         FallCase{GameState::Pause, false, false},
                                         FallCase{GameState::Start, false, false},
                                         FallCase{GameState::Again, false, false},
                                         FallCase{GameState::Lose, false, true},
                                         FallCase{GameState::Won, false, true}));

// ---- Caught by the paddle -------------------------------------------------------------

class PlayCatch : public testing::Test {
protected:
  PlayCatch()
      : g({{1, play_test::levelText(30, 100, 200, 300,
                                    {play_test::gridRow({0, 10, 0, 0, 0, 0, 0, 0, 0, 10})})}}) {
    sound = &g.countSounds();
    g.load();
    g.play();
    const GameManager& gm = g.gm();
    // The templates are copied out before noDrops() below, so tests can still spawn pickups while
    // broken bricks drop none.
    star = gm.BStar;
    superStar = gm.BSuperStar;
    live = gm.BLive;
    fireball = gm.BFireball;
    largePaddle = gm.BScale;
    g.noDrops();
  }
  // Drops a pickup just above the paddle and lets it fall onto it.
  // Returns the pickup's handle: it reads absent once the pickup is gone.
  engine::ObjRef catchOne(const engine::ObjRef& pickupTemplate) {
    const Vec3 p = g.paddle().position();
    caught = g.rt.spawn(*pickupTemplate, {p.x + 0.3f, p.y + 0.6f, 0}).handle();
    // Stops as soon as removal is requested, while the pickup still exists, so tests can check the
    // moment of the catch and then run one more frame to see it gone. The limit of 60 ends the
    // loop if it is missed.
    for (int i = 0; i < 60 && caught && !caught->removalRequested(); ++i) g.frames(1);
    return caught;
  }
  std::vector<std::string> popups() {
    std::vector<std::string> out;
    for (TextScoreScript* t : g.rt.findAll<TextScoreScript>())
      out.push_back(t->gameObject().text()->text);
    return out;
  }
  // Bricks are sensors while fire mode lasts, so this tells whether it is on.
  bool anySensorBrick() {
    for (engine::GameObject* b : g.tagged("Brick"))
      if (b->box()->isSensor()) return true;
    return false;
  }

  PlayGame g;
  CountingSound* sound;
  engine::ObjRef star, superStar, live, fireball, largePaddle; // the templates
  engine::ObjRef caught;
};

struct CatchCase {
  const char* tag;
  int score;
  int returns;
  const char* popup; // empty: none
};

class PlayCatchScore : public PlayCatch, public testing::WithParamInterface<CatchCase> {};

TEST_P(PlayCatchScore, ScoresOrAddsReturnsAndGoes) {
  const CatchCase& c = GetParam();
  GameManager& gm = g.gm();
  const std::string tag = c.tag;
  const engine::ObjRef& source = tag == "Star" ? star : tag == "SuperStar" ? superStar : live;
  const int returns = g.levels().LimitLevel;
  catchOne(source);
  EXPECT_EQ(gm.Score, c.score);
  // LimitLevel holds the returns left; Live adds 5 and the stars leave it alone.
  EXPECT_EQ(g.levels().LimitLevel, returns + c.returns);
  if (*c.popup)
    EXPECT_THAT(popups(), testing::ElementsAre(c.popup));
  else
    EXPECT_THAT(popups(), testing::IsEmpty());
  g.frames(1);
  EXPECT_FALSE(caught);
}

INSTANTIATE_TEST_SUITE_P(PlayTags, PlayCatchScore,
                         testing::Values(CatchCase{"Star", 100, 0, "100"},
                                         CatchCase{"SuperStar", 200, 0, "200"},
                                         CatchCase{"Live", 0, 5, ""}));

TEST_F(PlayCatch, FireballSetsEveryBallOnFireForTenSeconds) {
  catchOne(fireball);
  EXPECT_EQ(sound->pickups, std::vector<std::string>{"FireBall"}); // its own sound, no other
  EXPECT_EQ(sound->paddle, 0);
  EXPECT_TRUE(g.ballScript().isFireBall);
  EXPECT_TRUE(g.ballScript().fireBall->activeSelf());
  EXPECT_TRUE(anySensorBrick());
  g.frames(1);
  EXPECT_FALSE(caught);
  // Still burning after 9.5 s and one frame; the 0.6 s that follow carry it past 10 s.
  g.run(9.5f);
  EXPECT_TRUE(anySensorBrick());
  g.run(0.6f);
  EXPECT_FALSE(anySensorBrick());
  EXPECT_FALSE(g.ballScript().isFireBall);
}

TEST_F(PlayCatch, SecondFireballDoesNotPutOffTheFirstEnd) {
  catchOne(fireball);
  g.run(5.0f);
  catchOne(fireball);
  // 5.0 s, the second pickup's short fall and 4.4 s together stay just under the first fireball's
  // 10 s.
  g.run(4.4f);
  EXPECT_TRUE(anySensorBrick());
  g.run(0.6f); // the first end is due, the second 5 s later
  EXPECT_FALSE(anySensorBrick());
}

TEST_F(PlayCatch, LargePaddleGrowsAndReturnsOnceThirtyFiveSecondsAfterTheFirst) {
  catchOne(largePaddle);
  EXPECT_EQ(sound->pickups, std::vector<std::string>{"LargePaddle"});
  EXPECT_EQ(sound->bonus, 0);
  EXPECT_TRUE(g.logged("LargePaddle "));
  EXPECT_TRUE(g.gm().paddleIsLarge);
  EXPECT_FLOAT_EQ(g.paddle().box()->size().x, 1.75f);
  g.run(20.0f);
  catchOne(largePaddle);
  EXPECT_FLOAT_EQ(g.paddle().box()->size().x, 2.6f);
  g.run(15.5f); // 35 s after the first
  // The paddle goes straight back to 1.2 and not one step down to 1.75, so a single return undoes
  // both pickups.
  EXPECT_FLOAT_EQ(g.paddle().box()->size().x, 1.2f);
  EXPECT_FALSE(g.gm().paddleIsLarge);
  // The second pickup's 35 s would end about 55 s after the first catch; this runs to about 60 s,
  // and the log must still show one return.
  g.run(25.0f); // past 35 s after the second
  EXPECT_EQ(g.loggedCount("ReturnPaddleScale"), 1);
}

TEST_F(PlayCatch, OnlyScoringPickupsAreCollected) {
  engine::GameObject& other = g.rt.spawn(*fireball, {2.0f, 1.0f, 0});
  g.gm().uiManager->CollectBonus(other);
  EXPECT_FALSE(other.removalRequested());
}

TEST_F(PlayCatch, MissedPickupEndsAtTheFloor) {
  // A handle is kept and not a reference, since the pickup is gone when it is checked.
  const engine::ObjRef ref = g.rt.spawn(*live, {2.0f, -4.0f, 0}).handle();
  const int returns = g.levels().LimitLevel;
  g.run(0.6f);
  EXPECT_FALSE(ref);
  // Unchanged returns show that the pickup was missed and not caught; missing it does not end the
  // level either.
  EXPECT_EQ(g.levels().LimitLevel, returns);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
}

// ---- Balls at the paddle and the floor -------------------------------------------------

class PlayBalls : public PlayCatch {
protected:
  // A second ball, as a brick's extra-ball drop makes one.
  engine::GameObject& secondBall() {
    engine::GameObject& copy = g.rt.spawn(g.ball(), {1.5f, 0, 0});
    // Spawning alone does not count the ball, so the helper does what the drop would: it raises
    // the count and stops balls from colliding with each other.
    ++g.gm().CountBalls;
    const int layer = g.rt.physics().layer("Ball");
    g.rt.physics().setLayerCollision(layer, layer, false);
    g.frames(1);
    return copy;
  }
  void loseAt(engine::GameObject& ball, float x) {
    // The handle is taken first because `ball` must not be used once the floor has removed it.
    const engine::ObjRef ref = ball.handle();
    g.fly(ball, {x, -4.3f}, {0, -4.8f});
    for (int i = 0; i < 60 && ref; ++i) g.frames(1);
    ASSERT_FALSE(ref) << "the ball never reached the floor";
  }
};

TEST_F(PlayBalls, LosingTheOnlyBallLosesTheLevel) {
  loseAt(g.ball(), 2.0f);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Lose);
  // Losing the last ball leaves the count at 1; it goes down only when another ball remains, as
  // the two-ball test shows.
  EXPECT_EQ(g.gm().CountBalls, 1);
  EXPECT_EQ(sound->lose, 1);
}

TEST_F(PlayBalls, WithTwoBallsTheSecondLossLosesAndSoundsOnce) {
  engine::GameObject& first = g.ball();
  engine::GameObject& other = secondBall();
  loseAt(first, 2.0f);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Playing);
  EXPECT_EQ(g.gm().CountBalls, 1);
  EXPECT_EQ(sound->lose, 0);
  // Tracked again: the lookup may have found the ball that went, which
  // then reads as missing until the next use looks once more.
  EXPECT_TRUE(!g.gm().ball || g.gm().ball.get() == &other);
  loseAt(other, -2.0f);
  EXPECT_EQ(g.gm().CurrentGameState, GameState::Lose);
  EXPECT_EQ(sound->lose, 1);
}

TEST_F(PlayBalls, EachReturningBallCostsOneReturn) {
  engine::GameObject& first = g.ball();
  engine::GameObject& other = secondBall();
  const int returns = g.levels().LimitLevel;
  const float x = g.paddle().position().x;
  // Offsets of 0.3 to either side keep both balls over the paddle, whose normal width is 1.2.
  g.fly(first, {x - 0.3f, -3.3f}, {0, -4.8f});
  g.fly(other, {x + 0.3f, -3.3f}, {0, -4.8f});
  // At 4.8 units a second the balls cover at most about one unit, enough to reach the paddle once
  // and too little for a second return.
  g.run(0.2f);
  EXPECT_EQ(g.levels().LimitLevel, returns - 2);
  EXPECT_EQ(sound->paddle, 2);
  EXPECT_GT(first.body()->velocity().y, 0.0f);
  EXPECT_GT(other.body()->velocity().y, 0.0f);
}

} // namespace
