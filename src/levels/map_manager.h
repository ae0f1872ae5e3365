#pragma once
// The level map's controller: numbers the hand-made block of level buttons
// and repeats it upwards until every level has a button, marks the highest
// level reached, runs the play popup, the settings panel with the two
// sound switches, the way back to the start screen and the rate button,
// and shows the gold.
#include <cstdint>
#include <vector>

#include "engine/runtime.h"
#include "engine/widgets.h"
#include "levels/level.h"

class Map_Manager : public engine::BehaviourOf<Map_Manager> {
public:
  static engine::Ref<Map_Manager> Instance;
  static constexpr float kMarkerSeconds = 1.2f;
  static constexpr int kRateButtonLevel = 6; // shown once this level is unlocked
  static constexpr int kFirstTargetLevel = 30;
  static constexpr int kBoosterReturns = 5; // what the returns booster adds

  // --- Set up in the scene ----------------------------------------------------
  std::vector<engine::Ref<Level>> LevelsButtons; // the hand-made block, in level order
  engine::SpriteId star = engine::kNoSprite, starempty = engine::kNoSprite;
  engine::SpriteId lockLevel = engine::kNoSprite, levelUnlock = engine::kNoSprite,
                   levelCurrent = engine::kNoSprite;
  engine::Ref<engine::Label> levelText, targetScore; // play popup
  engine::ObjRef star1, star2, star3;                // play popup: the full stars
  engine::ObjRef playPanel, settings;
  engine::ObjRef allLevels; // parent of the repeated buttons
  engine::ObjRef _rateUsButton;
  engine::Ref<engine::Label> Gold;
  engine::SpriteId _soundOn = engine::kNoSprite, _soundOff = engine::kNoSprite;
  engine::SpriteId _musicOn = engine::kNoSprite, _musicOff = engine::kNoSprite;
  engine::Ref<engine::Button> _soundButton, _musicButton; // faces: their Image
  // The daily bonus calendar: the back key closes it first.
  engine::ObjRef _dailyBonusPanel;
  std::int32_t maxLevel = 0; // levels to show; counted down while the map is built
  float DistanceBetweenBtn = 0;

  // --- Computed ---------------------------------------------------------------
  std::int32_t DuplicateTimes = 0;
  std::int32_t currentLevel = 0;

  void start() override;
  void update(float dt) override;
  // The gold, after every frame update: a purchase or a claim shows at once.
  void lateUpdate(float dt) override;

  // Button handlers.
  void OnClickLevels(engine::GameObject& level);
  void ClosePlay();
  void PlayGame();
  void ShowCloseSettings();
  void SoundClick();
  void MusicClick();
  void GoToStart();
  void RateUs();

  // Every level button in level order (the hand-made ones, then the copies).
  const std::vector<engine::Ref<Level>>& buttons() const { return buttons_; }
  // The button of level n, or null.
  Level* buttonOf(int n) const;

private:
  void buildButtons();
  void markCurrent(int last);
  void showReturns(); // the play popup's returns figure
  std::vector<engine::Ref<Level>> buttons_;
  int shownGold_ = -1;
  int shownReturns_ = -1;
  bool goldShown_ = false;
};
