#pragma once
// The real "Game" scene in the headless runtime, with level texts in
// memory, a memory store, scripted touches and the diagnostic log kept.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/analytics.h"
#include "engine/runtime.h"
#include "engine/scripted_ads.h"
#include "levels/levels_manager.h"
#include "play/ball_script.h"
#include "play/block_script.h"
#include "play/game_manager.h"
#include "play/paddle_script.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"

namespace play_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A grid line of ten two-character cells; cells not given are empty.
std::string gridRow(std::initializer_list<int> codes);
// A level text: header, then the grid lines (top row first).
std::string levelText(int limit, int star1, int star2, int star3,
                      const std::vector<std::string>& rows);
// One blue brick in the top row's last column: far from the paddle, so
// the level is not won by accident.
std::string quietLevel(int limit = 30);

// A sound controller that counts the effects asked of it.
class CountingSound : public SoundManager {
public:
  void PaddleSound() override { ++paddle; }
  void BrickSound() override { ++brick; }
  void BrickSound(TypeBrick kind) override {
    ++brick;
    bricks.push_back(kind);
  }
  void PickupSound(std::string_view tag) override { pickups.emplace_back(tag); }
  void BonusSound() override { ++bonus; }
  void PlayLoseSound() override { ++lose; }
  void PlayStar1() override { stars.push_back(1); }
  void PlayStar2() override { stars.push_back(2); }
  void PlayStar3() override { stars.push_back(3); }
  int paddle = 0, brick = 0, bonus = 0, lose = 0;
  std::vector<int> stars;           // the win popup's star sounds, in order
  std::vector<TypeBrick> bricks;    // the kinds of the bricks hit, in order
  std::vector<std::string> pickups; // the tags of the pickups caught, in order
};

class PlayGame {
public:
  // The levels a game has unless a test gives more.
  static constexpr int kLevels = 30;

  // Level texts by number; the levels from 1 to kLevels (or the highest
  // given) that are not given are quiet levels, so that a test plays a game
  // of as many levels as the shipped one. "CurrentLevel" is stored unless
  // it is 0.
  explicit PlayGame(std::map<int, std::string> levels = {{1, quietLevel()}}, int currentLevel = 1,
                    app::GameSceneSettings settings = {});

  // Builds the scene (again).
  void load();
  void frames(int n);
  void run(float seconds) { rt.run(seconds, kFrame); }
  // Runs until the first ball has grown in and waits for the launch.
  void untilStart();
  // Space key, one frame.
  void launch();
  // untilStart and launch.
  void play();

  // The finger, at a world x (touches are screen pixels).
  void touchDown(float worldX);
  void touchMove(float worldX);
  void touchUp(float worldX);

  GameManager& gm() const;
  LevelsManager& levels() const;
  engine::GameObject& paddle() const;
  PaddleScript& paddleScript() const;
  engine::GameObject& ball() const; // the tracked ball
  BallScript& ballScript() const;
  std::vector<engine::GameObject*> tagged(std::string_view tag) const;
  // A live brick (not a template) of the kind, or null.
  engine::GameObject* brickOfKind(TypeBrick kind) const;
  // Brick hits drop nothing from now on: no pickup templates, and each hit
  // made through hit() finds no tracked ball to copy.
  void noDrops();
  void hit(engine::GameObject& brick);
  // Puts a ball in free flight at a place with a velocity (Playing).
  void fly(engine::GameObject& ball, engine::Vec2 at, engine::Vec2 velocity);
  // Registers a counting sound controller kept across scenes; the scene's
  // own one then removes itself. Call before load().
  CountingSound& countSounds();
  // The interface controller of the scene.
  UiManager& ui() const;
  // Presses the button of the shown object of that name as a tap would;
  // false when it takes no press (hidden, or not interactable).
  bool press(std::string_view buttonName);
  // From Playing: scores and leaves no brick; one frame wins the level,
  // the next shows the interface's answer to it.
  void win(int score);
  // Lost as the returns running out loses, after exactly this much play.
  void loseAfter(float playSeconds);
  // A scripted ad network with the ad wrapper over it, kept across scenes.
  // Call before load().
  engine::ScriptedAdNetwork& scriptAds();
  // What reaches the engine's analytics channel from now on.
  engine::RecordingAnalytics& recordEngineAnalytics();
  bool logged(std::string_view line) const;
  int loggedCount(std::string_view line) const;
  // Half the visible width.
  float halfWidth();

  engine::Runtime rt;
  engine::MemoryResources* resources;
  engine::MemoryStore* store;
  engine::ScriptedInput* input;
  std::vector<std::string> log;

private:
  float screenX(float worldX);
  app::GameSceneSettings settings_;
};

} // namespace play_test
