// The level loader and the brick field builder on a real runtime, with
// level texts in memory and an in-memory store.
#include "levels/levels_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "levels/keys.h"
#include "play/block_script.h"
#include "play/game_manager.h"
#include "support/watched_store.h"

namespace {

using Codes = std::array<int, 10>;

// Writes each code at least two characters wide, so 0 becomes "00" and -1 stays "-1". With codes
// from -9 to 99 the line has exactly 29 characters, the length the loader asks for.
std::string gridLine(const Codes& codes) {
  std::string line;
  for (int c = 0; c < 10; ++c) {
    char cell[8];
    std::snprintf(cell, sizeof cell, "%02d", codes[c]);
    line += (c ? " " : "") + std::string(cell);
  }
  return line;
}

Codes same(int code) {
  Codes row;
  row.fill(code);
  return row;
}

std::string levelText(const std::vector<Codes>& rows, int limit = 30) {
  std::string text = "1\n" + std::to_string(limit) + "\n100\n200\n300\n";
  for (const auto& row : rows) text += gridLine(row) + "\n";
  return text;
}

std::vector<Codes> fullGrid(int code) { return std::vector<Codes>(14, same(code)); }

class LevelsManagerTest : public testing::Test {
protected:
  LevelsManagerTest() {
    // The runtime takes ownership of the resources and the store, so the plain pointers are taken
    // before the moves, which leave the unique_ptrs empty. They let a test add level texts and
    // read the recorded writes later.
    auto resources = std::make_unique<engine::MemoryResources>();
    resources_ = resources.get();
    rt.setResources(std::move(resources));
    auto store = std::make_unique<testing_support::WatchedStore>();
    store_ = store.get();
    rt.setStore(std::move(store));
    rt.log().setSink([this](std::string_view line) { log.emplace_back(line); });
    // An orthographic size of 5 shows a height of 10, and at 1000 by 2000 a width of 5. The
    // expected positions below rest on these numbers unless a test sets its own screen.
    rt.screen() = {1000, 2000};
    rt.camera().orthographicSize = 5;
    lm = &rt.create("LevelsManager").add<LevelsManager>();
    lm->brick = brick.handle();
    lm->parentBrick = field.handle();
  }

  // Builds the path with the function from the levels code, so the tests need not spell out the
  // folder layout.
  void put(int n, const std::string& text) { resources_->put(levels::levelResourcePath(n), text); }

  // The template gets its brick behaviour on a child, where the builder
  // must still find it. Frames are not run with it (its start-up is play's).
  Block_Script& giveTemplateBehaviour(TypeBrick own) {
    auto& script = rt.create("Look", &brick).add<Block_Script>();
    script.CurrentType = own;
    return script;
  }

  const std::vector<engine::GameObject*>& bricks() const { return field.children(); }
  // Bricks are built in reading order, so the i-th child is the i-th
  // occupied cell.
  engine::GameObject& brickAt(std::size_t i) const { return *bricks().at(i); }

  // Searches everything logged since the fixture was built, as the log is not cleared between
  // steps. A test that looks for two messages must give each its own text.
  bool logged(const std::string& part) const {
    for (const auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  // Must be declared before brick and field, whose initializers create objects in it.
  engine::Runtime rt;
  engine::MemoryResources* resources_ = nullptr;
  testing_support::WatchedStore* store_ = nullptr;
  std::vector<std::string> log;
  engine::GameObject& brick = rt.createTemplate("Brick");
  engine::GameObject& field = rt.create("Bricks");
  LevelsManager* lm = nullptr;
};

// ---- Creation -------------------------------------------------------------------

using LevelsManagerLifecycle = LevelsManagerTest;

TEST_F(LevelsManagerLifecycle, RegistersWithAnEmptyGridAndItsDefaults) {
  EXPECT_EQ(LevelsManager::Instance.get(), lm);
  EXPECT_FALSE(lm->isReady);
  EXPECT_TRUE(lm->doAnimationCreateBrick);
  EXPECT_FLOAT_EQ(lm->DistanceBrickSpace, 0.004f);
  for (const auto& row : lm->matrix)
    for (int cell : row) EXPECT_EQ(cell, 0);
}

// The second loader neither replaces the first nor moves up when the first goes: after the destroy
// the instance is empty, although "Another" still exists. Only a loader added after that takes the
// place. The frame in between is what carries out the destroy.
TEST_F(LevelsManagerLifecycle, ASecondLoaderLeavesTheLiveOneInCharge) {
  rt.create("Another").add<LevelsManager>();
  EXPECT_EQ(LevelsManager::Instance.get(), lm);

  lm->gameObject().destroy();
  rt.frame(0.01f);
  EXPECT_FALSE(LevelsManager::Instance);
  auto& next = rt.create("Next").add<LevelsManager>();
  EXPECT_EQ(LevelsManager::Instance.get(), &next);
}

// ---- Loading --------------------------------------------------------------------

using LevelsManagerLoad = LevelsManagerTest;

// Asking for 0 acts as a request for 1 throughout: the level number, the text that is read and the
// key the limit is stored under.
TEST_F(LevelsManagerLoad, LevelZeroIsLevelOne) {
  put(1, levelText({same(10)}, 25));
  lm->GetLevel(0);
  EXPECT_TRUE(lm->isReady);
  EXPECT_EQ(lm->LevelNumber, 1);
  EXPECT_EQ(lm->LimitLevel, 25);
  EXPECT_EQ(keys::TargetLevel(1).get(rt.store()), 25);
  EXPECT_EQ(bricks().size(), 10u);
}

TEST_F(LevelsManagerLoad, PlaysTheRequestedNumberWhateverTheFileSays) {
  put(3, "7\n18\n100\n200\n300\n" + gridLine(same(11)) + "\n");
  lm->GetLevel(3);
  EXPECT_EQ(lm->LevelNumber, 3);
  EXPECT_EQ(keys::TargetLevel(3).get(rt.store()), 18);
  EXPECT_FALSE(rt.store().hasKey(keys::TargetLevel(7).name()));
}

TEST_F(LevelsManagerLoad, ReadsHeaderAndGrid) {
  // The empty sixth line is skipped and does not become a grid row. Of the ten cells, the three 0s
  // and the 99 build nothing, which leaves six bricks; -1 builds one that counts, while 20 builds
  // one that does not, so the sum is five.
  put(2, "2\n40\n120\n170\n210\n\n" + gridLine({10, 0, 21, 99, 23, -1, 20, 0, 0, 12}) + "\n");
  lm->GetLevel(2);
  EXPECT_EQ(lm->LimitLevel, 40);
  EXPECT_EQ(lm->TargetStar1, 120);
  EXPECT_EQ(lm->TargetStar2, 170);
  EXPECT_EQ(lm->TargetStar3, 210);
  EXPECT_EQ(lm->matrix[0], (Codes{10, 0, 21, 99, 23, -1, 20, 0, 0, 12}));
  EXPECT_EQ(lm->SumBricks, 5);
  EXPECT_EQ(bricks().size(), 6u);
}

struct LimitKeyCase {
  std::string name;
  std::string limitLine;
  std::optional<int> stored; // before the load
  std::optional<int> after;  // nothing: the key stays absent
  // Writes to any key during the load, not just to the limit's.
  int writes;
};

class LevelsManagerLimitKey : public LevelsManagerTest,
                              public testing::WithParamInterface<LimitKeyCase> {};

TEST_P(LevelsManagerLimitKey, IsWrittenOnlyForAPositiveChangedLimit) {
  const auto& p = GetParam();
  const auto key = keys::TargetLevel(4);
  if (p.stored) key.set(rt.store(), *p.stored);
  // Forgets the write that put the stored value in place, so that the count below covers the load
  // alone.
  store_->writes.clear();
  put(4, "4\n" + p.limitLine + "\n100\n200\n300\n" + gridLine(same(10)) + "\n");
  lm->GetLevel(4);
  ASSERT_TRUE(lm->isReady);
  EXPECT_EQ(static_cast<int>(store_->writes.size()), p.writes);
  if (p.after)
    EXPECT_EQ(key.get(rt.store()), *p.after);
  else
    EXPECT_FALSE(rt.store().hasKey(key.name()));
}

// A stored 25 with a file limit of 25 gives no write, while a stored 30 is replaced, even by a
// smaller number. Limits of 0 or less leave the key as it was, be it 9 or absent, and so does
// "lots", which is no number.
INSTANTIATE_TEST_SUITE_P(
    Level, LevelsManagerLimitKey,
    testing::Values(LimitKeyCase{"AbsentGetsTheLimit", "25", std::nullopt, 25, 1},
                    LimitKeyCase{"DifferentIsReplaced", "25", 30, 25, 1},
                    LimitKeyCase{"EqualIsNotWrittenAgain", "25", 25, 25, 0},
                    LimitKeyCase{"OneIsWritten", "1", std::nullopt, 1, 1},
                    LimitKeyCase{"ZeroLeavesIt", "0", 9, 9, 0},
                    LimitKeyCase{"NegativeLeavesItAbsent", "-4", std::nullopt, std::nullopt, 0},
                    LimitKeyCase{"NotANumberLeavesIt", "lots", 9, 9, 0}),
    [](const auto& info) { return info.param.name; });

struct FailCase {
  std::string name;
  std::optional<std::string> text; // nothing: no file
  // Counted from 1; 0 means that the failure belongs to no line, and the log then names the path
  // alone.
  int line;
  std::string reason;
};

class LevelsManagerFailedLoad : public LevelsManagerTest,
                                public testing::WithParamInterface<FailCase> {};

TEST_P(LevelsManagerFailedLoad, BuildsNothingAndSaysWhere) {
  const auto& p = GetParam();
  if (p.text) put(12, *p.text);
  lm->GetLevel(12);
  EXPECT_FALSE(lm->isReady);
  EXPECT_TRUE(bricks().empty());
  EXPECT_TRUE(rt.findWithTag("Brick").empty());
  // The limit must not reach the store even when the header is sound, as in the fifteen-row case
  // with its limit of 30: a load that fails in the grid has to leave no trace of the header there.
  EXPECT_FALSE(rt.store().hasKey(keys::TargetLevel(12).name()));
  ASSERT_TRUE(lm->loadError);
  EXPECT_EQ(lm->loadError->line, p.line);
  EXPECT_NE(lm->loadError->reason.find(p.reason), std::string::npos) << lm->loadError->reason;
  const std::string where = p.line ? "Levels/12 line " + std::to_string(p.line) : "Levels/12";
  EXPECT_TRUE(logged(where)) << (log.empty() ? "(no log)" : log.back());
}

const std::string kGood = gridLine(same(10));

INSTANTIATE_TEST_SUITE_P(
    Level, LevelsManagerFailedLoad,
    testing::Values(FailCase{"NoFile", std::nullopt, 0, "no such level file"},
                    FailCase{"ShortGridLine",
                             "12\n30\n1\n2\n3\n" + kGood + "\n10 10 10 10 10 10 10 10 10 1\n", 7,
                             "shorter than 29"},
                    FailCase{"FifteenGridLines", levelText(std::vector<Codes>(15, same(10))), 20,
                             "more than 14"},
                    FailCase{"CrLfEmptyHeaderLine",
                             "12\r\n30\r\n\r\n1\r\n2\r\n3\r\n" + kGood + "\r\n", 6,
                             "shorter than 29"},
                    FailCase{"NotText", "12\n30\n1\n2\n3\n\xFF\xFE\n", 6, "not UTF-8"}),
    [](const auto& info) { return info.param.name; });

TEST_F(LevelsManagerLoad, ThreeLineFileSetsWhatItReaches) {
  // Marks that show what the load leaves alone: the file ends after the one-star score, so these
  // two must keep their values. The missing grid is no failure to the loader, which still reports
  // ready with no bricks, whereas check-levels calls such a file a problem.
  lm->TargetStar2 = 77;
  lm->TargetStar3 = 88;
  put(1, "1\n12\n40\n");
  lm->GetLevel(1);
  EXPECT_TRUE(lm->isReady);
  EXPECT_EQ(lm->LimitLevel, 12);
  EXPECT_EQ(lm->TargetStar1, 40);
  EXPECT_EQ(lm->TargetStar2, 77);
  EXPECT_EQ(lm->TargetStar3, 88);
  EXPECT_TRUE(bricks().empty());
  EXPECT_EQ(lm->SumBricks, 0);
}

TEST_F(LevelsManagerLoad, ThreeGridLinesFillTheTopRowsOnlyAndTheGridIsNotCleared) {
  // The mark is a 99 because that code builds no brick: it can stay in the grid without disturbing
  // the count of 30 below.
  lm->matrix[13][4] = 99; // left from before: LoadLevel does not clear
  put(1, levelText({same(10), same(11), same(12)}));
  lm->doAnimationCreateBrick = false;
  lm->GetLevel(1);
  EXPECT_EQ(lm->matrix[2], same(12));
  EXPECT_EQ(lm->matrix[3], same(0));
  EXPECT_EQ(lm->matrix[13][4], 99);
  ASSERT_EQ(bricks().size(), 30u);
  // Child 20 is the first brick of the third row, as each of the three rows is full. No brick may
  // sit lower than that.
  const float rowTwoY = brickAt(20).localPosition().y;
  for (auto* b : bricks()) EXPECT_GE(b->localPosition().y, rowTwoY - 1e-4f);
}

TEST_F(LevelsManagerLoad, WithoutBrickTemplateTheLevelDoesNotStart) {
  put(1, levelText({same(10)}));
  // The level text is sound, so the missing template is the one thing that can stop this load. It
  // has to end with a log line and not ready.
  lm->brick = nullptr;
  lm->GetLevel(1);
  EXPECT_FALSE(lm->isReady);
  EXPECT_TRUE(logged("brick template"));
}

// Line one is counted from zero here, so it is the limit, the second line of the file. Reading it
// for another level must not disturb the level in play, which is why level 1 is loaded first and
// its number, limit and grid are compared afterwards.
TEST_F(LevelsManagerLoad, DataLevelReadsLineOneAndChangesNothing) {
  put(1, levelText({same(10)}, 30));
  put(0, "0\n7\n");
  put(5, "5\n18\n1\n2\n3\n10 10\n"); // its grid is broken: only line 1 matters
  // No limit line at all: the answer is 0 with a log line naming the file, the same as for level
  // 40, which has no file.
  put(6, "6\n");
  lm->GetLevel(1);
  const auto gridBefore = lm->matrix;

  EXPECT_EQ(lm->GetDataLevel(5), 18);
  EXPECT_EQ(lm->GetDataLevel(0), 7); // 0 is not read as 1 here
  EXPECT_EQ(lm->GetDataLevel(6), 0);
  EXPECT_TRUE(logged("Levels/6"));
  EXPECT_EQ(lm->GetDataLevel(40), 0);
  EXPECT_TRUE(logged("Levels/40"));

  EXPECT_EQ(lm->LevelNumber, 1);
  EXPECT_EQ(lm->LimitLevel, 30);
  EXPECT_EQ(lm->matrix, gridBefore);
  EXPECT_FALSE(rt.store().hasKey(keys::TargetLevel(5).name()));
}

TEST_F(LevelsManagerLoad, MaxLevelCountsTheLevelTexts) {
  EXPECT_EQ(lm->GetMaxLevel(), 0);
  // Header-only texts are enough, as the count goes by the paths. A number in another folder or in
  // a subfolder of Levels does not add to it.
  for (int n = 1; n <= 4; ++n) put(n, levelText({}));
  resources_->put("Other/1", "x");
  resources_->put("Levels/old/5", "x");
  EXPECT_EQ(lm->GetMaxLevel(), 4);
}

// ---- Stars ------------------------------------------------------------------------

struct StarCase {
  int t1, t2, t3, score, stars;
};

class LevelsManagerStars : public LevelsManagerTest,
                           public testing::WithParamInterface<StarCase> {};

// The thresholds are compared one by one and the hits are added up, so their order does not
// matter: a score of 120 reaches 100 and 50 but not 200, which gives two stars. Meeting a
// threshold exactly is enough, and a score of -1 misses even a threshold of 0.
TEST_P(LevelsManagerStars, OneForEachThresholdReached) {
  const auto& p = GetParam();
  lm->TargetStar1 = p.t1;
  lm->TargetStar2 = p.t2;
  lm->TargetStar3 = p.t3;
  EXPECT_EQ(lm->GetStarsLevel(p.score), p.stars);
}

INSTANTIATE_TEST_SUITE_P(Level, LevelsManagerStars,
                         testing::Values(StarCase{100, 50, 200, 120, 2}, // thresholds need not rise
                                         StarCase{0, 0, 0, 0, 3}, StarCase{100, 200, 300, 99, 0},
                                         StarCase{100, 200, 300, 100, 1},
                                         StarCase{100, 200, 300, 299, 2},
                                         StarCase{100, 200, 300, 300, 3},
                                         StarCase{100, 200, 300, 100000, 3},
                                         StarCase{0, 1, 2, -1, 0}));

TEST_F(LevelsManagerTest, StarsReadThePlayControllersScore) {
  lm->TargetStar1 = 0;
  lm->TargetStar2 = 100;
  lm->TargetStar3 = 200;
  EXPECT_EQ(lm->GetStarsLevel(), 1); // no play controller: score 0

  // A controller that never woke (on a template), registered by hand, so
  // that only its score is in play.
  engine::GameObject& holder = rt.createTemplate("Game");
  auto& game = holder.add<GameManager>();
  GameManager::Instance = holder.ref(&game);
  game.Score = 150;
  EXPECT_EQ(lm->GetStarsLevel(), 2);
  game.Score = 200;
  EXPECT_EQ(lm->GetStarsLevel(), 3);
  // The instance is static and outlives this test, so it is emptied before the object it refers to
  // goes away with the runtime.
  GameManager::Instance = nullptr;
}

// ---- The brick field --------------------------------------------------------------

using LevelsManagerBuild = LevelsManagerTest;

constexpr float kEps = 1e-4f;

TEST_F(LevelsManagerBuild, WorkedExample) {
  put(1, levelText(fullGrid(10)));
  lm->doAnimationCreateBrick = false;
  lm->GetLevel(1);

  EXPECT_NEAR(lm->startX, -2.5f, kEps);
  EXPECT_NEAR(lm->startY, 3.25f, kEps);
  EXPECT_NEAR(brick.localScale().x, 0.48f, kEps);
  EXPECT_NEAR(brick.localScale().y, 0.24f, kEps);
  EXPECT_EQ(brick.localScale().z, 0.0f);
  EXPECT_EQ(lm->SumBricks, 140);
  ASSERT_EQ(bricks().size(), 140u);

  // Positions in the field (the field stood at the origin while it was built).
  struct Cell {
    int r, c;
    float x, y;
  };
  for (const Cell& cell :
       {Cell{0, 0, -2.25f, 3.11f}, Cell{0, 9, 2.25f, 3.11f}, Cell{13, 0, -2.25f, -0.27f},
        Cell{13, 9, 2.25f, -0.27f}, Cell{1, 1, -1.75f, 2.85f}}) {
    // Row times ten plus column finds the child only because no cell of this grid is empty; a
    // skipped cell would shift the bricks after it.
    const auto& b = brickAt(static_cast<std::size_t>(cell.r * 10 + cell.c));
    EXPECT_NEAR(b.localPosition().x, cell.x, kEps) << cell.r << "," << cell.c;
    EXPECT_NEAR(b.localPosition().y, cell.y, kEps) << cell.r << "," << cell.c;
    EXPECT_NEAR(b.lossyScale().x, 0.48f, kEps);
    EXPECT_NEAR(b.lossyScale().y, 0.24f, kEps);
    EXPECT_EQ(b.tag(), "Brick");
    EXPECT_EQ(b.parent(), &field);
  }
  // The field is lifted by 0.046 + 0.5 = 0.546 after the bricks are placed, and they move with it:
  // their local places stay as listed, while the first brick ends at a world height of 3.656.
  const float parentY = (5.46f - 5.0f) * 0.1f + 0.5f;
  EXPECT_NEAR(field.localPosition().y, parentY, kEps);
  EXPECT_NEAR(brickAt(0).position().y, 3.11f + parentY, kEps);
  EXPECT_EQ(rt.findWithTag("Brick").size(), 140u);
}

struct WidthCase {
  std::string name;
  int w, h;
  float orthographicSize;
  // Twice the orthographic size times width over height: the phone gives 10 x 1080 / 1920 = 5.625
  // and the small camera 6 x 540 / 960 = 3.375.
  double width; // the visible width it gives
};

class LevelsManagerWidth : public LevelsManagerTest,
                           public testing::WithParamInterface<WidthCase> {};

TEST_P(LevelsManagerWidth, TenColumnsFillTheVisibleWidth) {
  const auto& p = GetParam();
  rt.screen() = {p.w, p.h};
  rt.camera().orthographicSize = p.orthographicSize;
  put(1, levelText({same(10)}));
  lm->doAnimationCreateBrick = false;
  lm->GetLevel(1);

  const float w = static_cast<float>(p.width);
  EXPECT_NEAR(lm->startX, -w / 2, kEps);
  EXPECT_NEAR(lm->startY, 0.65f * p.orthographicSize, kEps);
  // A tenth of the width less the gap of 0.004 of it leaves 0.096, and the height is half of that.
  EXPECT_NEAR(brick.localScale().x, w * 0.096f, kEps);
  EXPECT_NEAR(brick.localScale().y, w * 0.048f, kEps);
  EXPECT_NEAR(brickAt(0).localPosition().x, -w / 2 + w / 20, kEps);
  EXPECT_NEAR(brickAt(9).localPosition().x, w / 2 - w / 20, kEps);
  // A narrower view lifts the field more: a width of 4 gives 0.646, and 5.625 gives 0.4835. This
  // runtime has no top wall, so nothing holds the lift back as it does on the tallest phones in
  // the field fit test.
  EXPECT_NEAR(field.localPosition().y, (5.46f - w) * 0.1f + 0.5f, kEps);
}

INSTANTIATE_TEST_SUITE_P(Level, LevelsManagerWidth,
                         testing::Values(WidthCase{"WorkedExample", 1000, 2000, 5, 5.0},
                                         WidthCase{"NarrowerSitsHigher", 1000, 2500, 5, 4.0},
                                         WidthCase{"Reference", 1092, 2000, 5, 5.46},
                                         WidthCase{"Phone", 1080, 1920, 5, 5.625},
                                         WidthCase{"SmallCamera", 540, 960, 3, 3.375}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LevelsManagerBuild, ReferenceWidthLeavesTheFieldAtHalf) {
  // 10 x 1092 / 2000 is 5.46, the width at which the first term of the lift is zero and the fixed
  // 0.5 is left.
  rt.screen() = {1092, 2000};
  put(1, levelText({}));
  lm->GetLevel(1);
  EXPECT_NEAR(field.localPosition().y, 0.5f, kEps);
}

TEST_F(LevelsManagerBuild, EmptyGridBuildsNothingButStillPlacesTheField) {
  // Off the origin on each axis, to show that the load sets the height outright, whatever it was,
  // and leaves x and z alone.
  field.setLocalPosition({0.3f, -1, 2});
  put(1, levelText(fullGrid(0)));
  lm->GetLevel(1);
  EXPECT_TRUE(lm->isReady);
  EXPECT_TRUE(bricks().empty());
  EXPECT_EQ(lm->SumBricks, 0);
  EXPECT_NEAR(field.localPosition().y, 0.546f, kEps);
  EXPECT_FLOAT_EQ(field.localPosition().x, 0.3f);
  EXPECT_FLOAT_EQ(field.localPosition().z, 2);
}

TEST_F(LevelsManagerBuild, BlocksAreBuiltButNotCounted) {
  // A kind that differs from the expected one, so that block on a brick can only have come from
  // its code.
  giveTemplateBehaviour(TypeBrick::empty);
  put(1, levelText(fullGrid(20)));
  lm->GetLevel(1);
  EXPECT_EQ(lm->SumBricks, 0);
  ASSERT_EQ(bricks().size(), 140u);
  for (auto* b : bricks())
    EXPECT_EQ(b->getInChildren<Block_Script>()->CurrentType, TypeBrick::block);
}

TEST_F(LevelsManagerBuild, EachCodeGivesItsKindAndOthersKeepTheTemplates) {
  giveTemplateBehaviour(TypeBrick::red);
  // The first row holds the ten codes with a kind of their own. In the second, -1, 5, 16, 24 and
  // 98 build bricks that keep the template's red, and 0 and 99 build nothing. That makes 15
  // bricks, of which 14 count, since 20 is a block.
  put(1,
      levelText({{10, 11, 12, 13, 14, 15, 20, 21, 22, 23}, {-1, 5, 16, 24, 98, 0, 99, 0, 0, 0}}));
  lm->GetLevel(1);
  const TypeBrick expected[] = {
      TypeBrick::blue,   TypeBrick::green, TypeBrick::white,  TypeBrick::purple, TypeBrick::red,
      TypeBrick::yellow, TypeBrick::block, TypeBrick::bronze, TypeBrick::silver, TypeBrick::gold,
      TypeBrick::red,    TypeBrick::red,   TypeBrick::red,    TypeBrick::red,    TypeBrick::red};
  ASSERT_EQ(bricks().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto* script = brickAt(i).getInChildren<Block_Script>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->CurrentType, expected[i]) << "brick " << i;
  }
  EXPECT_EQ(lm->SumBricks, 14);
}

TEST_F(LevelsManagerBuild, BricksGrowInOneAfterAnotherSkippingEmptyCells) {
  // 99 and 0 neither build nor take a delay step: the bricks of cells 0,
  // 2 and 4 start growing at 0.5, 0.506 and 0.512 s.
  put(1, levelText({{10, 99, 10, 0, 10, 0, 0, 0, 0, 0}}));
  lm->GetLevel(1);
  ASSERT_EQ(bricks().size(), 3u);
  EXPECT_EQ(lm->SumBricks, 3);
  const engine::Vec3 full = brick.localScale();
  for (auto* b : bricks()) {
    EXPECT_EQ(b->localScale(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(rt.tweens().runningOn(*b), 1);
  }
  // At 0.509 s the starts at 0.5 and 0.506 have passed and the one at 0.512 has not, so the third
  // brick must still have no size.
  rt.run(0.509f, 0.001f);
  EXPECT_GT(brickAt(0).localScale().x, 0);
  EXPECT_GT(brickAt(1).localScale().x, 0);
  EXPECT_EQ(brickAt(2).localScale().x, 0);
  // Brings the time to 1.029 s, past 0.512 + 0.5 = 1.012 when the last brick is done. Sizes are
  // compared exactly, so the growth has to end on the full size and not just near it.
  rt.run(0.52f, 0.001f);
  for (auto* b : bricks()) EXPECT_EQ(b->localScale(), full);
}

TEST_F(LevelsManagerBuild, FullFieldLastBrickFinishesAfterItsDelay) {
  put(1, levelText(fullGrid(11)));
  lm->GetLevel(1);
  // The last brick starts 0.5 + 139 x 0.006 s after the build, 0.006 s after
  // the one before it, and grows for 0.5 s.
  const float lastDone = 0.5f + 139 * 0.006f + 0.5f;
  // The last brick is done at 1.834 s and the one before it at 1.828 s. Stopping at 1.831 s falls
  // between the two, three steps from either, so rounding in the summed steps does not upset the
  // check.
  rt.run(lastDone - 0.003f, 0.001f);
  EXPECT_EQ(brickAt(138).localScale(), brick.localScale());
  EXPECT_LT(brickAt(139).localScale().x, brick.localScale().x);
  rt.run(0.006f, 0.001f);
  EXPECT_EQ(brickAt(139).localScale(), brick.localScale());
  EXPECT_EQ(rt.tweens().active(), 0u);
}

TEST_F(LevelsManagerBuild, WithoutAnimationBricksAreFullSizeAtOnce) {
  put(1, levelText({same(10), same(21)}));
  lm->doAnimationCreateBrick = false;
  lm->GetLevel(1);
  EXPECT_EQ(rt.tweens().active(), 0u);
  for (auto* b : bricks()) EXPECT_EQ(b->localScale(), brick.localScale());
}

// Without the gap a brick is as wide as its column, 0.5, so the outer edges meet the sides of the
// view at -2.5 and 2.5, the top edge lies right at 3.25 and the distance between rows equals the
// brick's height.
TEST_F(LevelsManagerBuild, NoGapMakesBricksTouchAcrossTheWholeWidth) {
  lm->DistanceBrickSpace = 0;
  lm->doAnimationCreateBrick = false;
  put(1, levelText({same(10), same(10)}));
  lm->GetLevel(1);
  const float bw = brick.localScale().x;
  const float bh = brick.localScale().y;
  EXPECT_NEAR(bw, 0.5f, kEps);
  EXPECT_NEAR(brickAt(0).localPosition().x - bw / 2, -2.5f, kEps);
  EXPECT_NEAR(brickAt(9).localPosition().x + bw / 2, 2.5f, kEps);
  EXPECT_NEAR(brickAt(1).localPosition().x - brickAt(0).localPosition().x, bw, kEps);
  EXPECT_NEAR(brickAt(0).localPosition().y + bh / 2, 3.25f, kEps);
  EXPECT_NEAR(brickAt(0).localPosition().y - brickAt(10).localPosition().y, bh, kEps);
}

// The bricks get their place and size in world terms, so a field at x = 1 with scale 2 must not
// shift or double them: the first still lies at -2.25 and is 0.48 wide. The growth must therefore
// end at a local size that makes up for the field's scale.
TEST_F(LevelsManagerBuild, ScaledFieldKeepsEachBricksWorldPlaceAndSize) {
  field.setLocalPosition({1, 2, 0});
  field.setLocalScale({2, 2, 2});
  put(1, levelText({same(10)}));
  lm->GetLevel(1);
  rt.run(1.2f, 0.01f); // every brick has grown back
  // The field's height goes from 2 to 0.546 once the bricks hang on it, which carries them down by
  // 1.454, from 3.11 to 1.656.
  const float moved = 0.546f - 2.0f;
  EXPECT_NEAR(brickAt(0).position().x, -2.25f, kEps);
  EXPECT_NEAR(brickAt(0).position().y, 3.11f + moved, kEps);
  EXPECT_NEAR(brickAt(0).lossyScale().x, 0.48f, kEps);
  EXPECT_NEAR(brickAt(0).lossyScale().y, 0.24f, kEps);
}

} // namespace
