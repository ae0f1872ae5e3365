// Score popups and their pool: the label's rise and shrink, its text, and
// the pool's last-in first-out reuse that grows when it has to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "play/object_pool.h"
#include "play/pooled_object.h"
#include "play/text_score_script.h"
#include "play_game.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using play_test::PlayGame;
using play_test::quietLevel;

app::GameSceneSettings withPool(int size) {
  app::GameSceneSettings s;
  s.popupPoolSize = size;
  return s;
}

// A pool of three is small enough for a test to empty it with a few popups. The scene is already
// in play when each test begins.
class PlayPopups : public testing::Test {
protected:
  PlayPopups() : g({{1, quietLevel()}}, 1, withPool(3)) {
    g.load();
    g.play();
  }
  ObjectPool& pool() { return *g.gm()._textScorePooling; }
  // The label a popup is shown on.
  GameObject* shoot(int score, Vec3 at = {0.5f, 1.0f, 0}) {
    std::set<GameObject*> before = active();
    g.gm().ShootScorePopup(at, score);
    for (GameObject* o : active())
      if (!before.count(o)) return o;
    return nullptr;
  }
  // Switched-off labels are not found by findAll, which is what makes this the set of labels on
  // show.
  std::set<GameObject*> active() {
    std::set<GameObject*> out;
    for (TextScoreScript* t : g.rt.findAll<TextScoreScript>()) out.insert(&t->gameObject());
    return out;
  }
  // Counts every label the pool has made, shown or waiting, since all of them stay its children. A
  // growing number means that the pool had to make a new one.
  std::size_t labels() { return pool().gameObject().children().size(); }

  PlayGame g;
};

TEST_F(PlayPopups, PoolStartsWithItsLabelsSwitchedOffAtTheOrigin) {
  EXPECT_EQ(pool().gameObject().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(labels(), 3u);
  EXPECT_EQ(pool().instances.size(), 3u);
  EXPECT_TRUE(active().empty());
  for (GameObject* label : pool().gameObject().children())
    EXPECT_EQ(label->get<PooledObject>()->pool.get(), &pool());
}

struct TextCase {
  int score;
  const char* text;
};

// Adds only the parameter interface, because the fixture already derives from testing::Test and
// TestWithParam would bring in a second copy of that base.
class PlayPopupText : public PlayPopups, public testing::WithParamInterface<TextCase> {};

TEST_P(PlayPopupText, ShowsThePlainNumber) {
  GameObject* label = shoot(GetParam().score);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text()->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(PlayScores, PlayPopupText,
                         testing::Values(TextCase{20, "20"}, TextCase{30, "30"},
                                         TextCase{100, "100"}, TextCase{200, "200"},
                                         TextCase{1234567, "1234567"}));

TEST_F(PlayPopups, RisesThenShrinksAwayAndGoesBackAfterOnePointFourSeconds) {
  GameObject* label = shoot(50, {-1, 2, 0});
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->position(), (Vec3{-1, 2, 0}));
  const Vec3 size = label->localScale();
  label->text()->color.a = 90; // faded by whoever showed it
  g.run(0.55f);
  EXPECT_NEAR(label->position().y, 2.15f, 0.02f); // linear rise of 0.3 over 1.1 s
  g.run(0.6f);
  EXPECT_NEAR(label->position().y, 2.3f, 1e-4f);
  EXPECT_LT(label->localScale().x, size.x);
  g.run(0.2f); // 1.35 s
  EXPECT_TRUE(label->activeSelf());
  g.run(0.1f); // 1.45 s
  EXPECT_FALSE(label->activeSelf());
  EXPECT_EQ(label->localScale(), size);
  EXPECT_EQ(label->text()->color.a, 255);
  EXPECT_EQ(label->get<TextScoreScript>()->color.a, 255);
}

// The first label returns at 1.4 s and the second at 1.5 s, both within the 1.6 s run here. The
// second therefore lies on top and is handed out first.
TEST_F(PlayPopups, ReusesLabelsLastReturnedFirst) {
  GameObject* a = shoot(20);
  g.run(0.1f);
  GameObject* b = shoot(20);
  g.run(1.5f); // a went back, then b
  EXPECT_EQ(shoot(20), b);
  EXPECT_EQ(shoot(20), a);
  EXPECT_EQ(labels(), 3u);
}

// No time passes between the five calls, so the three ready labels run out and two more are made.
// The second round must get the same five, which shows that the extra ones were kept.
TEST_F(PlayPopups, GrowsPastItsSizeAndKeepsWhatItMade) {
  std::set<GameObject*> first;
  for (int i = 0; i < 5; ++i) first.insert(shoot(20));
  EXPECT_EQ(first.size(), 5u);
  EXPECT_EQ(labels(), 5u);
  g.run(1.5f);
  EXPECT_EQ(pool().instances.size(), 5u);
  std::set<GameObject*> second;
  for (int i = 0; i < 5; ++i) second.insert(shoot(20));
  EXPECT_EQ(second, first);
  EXPECT_EQ(labels(), 5u);
}

TEST_F(PlayPopups, LabelInFlightIsNotHandedOutAgain) {
  std::set<GameObject*> flying;
  for (int i = 0; i < 3; ++i) flying.insert(shoot(20));
  // At 1.3 s the first three are shrinking but not yet returned, so a fourth label has to be made.
  g.run(1.3f);
  GameObject* extra = shoot(20);
  EXPECT_FALSE(flying.count(extra));
  EXPECT_EQ(labels(), 4u);
}

// No frame runs after Reset, so the labels must be back when it returns. The third label never
// left the pool.
TEST_F(PlayPopups, ResetSendsEveryShownLabelBack) {
  shoot(20);
  shoot(20);
  pool().Reset();
  EXPECT_TRUE(active().empty());
  EXPECT_EQ(pool().instances.size(), 3u);
}

TEST_F(PlayPopups, ScoringEventsShowTheirPoints) {
  g.noDrops();
  GameObject& brick = *g.brickOfKind(TypeBrick::blue);
  // The position is copied before the hit, as the hit may remove the brick. No frame follows, so
  // the label has not begun to rise and must still be exactly there.
  const Vec3 at = brick.position();
  g.hit(brick);
  ASSERT_EQ(active().size(), 1u);
  GameObject* label = *active().begin();
  EXPECT_EQ(label->text()->text, "20");
  EXPECT_NEAR(label->position().x, at.x, 1e-5f);
  EXPECT_NEAR(label->position().y, at.y, 1e-5f);
}

} // namespace
