/*
 * Turns a level number into a playable field. GetLevel runs the whole path: LoadLevel copies the
 * parsed text into the header fields and the matrix, CreateLevel spawns bricks from that matrix,
 * and isReady is set last, once the bricks exist. LoadLevel also works alone, and leaves its
 * reason in loadError when it fails. The win flow's questions are answered from the thresholds of
 * the loaded level, or straight from another level's file without touching the loaded one.
 */
#include "levels/levels_manager.h"

#include <algorithm>

#include "levels/keys.h"
#include "levels/level_range.h"
#include "play/block_script.h"
#include "play/game_manager.h"

engine::Ref<LevelsManager> LevelsManager::Instance;

namespace {

constexpr float kGrowSeconds = 0.5f;
constexpr float kFirstGrowDelay = 0.5f;
constexpr float kGrowDelayStep = 0.006f;

} // namespace

void LevelsManager::awake() {
  // One loader per level scene: a second one leaves the first in charge.
  if (Instance && Instance.get() != this) return;
  Instance = self();
  ZeroMat();
  isReady = false;
}

void LevelsManager::GetLevel(int level) {
  if (!LoadLevel(level)) return;
  // Checked here although CreateLevel checks too: CreateLevel returns nothing, so without this
  // test isReady would be set with no bricks built.
  if (!brick || !parentBrick) {
    rt().log().line("LevelsManager: no brick template or brick parent set up; level ", LevelNumber,
                    " does not start");
    return;
  }
  CreateLevel();
  isReady = true;
}

bool LevelsManager::LoadLevel(int level) {
  loadError.reset();
  const int n = level == 0 ? 1 : level;
  const std::optional<std::string> text = rt().resources().text(levels::levelResourcePath(n));
  if (!text) {
    failLoad(n, {"no such level file", 0});
    return false;
  }
  const levels::LevelText parsed = levels::parseLevel(*text);
  // The order of these pointers must match the file's header lines. A value the text lacks leaves
  // its field as it was, and what was read is applied even when the parse ended in an error.
  int* const header[] = {&LevelNumber, &LimitLevel, &TargetStar1, &TargetStar2, &TargetStar3};
  for (std::size_t i = 0; i < parsed.header.size(); ++i)
    if (parsed.header[i]) *header[i] = *parsed.header[i];
  // The grid is cleared only when the loader is made; rows the file does
  // not reach keep what they hold.
  for (int r = 0; r < parsed.gridRows; ++r) matrix[r] = parsed.grid[r];
  if (parsed.error) {
    failLoad(n, *parsed.error);
    return false;
  }
  // The number asked for wins over the one written in the file's first line.
  LevelNumber = n;
  const auto limitKey = keys::TargetLevel(n);
  // The map's play popup shows this stored value, so the file's limit replaces one that differs. A
  // limit below 1 leaves the store alone.
  if (LimitLevel >= 1 && limitKey.get(rt().store()) != LimitLevel)
    limitKey.set(rt().store(), LimitLevel);
  return true;
}

std::string LevelsManager::loadFailure() const {
  if (!loadError) return {};
  std::string where = levels::levelResourcePath(failedLevel);
  if (loadError->line > 0) where += " line " + std::to_string(loadError->line);
  return where + ": " + loadError->reason;
}

void LevelsManager::failLoad(int level, levels::LevelError error) {
  loadError = std::move(error);
  failedLevel = level;
  rt().log().line("Level ", level, ": ", loadFailure(), "; the level does not start");
}

void LevelsManager::CreateLevel() {
  SumBricks = 0;
  if (!brick || !parentBrick) {
    rt().log().line("LevelsManager: no brick template or brick parent set up; no bricks built");
    return;
  }
  const engine::Camera& camera = rt().camera();
  const float s = camera.orthographicSize;
  // The visible width in double precision, the rest in single, so that
  // ten columns fill it exactly.
  const float width = static_cast<float>(camera.visibleWidth(rt().screen()));
  startY = 2 * s * 0.65f / 2;
  startX = -width / 2;

  const float d = DistanceBrickSpace;
  // A brick and its gap together take a tenth of the width: at 0.004 the brick is 0.096 and the
  // gap 0.004, so ten columns span it with half a gap at each side. The template itself is
  // resized, and the copies are spawned from it.
  const float bw = width * (0.1f - d);
  const float bh = bw / 2;
  brick->setLocalScale({bw, bh, 0});
  const float gap = width * d;

  const engine::Vec3 size = brick->localScale();
  float v = -size.y / 2;
  float delay = kFirstGrowDelay;
  for (int r = 0; r < ROW; ++r) {
    v += size.y + gap;
    float u = -size.x / 2 - gap / 2;
    for (int c = 0; c < COL; ++c) {
      u += size.x + gap;
      const int code = matrix[r][c];
      // Counted apart from the building, because a block (20) gets built but need not be broken to
      // win.
      if (levels::countsTowardWin(code)) ++SumBricks;
      if (!levels::buildsBrick(code)) continue;

      engine::GameObject& copy = rt().spawn(*brick, {startX + u, startY - v, 0}, 0);
      SetBlockMaterial(copy, code);
      copy.setParent(parentBrick.get(), true);
      copy.setTag("Brick");
      if (doAnimationCreateBrick) {
        // Read after the parenting, so the tween ends at the scale the copy has under its parent.
        // The delay grows per brick built, not per cell: the first starts at 0.5 s, the second at
        // 0.506 s.
        const engine::Vec3 full = copy.localScale();
        copy.setLocalScale({0, 0, 0});
        rt().tweens().scale(copy, full, kGrowSeconds).delay(delay);
        delay += kGrowDelayStep;
      }
    }
  }
  // Narrower screens lift the field, wider ones lower it; on the tallest
  // ones no further than one gap below the top wall's face.
  const engine::Vec3 at = parentBrick->localPosition();
  // A width of 5.46 gives 0.5, 4.46 gives 0.6 and 7.46 gives 0.3. The bricks already hang on the
  // parent, so they move by lift minus at.y, and the wall limit bounds startY plus that shift.
  float lift = (5.46f - width) * 0.1f + 0.5f;
  if (const LimitScreenMove* w = walls.get()) lift = std::min(lift, w->TopFaceY() - startY + at.y);
  parentBrick->setLocalPosition({at.x, lift, at.z});
}

int LevelsManager::GetDataLevel(int level) {
  const std::string path = levels::levelResourcePath(level);
  const std::optional<std::string> text = rt().resources().text(path);
  if (!text) {
    rt().log().line("Level ", level, ": ", path, ": no such level file; its return limit reads 0");
    return 0;
  }
  const levels::LimitResult read = levels::readLimit(*text);
  if (read.error) {
    rt().log().line("Level ", level, ": ", path, ": ", read.error->reason,
                    "; its return limit reads 0");
    return 0;
  }
  return read.limit;
}

int LevelsManager::GetStarsLevel() const {
  const GameManager* game = GameManager::Instance.get();
  return GetStarsLevel(game ? game->Score : 0);
}

int LevelsManager::GetStarsLevel(int score) const {
  // The three tests are independent and a score equal to a threshold earns its star: 250 against
  // 100, 200 and 300 gives 2.
  return (score >= TargetStar1 ? 1 : 0) + (score >= TargetStar2 ? 1 : 0) +
         (score >= TargetStar3 ? 1 : 0);
}

int LevelsManager::GetMaxLevel() const { return levels::lastLevel(rt().resources()); }

void LevelsManager::ZeroMat() {
  for (auto& row : matrix) row.fill(0);
}

// Sets only the CurrentType of the copy's Block_Script; a code without a kind leaves the copy as
// spawned.
void LevelsManager::SetBlockMaterial(engine::GameObject& block, int index) {
  const std::optional<TypeBrick> kind = levels::kindOfCode(index);
  if (!kind) return;
  if (auto* script = block.getInChildren<Block_Script>()) script->CurrentType = *kind;
}
