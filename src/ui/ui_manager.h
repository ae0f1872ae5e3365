#pragma once
// The in-level interface controller: the heads-up display and its star
// progress, the win popup with its counting score and stars, the rate-us
// prompt, the lose popup with the rewarded continue, retry, the flight of
// caught bonuses to their counters, pause, and the two sound switches.
// Every widget it drives is set up in the scene.
#include <array>
#include <cstdint>

#include "engine/runtime.h"
#include "engine/widgets.h"

class UiManager : public engine::BehaviourOf<UiManager> {
public:
  static engine::Ref<UiManager> Instance;
  // The returns counter's resting scale: its pulse grows from it and
  // settles back on it.
  static constexpr float kLimitRestScale = 0.5f;

  // --- Set up in the scene --------------------------------------------------
  engine::Ref<engine::Slider> _sliderBar; // star progress: score of the third star
  engine::Ref<engine::Label> _limit;      // returns left; rests at scale 0.5, pulses
  engine::Ref<engine::Label> _level;
  engine::Ref<engine::Label> _score;
  engine::Ref<engine::Label> _target; // the next star's threshold
  engine::Ref<engine::Label> _levelTextLose;
  engine::ObjRef _star1, _star2, _star3; // HUD stars, hidden at start

  engine::ObjRef _winCanvas, _loseCanvas, _pauseCanvas, _rewardCanvas, _rateUsCanvas;
  engine::ObjRef _endCanvas;                 // every level won; may be absent
  engine::Ref<engine::Label> _endStars;      // the stars of all levels, "41/90"
  std::array<engine::ObjRef, 3> _endCrown{}; // the ending's stars, lit one by one
  float mapTop = 0; // the map camera's height at the map's top (the ending's way back)
  engine::ObjRef _winStar1, _winStar2, _winStar3; // hidden until lit
  engine::Ref<engine::Label> _winScore;
  engine::Ref<engine::Label> _loseScore, _loseTarget, _loseBricks;
  engine::Ref<engine::Label> _loseTargetCaption; // which star _loseTarget is for; may be absent
  // Why the level was lost ("The ball fell", "No returns left"); may be absent.
  engine::Ref<engine::Label> _loseReason;
  // The balls in play, beside the returns on the bar; may be absent.
  engine::Ref<engine::Label> _balls;
  engine::Ref<engine::Button> _rewardButton, _againButton;
  engine::ObjRef _rewardSuccsess, _rewardUnSuccsess; // faces of the reward panel
  // On the failure face: another video for the continue; may be absent.
  engine::Ref<engine::Button> _watchAgainButton;

  engine::Ref<engine::ParticleBurst> scoreParticles, movesParticles; // may be absent

  engine::SpriteId _soundOn = engine::kNoSprite, _soundOff = engine::kNoSprite;
  engine::SpriteId _musicOn = engine::kNoSprite, _musicOff = engine::kNoSprite;
  engine::Ref<engine::Button> _soundButton, _musicButton; // faces: their Image
  // The pause panel's own switches, kept on the same faces; may be absent.
  engine::Ref<engine::Button> _pauseSoundButton, _pauseMusicButton;

  // --- Computed -------------------------------------------------------------
  std::int32_t _targetstar1 = 0, _targetstar2 = 0, _targetstar3 = 0;
  bool _watchRewarded = false; // a continue was granted in this scene
  bool _showedRateUs = false;  // the rate-us prompt is not to be shown

  void awake() override;
  void start() override;
  void update(float dt) override;
  // Leaving the app pauses a level in play; the back key pauses or resumes.
  void onApplicationPause(bool paused) override;

  // Heads-up display and win.
  engine::Sequence Init();
  void CheckTargetStars(std::int32_t scoreGame);
  void AnimationToLimit();
  void GameWin();
  void CloseRateUs();
  void ShowWinPopup();
  engine::Sequence ScoreRun(float time);
  engine::Sequence ShowAdDelay(float delay, int random);
  void NextLevel();
  void GoMap();
  // After the last level: the ending, where the next level would be. It
  // lights its stars one by one, counts up the stars of every level with a
  // fanfare, throws confetti, and its map button opens the map at its top.
  void ShowEnd();
  engine::Sequence EndRun(int stars, int total);
  // Seconds of the ending's star count.
  static constexpr float kEndCountSeconds = 1.6f;

  // Lose, continue and retry.
  void GameOver();
  void ShowRewarded();
  void ChangeAgainButton();
  void RewardCallback(bool result);
  void AgainLevel();
  void RetryLevel();
  // A video closed before its end: back to the lose popup and another
  // video, instead of only a restart.
  void WatchAgain();

  // Bonus flights, pause, switches.
  void CollectBonus(engine::GameObject& bonus);
  void ShowPause();
  void ContinueGame();
  void SoundClick();
  void MusicClick();

  // Whether a screen point lies on the interface (a button or an open
  // popup) rather than on the game, so that the touch is not also a launch.
  bool blocksTouch(engine::Vec2 screenPoint) const;
  // Whether one of the level's popups (win, lose, pause, reward, rate-us,
  // the end) is up.
  bool popupShown() const;

private:
  void onBack();
  void showNextStar(std::int32_t score); // the lose popup's target
  void offerAnotherVideo();              // the failure face's WATCH AGAIN
  // A switch's face on the HUD and on the pause panel alike.
  void showSoundFace(bool on);
  void showMusicFace(bool on);
};
