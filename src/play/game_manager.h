#pragma once
// The level in play: its state machine, the launch, the win and the loss,
// the score and counters, the timed effects (fire mode, paddle size), and
// the handlers every contact of the level ends in.
#include <cstdint>

#include "engine/runtime.h"
#include "play/effect_clock.h"
#include "play/game_state.h"

class ObjectPool;
class UiManager;

class GameManager : public engine::BehaviourOf<GameManager> {
public:
  GameState CurrentGameState = GameState::PreStart;
  static engine::Ref<GameManager> Instance;

  // Set up in the scene.
  engine::ObjRef ballInstance;                                // the ball template
  engine::ObjRef paddle;                                      // carries PaddleScript
  engine::ObjRef ball;                                        // the tracked ball
  engine::ObjRef BStar, BSuperStar, BFireball, BScale, BLive; // pickup templates

  std::int32_t Score = 0;
  std::int32_t bricksNumber = 0;
  std::int32_t startBricks = 0;
  std::int32_t maxLevel = 30; // the last level (levels::lastLevel, set up with the scene)
  bool paddleIsLarge = false;
  std::int32_t CountBalls = 0;
  float TimeGameplay = 0;

  engine::Ref<UiManager> uiManager;
  engine::ObjRef tutorialFinger;
  engine::Ref<ObjectPool> _textScorePooling;

  void awake() override;
  void update(float dt) override;
  // The play time counts while the level is in play.
  bool animating() const override { return CurrentGameState == GameState::Playing; }

  void StartGame();
  void CreateBall();
  void RestBallPaddle();
  void SaveLevel();

  void ChangeFireBalls();
  void becomeBrickToTrigger(bool flag);
  void PaddleLarge();
  void ReturnPaddleScale();

  void BallCollider(engine::GameObject& other);
  void PaddleCollider(engine::GameObject& other);
  void FloorCollider(engine::GameObject& other);

  // Once the level is won, nothing in the attempt can lose it or record it
  // again: no loss, no continue, no second save.
  bool levelWon() const { return _levelWon; }
  // Game time less the time the level stood paused: what timed effects
  // count down on.
  double effectTime() const { return _effectClock.now(rt().time()); }

  void ChanceToBonus(engine::Vec3 position);
  void MakeEasyChanceForStart(engine::Vec3 position);
  void MakeNormalChanceForStart(engine::Vec3 position);
  void ShootScorePopup(engine::Vec3 position, int score);

  // The drops a brick hit can give.
  enum class Drop { Star, SuperStar, Live, FireBall, LargePaddle, ExtraBall };
  struct Draw {
    int oneIn; // the draw hits with probability 1 / oneIn
    Drop drop;
  };

private:
  bool isRegistered() const { return Instance.get() == this; }
  // The last countable brick is gone: won, or about to be at this frame's
  // check, which a loss in the same frame must not undo.
  bool winReached() const {
    return _levelWon || (CurrentGameState == GameState::Playing && bricksNumber <= 0);
  }
  void endEffectAfter(EffectClock::End end, float seconds);
  void startPlay(); // the first ball and the boosters bought for this level
  void launchIfAsked();
  void pulseIfTapped(); // a tap while the ball grows in
  void checkWinAndLoss();
  void remindOfLevel(int level);
  void drawBonus(const Draw* table, int count, engine::Vec3 position);
  void dropBonus(Drop drop, engine::Vec3 position);
  void dropExtraBall(engine::Vec3 position);
  engine::GameObject* trackedBall();

  bool _levelWon = false;
  EffectClock _effectClock;
};
