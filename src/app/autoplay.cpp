#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/command_line.h"
#include "app/level_results.h"
#include "engine/tap_layer.h"
#include "engine/widgets.h"
#include "levels/keys.h"
#include "levels/levels_manager.h"
#include "play/block_script.h"
#include "play/game_manager.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

// A player looks at a popup (the count, the stars) before tapping on.
constexpr int kReadPopupFrames = 90;
// A popup that leads nowhere within this long is reported.
constexpr double kLeaveSeconds = 20.0;
// The start screen and the map lead into a level within this long (the
// longest map scrolled from end to end included).
constexpr double kFrontDoorSeconds = 600.0;

// A shown object of that name in the subtree (popup buttons, looked up once
// a level is decided).
const engine::GameObject* findShown(const engine::GameObject* root, std::string_view name) {
  if (!root || !root->activeSelf()) return nullptr;
  if (root->name() == name) return root;
  for (const engine::GameObject* c : root->children())
    if (const engine::GameObject* o = findShown(c, name)) return o;
  return nullptr;
}

bool shown(const engine::ObjRef& o) { return o && o->activeInHierarchy(); }

// The button running that handler that a tap reaches now, if one does:
// found by what it does, not by its name or its panel.
const engine::GameObject* reachableRunning(const engine::Runtime& rt, std::string_view handler) {
  for (engine::Button* b : engine::buttonsRunning(rt, handler))
    if (engine::reachOf(rt, *b).reach == engine::Reach::Reachable) return &b->gameObject();
  return nullptr;
}

// Where a ball moving at (x, y) with velocity v crosses height `atY`,
// bouncing between the side walls.
float crossing(engine::Vec2 p, engine::Vec2 v, float atY, float left, float right) {
  const float t = (p.y - atY) / -v.y;
  float x = p.x + v.x * t;
  const float span = right - left;
  if (span <= 0) return p.x;
  float u = std::fmod(x - left, 2 * span);
  if (u < 0) u += 2 * span;
  return left + (u <= span ? u : 2 * span - u);
}

// A box shape's size in the world: its own size times the object's scale.
engine::Vec2 worldSize(const engine::GameObject& o, const engine::Collider& box) {
  const engine::Vec3 s = o.lossyScale();
  return {box.size().x * std::fabs(s.x), box.size().y * std::fabs(s.y)};
}

} // namespace

engine::Vec2 Bot::toScreen(float worldX) const {
  const auto& cam = rt_.camera();
  engine::Vec2 s = cam.worldToScreen({worldX, cam.position.y, 0}, rt_.screen());
  s.x = std::clamp(s.x, 0.0f, static_cast<float>(rt_.screen().width));
  s.y = rt_.screen().height * 0.15f; // a thumb near the bottom of the screen
  return s;
}

void Bot::press(float worldX) {
  in_->down(toScreen(worldX));
  down_ = true;
  framesSinceDown_ = 0;
}

void Bot::moveTo(float worldX) { in_->move(toScreen(worldX)); }

void Bot::lift() {
  in_->up(toScreen(0));
  down_ = false;
}

AimField Bot::field(float radius) const {
  const float halfW = static_cast<float>(rt_.camera().visibleWidth(rt_.screen()) / 2);
  AimField f{-halfW + radius, halfW - radius, rt_.camera().orthographicSize - radius, {}};
  // The wall is looked up by name once per level, not at every return.
  if (!topWall_)
    if (const engine::GameObject* top = rt_.find("TopWall")) topWall_ = top->handle();
  if (const engine::GameObject* top = topWall_.get()) {
    for (const engine::Collider& c : top->colliders())
      f.ceiling = top->position().y + c.offset().y * top->lossyScale().y -
                  worldSize(*top, c).y / 2 - radius;
  }
  rt_.forEachWithTag("Brick", [&](engine::GameObject& b) {
    const engine::Collider* box = b.box();
    auto* script = b.getInChildren<Block_Script>();
    if (!box || !script || b.removalRequested()) return;
    const engine::Vec3 p = b.position();
    const engine::Vec2 size = worldSize(b, *box);
    const engine::Vec2 half{size.x / 2 + radius, size.y / 2 + radius};
    f.boxes.push_back({{p.x - half.x, p.y - half.y},
                       {p.x + half.x, p.y + half.y},
                       script->CurrentType != TypeBrick::block});
  });
  return f;
}

float Bot::planReturn(float hitX, float paddleY, float paddleWidth, float contact, float radius,
                      float speed) {
  // A return leaves along (ball - paddle centre): try the places on the
  // paddle and keep one whose path meets a brick it can break.
  const AimField f = field(radius);
  const float limit = paddleWidth * 0.42f;
  constexpr int kSteps = 12;
  std::vector<float> good;
  for (int k = -kSteps; k <= kSteps; ++k) {
    const float off = limit * static_cast<float>(k) / kSteps;
    const engine::Vec2 dir = engine::Vec2{off, contact}.normalized();
    if (dir.y * speed <= 0.85f) continue; // too flat: the ball would be sent up at random
    if (traceAim(f, {hitX, paddleY + contact}, dir) >= 0) good.push_back(off);
  }
  if (good.empty()) return random_.range(-limit, limit);
  return good[static_cast<std::size_t>(random_.range(0, static_cast<int>(good.size())))];
}

float Bot::targetX() {
  auto* gm = GameManager::Instance.get();
  engine::GameObject* paddle = gm ? gm->paddle.get() : nullptr;
  if (!paddle) return 0;
  const float paddleY = paddle->position().y;
  const engine::Collider* box = paddle->box();
  const engine::Vec2 size = box ? worldSize(*paddle, *box) : engine::Vec2{1.0f, 0.1f};
  const float width = size.x, halfHeight = size.y / 2;
  const float halfW = static_cast<float>(rt_.camera().visibleWidth(rt_.screen()) / 2);

  float bestT = 1e9f, bestX = paddle->position().x, contact = halfHeight;
  float bestRadius = 0, bestSpeed = 0;
  rt_.forEachWithTag("Ball", [&](engine::GameObject& ball) {
    const engine::RigidBody* body = ball.body();
    const engine::Collider* shape = ball.circle();
    if (!body || !shape) return;
    const float radius = shape->radius() * std::fabs(ball.lossyScale().x);
    const engine::Vec2 v = body->velocity();
    const engine::Vec2 p = ball.position().xy();
    if (v.y >= -0.05f || p.y < paddleY) return;
    const float t = (p.y - paddleY) / -v.y;
    if (t < bestT) {
      bestT = t;
      contact = halfHeight + radius;
      bestRadius = radius;
      bestSpeed = v.length();
      bestX = crossing(p, v, paddleY + contact, -halfW + radius, halfW - radius);
    }
  });
  if (bestT < 1e9f) {
    // One plan per return, made when the ball is on its way down.
    if (bestT > 0.8f) {
      planned_ = false;
    } else if (!planned_) {
      offset_ = planReturn(bestX, paddleY, width, contact, bestRadius, bestSpeed);
      planned_ = true;
    }
    return bestX - (planned_ ? offset_ : 0.0f);
  }
  // No ball coming down: the last return is done with, so the next one
  // gets a plan of its own even when it comes back too soon to clear the
  // plan above (a ball bouncing between the paddle and a low block would
  // otherwise be sent the same way for ever). Meanwhile catch the lowest
  // falling pickup.
  planned_ = false;
  float lowest = 1e9f;
  float x = paddle->position().x;
  for (const auto& tag : {"Star", "SuperStar", "Live", "FireBall", "LargePaddle"})
    rt_.forEachWithTag(tag, [&](engine::GameObject& o) {
      const engine::Vec3 p = o.position();
      if (p.y > paddleY && p.y < lowest) {
        lowest = p.y;
        x = p.x;
      }
    });
  return x;
}

void Bot::tick(engine::InputPort& in) {
  const std::string& scene = rt_.sceneName();
  if (scene == "Start" || scene == "Map") return walker_.tick(in);
  in_ = &in;
  auto* gm = GameManager::Instance.get();
  const GameState state = gm ? gm->CurrentGameState : GameState::PreStart;
  // A ball on the paddle (a new level, again, a continue) starts a new
  // rally: the plan left from the last one was made for other bricks and
  // maybe a paddle of another size, which the new ball would then miss.
  if (state == GameState::PreStart || state == GameState::Again || state == GameState::Start)
    planned_ = false;
  if (state == GameState::Start) {
    // Tap to launch: down in one frame, lift in a later one.
    if (!down_)
      press(gm->paddle ? gm->paddle->position().x : 0);
    else if (++framesSinceDown_ >= 2)
      lift();
  } else if (state == GameState::Playing) {
    const float x = targetX();
    if (!down_)
      press(x);
    else
      moveTo(x);
  } else if (state == GameState::Won || state == GameState::Lose) {
    answerPopup(state);
  } else if (down_) {
    lift();
  }
  if (state != GameState::Won && state != GameState::Lose) framesDecided_ = 0;
  in_ = nullptr;
}

void AutoplayFinger::poll(engine::InputState& out) {
  port_.setScreenSize(
      {static_cast<float>(rt_.screen().width), static_cast<float>(rt_.screen().height)});
  bot_.tick(port_);
  tracker_.snapshot(out);
}

void Bot::tap(engine::Vec2 screenPoint) {
  in_->down(screenPoint);
  tapPoint_ = screenPoint;
  down_ = true;
  framesSinceDown_ = 0;
}

void Bot::answerPopup(GameState state) {
  if (down_) {
    // Lift where the finger came down, so the button takes the tap.
    if (++framesSinceDown_ >= 2) {
      in_->up(tapPoint_);
      down_ = false;
    }
    return;
  }
  if (!answersPopups || ++framesDecided_ < kReadPopupFrames) return;
  const UiManager* ui = UiManager::Instance.get();
  if (!ui) return;
  const engine::GameObject* button = nullptr;
  if (state == GameState::Won) {
    if (shown(ui->_rateUsCanvas))
      button = findShown(ui->_rateUsCanvas.get(), "CloseButton");
    else if (shown(ui->_endCanvas))
      // After the last level there is no next one: back to the map, which
      // leads on into a level as after a start.
      button = reachableRunning(rt_, "GoMap");
    else
      button = findShown(ui->_winCanvas.get(), "NextButton");
  } else if (shown(ui->_rewardCanvas)) {
    // Whichever face the video's outcome showed.
    button = findShown(ui->_rewardCanvas.get(), "ContinueButton");
    if (!button) button = findShown(ui->_rewardCanvas.get(), "RestartButton");
  } else if (shown(ui->_loseCanvas) && ui->_againButton && ui->_againButton->interactable)
    button = &ui->_againButton->gameObject();
  if (!button) return;
  if (auto at = engine::screenCenterOf(*button, rt_.screen())) {
    tap(*at);
    framesDecided_ = 0;
  }
}

// --- Level after level -------------------------------------------------------

AutoplayDriver::AutoplayDriver(engine::Runtime& rt, const AutoplayOptions& opt, std::ostream& out,
                               std::ostream& err)
    : rt_(rt), opt_(opt), out_(out), err_(err), bot_(rt, opt.seed),
      results_(std::make_unique<LevelResults>(rt)) {
  bot_.pickOnMap(opt.level);
}

AutoplayDriver::~AutoplayDriver() = default;

float AutoplayDriver::beforeStep(engine::InputPort& in, float measured) {
  if (!in.gameCovered()) bot_.tick(in);
  return measured;
}

bool AutoplayDriver::fail(const std::string& message) {
  err_ << "brickbreaker: " << message << '\n';
  code_ = kExitFailed;
  return false;
}

bool AutoplayDriver::afterStep(engine::InputPort& in) {
  const auto print = [&](const std::string& line) {
    out_ << line << '\n' << std::flush;
    ++played_;
    return !opt_.levels || played_ < *opt_.levels;
  };
  if (const auto line = results_->afterStep()) {
    decidedAt_ = rt_.time();
    return print(*line);
  }
  if (results_->timing()) {
    decidedAt_ = -1;
    if (!GameManager::Instance || !LevelsManager::Instance)
      return fail("the Game scene did not start");
    if (results_->frames() == 2 && !LevelsManager::Instance->isReady) {
      const LevelsManager& lm = *LevelsManager::Instance;
      const std::string why = lm.loadFailure();
      if (why.empty()) return fail("the level's scene is incomplete (no brick template)");
      return fail("level " + std::to_string(lm.failedLevel) + " could not be loaded: " + why);
    }
    if (results_->seconds() < opt_.maxSeconds) return true;
    // Out of time: no popup to tap, the level starts again.
    const bool more = print(results_->abandon());
    in.abandonLevel();
    if (more) {
      in.loadScene("Game");
      results_->afterStep();
    }
    return more;
  }
  if (const std::string& scene = rt_.sceneName(); scene == "Start" || scene == "Map") {
    // On the way into a level, as a player goes; the popup that led here
    // has done its part.
    decidedAt_ = -1;
    if (!bot_.mapProblem().empty()) return fail(bot_.mapProblem());
    if (frontDoorSince_ < 0) frontDoorSince_ = rt_.time();
    if (rt_.time() - frontDoorSince_ >= kFrontDoorSeconds)
      return fail("the start screen and the map did not lead into a level");
    return true;
  }
  frontDoorSince_ = -1;
  if (decidedAt_ < 0 && !GameManager::Instance) return fail("the Game scene did not start");
  if (decidedAt_ >= 0 && rt_.time() - decidedAt_ >= kLeaveSeconds)
    return fail(std::string("the ") + results_->lastResult() +
                " popup did not lead to another level");
  return true;
}

int AutoplayDriver::exitCode(bool) { return code_; }

} // namespace app
