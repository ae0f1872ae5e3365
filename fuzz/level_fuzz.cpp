// Fuzz target: a level text through the parser, the loader and the brick
// field builder, as the game reads a level file. Any input must be either
// refused with a reason and a line, or built into a field that holds what
// the grid says and fits the screen below the top wall. A broken promise
// aborts, which the fuzzer (and the corpus replay) reports.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime.h"
#include "levels/level_file.h"
#include "levels/levels_manager.h"
#include "play/block_script.h"
#include "play/limit_screen_move.h"

namespace {

void require(bool ok, const char* promise) {
  if (ok) return;
  std::fprintf(stderr, "level fuzz: broken promise: %s\n", promise);
  std::abort();
}

// Phone shapes from 4:3 to 21:9, a square and a landscape screen.
constexpr std::array<engine::Screen, 8> kScreens{{{540, 720},
                                                  {540, 960},
                                                  {1080, 2340},
                                                  {540, 1260},
                                                  {1170, 2532},
                                                  {600, 600},
                                                  {1920, 1080},
                                                  {1, 1}}};

constexpr float kWallWidth = 1.1f, kWallLength = 14.0f;

engine::GameObject& wall(engine::Runtime& rt, const char* name, engine::Vec2 size,
                         engine::Vec2 offset) {
  engine::GameObject& w = rt.create(name);
  w.addCollider(engine::Collider::box(size, offset));
  return w;
}

// The parts of the "Game" scene the field builder meets: the brick
// template, the field's parent, the walls and the loader.
void buildField(engine::Runtime& rt) {
  rt.camera().orthographicSize = 5;
  rt.camera().position = {0, 0, -10};
  auto& walls = rt.create("Walls").add<LimitScreenMove>();
  walls._leftSide = wall(rt, "LeftWall", {kWallWidth, kWallLength}, {}).handle();
  walls._rightSide = wall(rt, "RightWall", {kWallWidth, kWallLength}, {}).handle();
  walls._topBlock = wall(rt, "TopWall", {kWallLength, kWallWidth}, {0, kWallWidth / 2}).handle();

  engine::GameObject& brick = rt.createTemplate("Brick");
  brick.setTag("Brick");
  brick.addCollider(engine::Collider::box({1, 1}));
  brick.add<Block_Script>().CurrentType = TypeBrick::other;

  engine::GameObject& parent = rt.create("Bricks");
  auto& levels = rt.create("LevelsManager").add<LevelsManager>();
  levels.brick = brick.handle();
  levels.parentBrick = parent.handle();
  levels.walls = walls.self();
}

void checkParse(std::string_view text, const levels::LevelText& level) {
  require(level.gridRows >= 0 && level.gridRows <= levels::kRows, "at most 14 grid rows");
  for (const auto& row : level.grid)
    for (int code : row) require(code >= -9 && code <= 99, "a two-character cell is -9 to 99");
  if (level.error) require(level.error->line >= 1, "a refused text names its line");
  const levels::LimitResult limit = levels::readLimit(text);
  if (!limit.error && level.header[1])
    require(limit.limit == *level.header[1], "the return limit reads as the loader reads it");
}

void checkField(engine::Runtime& rt, const LevelsManager& lm, const levels::LevelText& level) {
  require(lm.isReady == !level.error, "a level is built exactly when it parses");
  require(lm.LevelNumber == 1 || !lm.isReady, "the level plays as the number asked for");
  if (!lm.isReady) return;

  int built = 0, counted = 0;
  for (int r = 0; r < level.gridRows; ++r)
    for (int code : level.grid[r]) {
      built += levels::buildsBrick(code) ? 1 : 0;
      counted += levels::countsTowardWin(code) ? 1 : 0;
    }
  require(lm.SumBricks == counted, "SumBricks counts the countable codes");

  const engine::Camera& camera = rt.camera();
  const float halfWidth = static_cast<float>(camera.visibleWidth(rt.screen()) / 2);
  const float gap = 2 * halfWidth * lm.DistanceBrickSpace;
  const float face = lm.walls->TopFaceY();
  const engine::Vec3 size = lm.brick->localScale();
  const float slack = 1e-3f * std::max(1.0f, halfWidth);
  int bricks = 0;
  for (const engine::GameObject* b : rt.findWithTag("Brick")) {
    ++bricks;
    const engine::Vec3 p = b->position();
    require(p.x - size.x / 2 >= -halfWidth - slack && p.x + size.x / 2 <= halfWidth + slack,
            "every brick lies within the visible width");
    require(p.y + size.y / 2 <= face - gap + slack, "every brick lies below the top wall");
  }
  require(bricks == built, "one brick per code that builds one");
}

void run(std::string_view text) {
  const levels::LevelText level = levels::parseLevel(text);
  checkParse(text, level);

  engine::Runtime rt;
  auto resources = std::make_unique<engine::MemoryResources>();
  resources->put(levels::levelResourcePath(1), std::string(text));
  rt.setResources(std::move(resources));
  rt.setStore(std::make_unique<engine::MemoryStore>());
  rt.screen() = kScreens[text.size() % kScreens.size()];
  rt.addScene("Field", buildField);
  rt.loadSceneNow("Field");
  LevelsManager* lm = LevelsManager::Instance.get();
  require(lm != nullptr, "the loader registers");
  lm->GetLevel(1);
  checkField(rt, *lm, level);
  rt.frame(1.0f / 60); // the bricks start up and grow in
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
