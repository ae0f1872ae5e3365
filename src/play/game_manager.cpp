/*
 * Runs one level from loading to win or loss. awake loads the field and startPlay sets a ball
 * growing on the paddle; when it is full size the state becomes Start, and a tap or the space key
 * launches it. From then on the ball, paddle and floor report contacts to the three Collider
 * methods, which change the score, the brick count, the ball count and the returns left.
 * checkWinAndLoss reads the bricks and returns on each update in play, while FloorCollider itself
 * declares the loss of the last ball. Timed effects end through _effectClock, which stands still
 * during a pause.
 */
#include "play/game_manager.h"

#include <array>
#include <string>

#include "levels/keys.h"
#include "levels/level_range.h"
#include "levels/level_reminder.h"
#include "levels/levels_manager.h"
#include "play/ball_script.h"
#include "play/block_script.h"
#include "play/effects.h"
#include "play/object_pool.h"
#include "play/paddle_script.h"
#include "play/tap_pulse.h"
#include "play/text_score_script.h"
#include "services/analytics_manager.h"
#include "ui/sound_manager.h"
#include "ui/ui_manager.h"

engine::Ref<GameManager> GameManager::Instance;

namespace {

using Drop = GameManager::Drop;
using Draw = GameManager::Draw;

// Draw tables, tried in order: the first draw that hits decides.
constexpr std::array<Draw, 6> kEasyDraws{{{40, Drop::FireBall},
                                          {24, Drop::LargePaddle},
                                          {50, Drop::Live},
                                          {10, Drop::Star},
                                          {14, Drop::SuperStar},
                                          {8, Drop::ExtraBall}}};
constexpr std::array<Draw, 6> kNormalDraws{{{75, Drop::FireBall},
                                            {30, Drop::LargePaddle},
                                            {60, Drop::Live},
                                            {12, Drop::Star},
                                            {18, Drop::SuperStar},
                                            {10, Drop::ExtraBall}}};
// Order counts as much as the numbers. ExtraBall is reached only when Star and SuperStar both
// miss, 14/15 times 27/28 or 0.9, so its 1 in 12 comes to 7.5 percent.
constexpr std::array<Draw, 6> kHardDraws{{{15, Drop::Star},
                                          {28, Drop::SuperStar},
                                          {12, Drop::ExtraBall},
                                          {38, Drop::LargePaddle},
                                          {125, Drop::FireBall},
                                          {80, Drop::Live}}};

constexpr float kBallRise = 0.55f;   // a new ball sits this far above the paddle
constexpr float kGrowDelay = 0.5f;   // a new ball grows in after this...
constexpr float kGrowSeconds = 1.5f; // ...over this
constexpr float kBoosterFireSeconds = 15.0f;
constexpr float kPickupFireSeconds = 10.0f;
constexpr float kLargePaddleSeconds = 35.0f;

constexpr int kGoldPoints = 100, kSilverPoints = 50, kBronzePoints = 30, kBrickPoints = 20;
constexpr int kStarPoints = 100, kSuperStarPoints = 200;

// Accepts null, so callers can pass the result of a handle that no longer finds its object.
BallScript* ballScriptOf(engine::GameObject* o) { return o ? o->get<BallScript>() : nullptr; }

} // namespace

// --- Start-up ----------------------------------------------------------------

void GameManager::awake() {
  // One controller per level; one left over from a gone scene reads absent.
  if (Instance) return;
  Instance = self();
  CurrentGameState = GameState::PreStart;

  engine::Store& store = rt().store();
  // A stored level of 0 means none has been set yet; play begins at level 1.
  if (keys::CurrentLevel.get(store) == 0) keys::CurrentLevel.set(store, 1);
  const int level = levels::currentLevel(store, maxLevel, rt().log());
  rt().setTargetFrameRate(60);
  if (SoundManager* sound = SoundManager::Instance.get()) sound->MusicFor(level);

  LevelsManager* levels = LevelsManager::Instance.get();
  // Leaving here keeps the state at PreStart with no ball, so taps do nothing and no win or loss
  // is checked.
  if (!levels) return;
  levels->GetLevel(level);
  if (!levels->isReady) {
    // The loader has said why; without a field there is nothing to play.
    rt().log().line("GameManager: level ", level, " did not load; play does not start");
    return;
  }
  if (levels->LevelNumber >= 6 && tutorialFinger) tutorialFinger->setActive(false);
  // Must be set before play starts, because checkWinAndLoss takes a count of zero for a win.
  bricksNumber = startBricks = levels->SumBricks;
  startPlay();
}

void GameManager::startPlay() {
  engine::Store& store = rt().store();
  // The booster only shows its effect here. Its key stays at 1 until StartGame spends it and
  // starts the timer, so waiting on the paddle costs none of its time.
  if (keys::Paddle.get(store) == 1) {
    if (auto* p = paddle ? paddle->get<PaddleScript>() : nullptr) p->PaddleExtraLarge();
    paddleIsLarge = true;
  }
  // The ball has to exist before the fire booster below can light it.
  CreateBall();
  if (keys::Fireball.get(store) == 1) {
    if (auto* b = ballScriptOf(ball.get())) b->SetFireBall(true);
    becomeBrickToTrigger(true);
  }
  if (keys::Limit.get(store) == 1) {
    // Unlike the other two boosters this one is spent at once: its five extra returns have no
    // timer to wait for.
    keys::Limit.set(store, 0);
    if (auto* levels = LevelsManager::Instance.get()) levels->LimitLevel += 5;
  }
}

void GameManager::CreateBall() {
  // FloorCollider counts down from this, so it goes back to one whenever play starts over with a
  // single ball.
  CountBalls = 1;
  if (!ballInstance || !paddle) return;
  engine::GameObject& b = rt().spawn(*ballInstance, paddle->position(), 0);
  ball = b.handle();
  // As the paddle's child the ball moves with it until StartGame lets it go.
  b.setParent(paddle.get(), true);
  b.setPosition(b.position() + engine::Vec3{0, kBallRise, 0});
  // Read before the scale is set to zero, since it is the size the tween grows back to.
  const engine::Vec3 full = b.localScale();
  b.setLocalScale({0, 0, 0});
  rt().tweens()
      .scale(b, full, kGrowSeconds)
      .delay(kGrowDelay)
      .ease(engine::Ease::OutBounce)
      .onComplete([gm = self()] {
        // Launching is possible only from this state, so the player waits 2 seconds after the
        // spawn: 0.5 of delay and 1.5 of growth. The callback holds a handle and checks it,
        // because the controller may be gone by then.
        if (gm) gm->CurrentGameState = GameState::Start;
      });
}

// --- Frame update ------------------------------------------------------------

void GameManager::update(float dt) {
  if (!isRegistered()) return;
  // A paused level holds its effects too: their time runs only outside it.
  if (CurrentGameState == GameState::Pause)
    _effectClock.countPaused(dt);
  else
    _effectClock.runDue(*this, rt().time());
  // Due effects have already ended at this point, so the state handlers see the field as it stands
  // after them.
  switch (CurrentGameState) {
  case GameState::Playing:
    TimeGameplay += dt;
    checkWinAndLoss();
    break;
  case GameState::Start: launchIfAsked(); break;
  case GameState::PreStart:
  case GameState::Again: pulseIfTapped(); break;
  default: break;
  }
}

void GameManager::checkWinAndLoss() {
  if (bricksNumber <= 0) {
    // A loss in the same frame (returns run out as the last brick goes)
    // does not undo the win: the win stands and is recorded once.
    if (!_levelWon) {
      // Stays set from here on: it keeps the win from being saved twice and makes RestBallPaddle
      // refuse to continue.
      _levelWon = true;
      SaveLevel();
    }
    CurrentGameState = GameState::Won;
    // Bricks of kind block are not broken by BallCollider and do not hold up the win, so those
    // still standing are cleared here.
    for (Block_Script* brick : rt().findAll<Block_Script>()) brick->gameObject().destroy();
    return;
  }
  const LevelsManager* levels = LevelsManager::Instance.get();
  // Zero is still in play: with 3 returns left, the third brings the limit to 0 and only the
  // fourth, at -1, loses the level.
  if (levels && levels->LimitLevel < 0) {
    for (engine::GameObject* b : rt().findWithTag("Ball")) b->destroy();
    CurrentGameState = GameState::Lose;
  }
}

void GameManager::launchIfAsked() {
  const engine::InputState& input = rt().input();
  if (input.spaceDown()) StartGame();
  // Only the first finger counts, and only in the frame it lifts, so holding or dragging does not
  // launch the ball.
  if (input.touchCount() == 0 || input.touch(0).phase != engine::TouchPhase::Ended) return;
  // A tap on a button is the button's, not a launch.
  if (uiManager && uiManager->blocksTouch(input.touch(0).position)) return;
  StartGame();
}

void GameManager::pulseIfTapped() {
  // Too early to launch: the ball shows that it heard the tap.
  const engine::InputState& input = rt().input();
  // Space and tap are merged into one flag, so both in one frame give a single pulse. With no UI
  // manager every tap counts.
  bool tapped = input.spaceDown();
  if (input.touchCount() > 0 && input.touch(0).phase == engine::TouchPhase::Ended)
    tapped = tapped || !uiManager || !uiManager->blocksTouch(input.touch(0).position);
  if (!tapped) return;
  if (engine::GameObject* b = ball.get())
    if (auto* pulse = b->get<TapPulse>()) pulse->pulse();
}

void GameManager::StartGame() {
  engine::GameObject* b = ball.get();
  BallScript* script = ballScriptOf(b);
  // Without a ball the state stays at Start and the boosters stay unspent.
  if (!script) return;
  script->StartBall();
  if (engine::RigidBody* body = b->body()) body->setType(engine::BodyType::Dynamic);
  // Freed with its world placement kept, so the ball flies on from where it sat. BallRest takes
  // the missing parent as the sign of the launch.
  b->setParent(nullptr, true);
  CurrentGameState = GameState::Playing;

  engine::Store& store = rt().store();
  // The boosters bought for this level are spent together.
  const auto batch = store.batch();
  if (keys::Fireball.get(store) == 1) {
    // Cleared so that the next level does not start with the booster again. The flame has been lit
    // since startPlay, but its 15 seconds count from the launch.
    keys::Fireball.set(store, 0);
    endEffectAfter(&GameManager::ChangeFireBalls, kBoosterFireSeconds);
  }
  if (keys::Paddle.get(store) == 1) {
    keys::Paddle.set(store, 0);
    endEffectAfter(&GameManager::ReturnPaddleScale, kLargePaddleSeconds);
  }
}

// --- Win ---------------------------------------------------------------------

void GameManager::SaveLevel() {
  LevelsManager* levels = LevelsManager::Instance.get();
  if (!levels) return;
  engine::Store& store = rt().store();
  // Everything the win changes, the reminder's id included, is saved together.
  const auto batch = store.batch();
  const int n = levels->LevelNumber;

  const int stars = levels->GetStarsLevel();
  const auto levelKey = keys::Level(n);
  const int best = levelKey.get(store);
  // The key holds stars plus one, so that 1 can mean open but not won. A two-star win stores 3; a
  // later one-star win would store 2 and is ignored.
  if (best <= 1 || stars + 1 > best) levelKey.set(store, stars + 1);

  const auto nextKey = keys::Level(n + 1);
  // Opens the next level only if it is still locked; writing 1 regardless would wipe the stars of
  // a level already won.
  if (nextKey.get(store) == 0) nextKey.set(store, 1);

  // After the last level there is no next one to set a limit or a reminder for, so only the finish
  // is reported.
  if (n >= maxLevel) {
    if (auto* analytics = rt().services().engineAnalytics.get())
      analytics->send("finish_levels", {{"Levels", n}, {"Coins", keys::Gold.get(store)}});
    return;
  }

  const auto nextLimit = keys::TargetLevel(n + 1);
  // Filled in once; a limit already stored for the next level is kept.
  if (nextLimit.get(store) == 0) nextLimit.set(store, levels->GetDataLevel(n + 1));

  keys::CurrentLevel.set(store, levels::currentLevel(store, maxLevel, rt().log()) + 1);
  const int current = keys::CurrentLevel.get(store);
  const int last = keys::LastLevel.get(store);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.get()) analytics->LevelUp(current);
  // LastLevel is the furthest level reached. Replaying level 3 with LastLevel at 9 gives a current
  // level of 4, so neither the record nor the reminder changes.
  if (current > last) {
    keys::LastLevel.set(store, current);
    if (current >= 1) remindOfLevel(current);
  }
}

void GameManager::remindOfLevel(int level) {
  engine::Notifier* notifier = rt().services().notifier.get();
  if (!notifier) return;
  engine::Store& store = rt().store();
  const int pending = keys::NotifyLevelId.get(store);
  // The old reminder has to be cancelled before its id is overwritten below, as nothing could
  // reach it afterwards. An id below 1 means none is pending.
  if (pending >= 1) notifier->cancel(pending);
  keys::NotifyLevelId.set(store, scheduleLevelReminder(rt(), level));
}

// --- Continue ----------------------------------------------------------------

void GameManager::RestBallPaddle() {
  if (_levelWon) return; // a won level has nothing to continue
  for (engine::GameObject* b : rt().findWithTag("Ball")) b->destroy();
  // The old balls go first, then CreateBall makes the new one and resets the count.
  // ChangeFireBalls puts out any flame and makes the bricks solid again. The state is Again, not
  // Start, because the new ball still has to grow in; its tween then allows the launch.
  CreateBall();
  ChangeFireBalls();
  CurrentGameState = GameState::Again;
}

// --- Timed effects -----------------------------------------------------------

void GameManager::endEffectAfter(EffectClock::End end, float seconds) {
  // The time is counted in unpaused seconds: a 10-second effect with a 4-second pause in it ends
  // 14 seconds of game time after it began.
  _effectClock.schedule(end, seconds, rt().time());
}

void GameManager::ChangeFireBalls() {
  // Puts out every ball, whichever pickup lit it. With pickups at 0 and 6 seconds, the first end
  // at 10 stops the fire and the second at 16 finds nothing left to do, so running this twice must
  // stay harmless.
  for (engine::GameObject* b : rt().findWithTag("Ball"))
    if (auto* script = b->get<BallScript>()) script->SetFireBall(false);
  becomeBrickToTrigger(false);
}

void GameManager::becomeBrickToTrigger(bool flag) {
  for (engine::GameObject* brick : rt().findWithTag("Brick")) {
    const Block_Script* script = brick->getInChildren<Block_Script>();
    // Bricks of kind block stay solid even for a fireball. Trapped balls pass them by another way,
    // ChangeBrickToTigger in BallScript.
    if (script && script->CurrentType == TypeBrick::block) continue;
    // A sensor lets the ball straight through; the hit then arrives by onOverlapBegin instead of
    // onContactBegin, and both end in BallCollider.
    if (engine::Collider* box = brick->box()) box->setSensor(flag);
  }
}

void GameManager::PaddleLarge() {
  if (auto* p = paddle ? paddle->get<PaddleScript>() : nullptr) p->PaddleLarge();
  paddleIsLarge = true;
}

void GameManager::ReturnPaddleScale() {
  rt().log().write("ReturnPaddleScale");
  if (auto* p = paddle ? paddle->get<PaddleScript>() : nullptr) p->PaddleRegular();
  // Lets the next LargePaddle pickup start a timer of its own again.
  paddleIsLarge = false;
}

// --- Contacts ----------------------------------------------------------------

void GameManager::BallCollider(engine::GameObject& other) {
  // The ball reports everything it touches, walls and paddle included; only bricks matter here.
  if (!other.compareTag("Brick")) return;
  Block_Script* brick = other.getInChildren<Block_Script>();
  SoundManager* sound = SoundManager::Instance.get();
  if (!brick) {
    if (sound) sound->BrickSound();
    return;
  }
  if (sound) sound->BrickSound(brick->CurrentType); // the kind it was before this hit
  const engine::Vec3 at = other.position();
  switch (brick->CurrentType) {
  case TypeBrick::block: return;
  // The hard kinds score on every hit but leave bricksNumber alone; only the break in the default
  // case lowers it.
  case TypeBrick::gold:
    brick->HitMe();
    Score += kGoldPoints;
    ShootScorePopup(at, kGoldPoints);
    return;
  case TypeBrick::silver:
    brick->HitMe();
    Score += kSilverPoints;
    ShootScorePopup(at, kSilverPoints);
    return;
  case TypeBrick::bronze:
    ChanceToBonus(at);
    brick->HitMe();
    Score += kBronzePoints;
    ShootScorePopup(at, kBronzePoints);
    return;
  default:
    // A brick already broken this frame is not scored again.
    if (!brick->IsExplosion) {
      ChanceToBonus(at);
      ShootScorePopup(at, kBrickPoints);
      // Must happen once per brick: counting one twice would reach zero with a brick still
      // standing, and checkWinAndLoss would call that a win.
      --bricksNumber;
      brick->PlayAnimation();
      Score += kBrickPoints;
    }
    other.destroy();
    return;
  }
}

void GameManager::PaddleCollider(engine::GameObject& other) {
  const std::string& tag = other.tag();
  SoundManager* sound = SoundManager::Instance.get();
  // Everything except a ball is a pickup, so only those flash the paddle and play the pickup
  // sound.
  if (tag != "Ball") {
    if (Effects* fx = Effects::Instance.get()) fx->PaddleFlash();
    if (sound) sound->PickupSound(tag);
  }
  if (tag == "Live") {
    if (uiManager) uiManager->CollectBonus(other);
  } else if (tag == "Star") {
    Score += kStarPoints;
    ShootScorePopup(other.position(), kStarPoints);
    if (uiManager) uiManager->CollectBonus(other);
  } else if (tag == "SuperStar") {
    ShootScorePopup(other.position(), kSuperStarPoints);
    if (!uiManager) return;
    uiManager->CollectBonus(other);
    Score += kSuperStarPoints;
  } else if (tag == "Ball") {
    if (sound) sound->PaddleSound();
    // Each ball that comes back spends a return, so extra balls use up the limit faster. The loss
    // itself is decided in the next update.
    if (auto* levels = LevelsManager::Instance.get()) levels->LimitLevel -= 1;
  } else if (tag == "FireBall") {
    const std::vector<engine::GameObject*> balls = rt().findWithTag("Ball");
    if (!ball)
      if (auto* b = ballScriptOf(trackedBall())) b->SetFireBall(true);
    for (engine::GameObject* b : balls)
      if (auto* script = b->get<BallScript>()) script->SetFireBall(true);
    endEffectAfter(&GameManager::ChangeFireBalls, kPickupFireSeconds);
    other.destroy();
    becomeBrickToTrigger(true);
  } else if (tag == "LargePaddle") {
    rt().log().write("LargePaddle ");
    // Tested before PaddleLarge sets the flag. A second pickup while the paddle is large adds no
    // time: caught at 0 and 30 seconds, the effect still ends at 35.
    if (!paddleIsLarge) endEffectAfter(&GameManager::ReturnPaddleScale, kLargePaddleSeconds);
    PaddleLarge();
    other.destroy();
  }
}

void GameManager::FloorCollider(engine::GameObject& other) {
  if (!other.compareTag("Ball")) {
    other.destroy(); // a missed pickup
    return;
  }
  // Kept as a count because a tag search can still find a ball destroyed in this same frame.
  --CountBalls;
  other.destroy();
  if (CountBalls <= 0) {
    CountBalls = 1;
    // A ball that falls once the last brick is gone (in the same frame or
    // after the win) loses nothing.
    if (winReached()) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLoseSound();
    CurrentGameState = GameState::Lose;
  } else {
    // May find the ball being removed this frame; its next use looks again.
    engine::GameObject* any = rt().findOneWithTag("Ball");
    // The ball that fell may have been the tracked one, so another is looked up for the fireball
    // and extra ball drops to work from.
    ball = any ? any->handle() : nullptr;
  }
}

// --- Bonus drops -------------------------------------------------------------

void GameManager::ChanceToBonus(engine::Vec3 position) {
  const LevelsManager* levels = LevelsManager::Instance.get();
  // Without a levels manager the level counts as 1, which selects the easy table.
  const int level = levels ? levels->LevelNumber : 1;
  if (level <= 10)
    MakeEasyChanceForStart(position);
  else if (level <= 30)
    MakeNormalChanceForStart(position);
  else
    drawBonus(kHardDraws.data(), static_cast<int>(kHardDraws.size()), position);
}

void GameManager::MakeEasyChanceForStart(engine::Vec3 position) {
  drawBonus(kEasyDraws.data(), static_cast<int>(kEasyDraws.size()), position);
}

void GameManager::MakeNormalChanceForStart(engine::Vec3 position) {
  drawBonus(kNormalDraws.data(), static_cast<int>(kNormalDraws.size()), position);
}

void GameManager::drawBonus(const Draw* table, int count, engine::Vec3 position) {
  // At most one bonus falls per call. Each entry is drawn only if those before it missed: in the
  // easy table FireBall has 1 in 40, or 2.5 percent, and LargePaddle 39/40 times 1/24, about 4.1
  // percent.
  for (int i = 0; i < count; ++i)
    if (rt().random().range(0, table[i].oneIn) == 0) {
      dropBonus(table[i].drop, position);
      return;
    }
}

engine::GameObject* GameManager::trackedBall() {
  // The handle reads empty once its ball is gone, so it is renewed here on demand; the result is
  // null when no ball is left.
  if (!ball)
    if (engine::GameObject* any = rt().findOneWithTag("Ball")) ball = any->handle();
  return ball.get();
}

void GameManager::dropBonus(Drop drop, engine::Vec3 position) {
  auto spawnCopy = [&](const engine::ObjRef& source) {
    // A pickup with no template set simply does not drop.
    if (source) rt().spawn(*source, position, 0);
  };
  switch (drop) {
  case Drop::Star: spawnCopy(BStar); return;
  case Drop::SuperStar: spawnCopy(BSuperStar); return;
  case Drop::Live: spawnCopy(BLive); return;
  case Drop::LargePaddle: spawnCopy(BScale); return;
  case Drop::FireBall: {
    // No fireball while the tracked ball already burns.
    const BallScript* b = ballScriptOf(trackedBall());
    // With no ball to be found nothing drops either.
    if (b && !b->isFireBall) spawnCopy(BFireball);
    return;
  }
  case Drop::ExtraBall: dropExtraBall(position); return;
  }
}

void GameManager::dropExtraBall(engine::Vec3 position) {
  if (!ball) {
    trackedBall(); // no extra ball this time
    return;
  }
  // Counted so that losing one of several balls does not end the level; each copy is taken off
  // again in FloorCollider.
  ++CountBalls;
  engine::GameObject& copy = rt().spawn(*ball, position, 0);
  if (auto* script = copy.get<BallScript>()) {
    script->MoveFireBehindBall();
    script->StartBall();
  }
  engine::Physics& physics = rt().physics();
  const int layer = physics.layer("Ball");
  // Lets balls pass through each other. The setting is for the whole layer, so it covers the balls
  // already in play, and repeating it for each extra ball changes nothing.
  physics.setLayerCollision(layer, layer, false);
}

// --- Score popups ------------------------------------------------------------

void GameManager::ShootScorePopup(engine::Vec3 position, int score) {
  ObjectPool* pool = _textScorePooling.get();
  if (!pool) return;
  engine::GameObject* label = pool->GetObject();
  // With no label to be had the popup is skipped; the points are unaffected, as the callers add
  // them to Score themselves.
  if (auto* text = label ? label->get<TextScoreScript>() : nullptr)
    text->PlayTextScore(position, score);
}
