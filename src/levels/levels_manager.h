#pragma once
// The level in play: reads its file into the header fields and the grid,
// builds the brick field from the grid, and answers the win flow's
// questions (stars for a score, the next level's return limit).
#include <optional>

#include "engine/runtime.h"
#include "levels/level_file.h"
#include "play/limit_screen_move.h"

class LevelsManager : public engine::BehaviourOf<LevelsManager> {
public:
  static constexpr int ROW = levels::kRows;
  static constexpr int COL = levels::kCols;

  static engine::Ref<LevelsManager> Instance;

  // Set up in the scene.
  engine::ObjRef brick;              // brick template carrying Block_Script (itself or a child)
  engine::ObjRef parentBrick;        // holds every brick of the field
  float DistanceBrickSpace = 0.004f; // gap between bricks, fraction of the visible width
  bool doAnimationCreateBrick = true;
  engine::Ref<LimitScreenMove> walls; // optional: the field stays below the top wall

  // From the level file (the start values stand until a file sets them).
  int LevelNumber = 0;
  int LimitLevel = 0; // ball returns still allowed; play changes it
  int TargetStar1 = 0;
  int TargetStar2 = 0;
  int TargetStar3 = 0;
  levels::Grid matrix{}; // [row][column], row 0 at the top

  // Computed.
  bool isReady = false; // the level is loaded and its bricks are built
  int SumBricks = 0;    // bricks that must go to win
  float startX = 0;
  float startY = 0;
  // Why the last LoadLevel failed, and which level it was, for the tools
  // that report it.
  std::optional<levels::LevelError> loadError;
  int failedLevel = 0;

  void awake() override;

  void GetLevel(int level);
  // False when the level cannot be played (loadError says why).
  bool LoadLevel(int level);
  void CreateLevel();
  // Line 1 of the level's file; 0 (and a log line) when it has none.
  int GetDataLevel(int level);
  // Stars that GameManager's current score earns.
  int GetStarsLevel() const;
  int GetStarsLevel(int score) const;
  int GetMaxLevel() const;
  void ZeroMat();
  void SetBlockMaterial(engine::GameObject& block, int index);

  // Why the last load failed, in one line naming the file ("Levels/3 line
  // 8: grid line shorter ..."); empty when it did not fail.
  std::string loadFailure() const;

private:
  void failLoad(int level, levels::LevelError error);
};
