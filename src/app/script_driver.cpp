/*
 * Runs the commands of a parsed script in order, spread over the steps of the game. advance()
 * starts commands one after another: checks and other instant ones run inside its loop, while one
 * that takes time leaves a ScriptStep in current_ and stops the loop. beforeStep() then lets that
 * step send its input, and afterStep() asks whether it is done and, if so, calls advance() again.
 * Checks return an empty string when they hold, otherwise the text of what was found, which goes
 * to fail(). The first failure sets over_, after which no further command or step runs.
 */
#include "app/script_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/numbers.h"
#include "engine/number_text.h"
#include "engine/tap_layer.h"
#include "engine/wall_clock.h"
#include "engine/widgets.h"
#include "play/game_manager.h"
#include "ui/ui_manager.h"

namespace app {

// A command that lasts one step or more: input before each step, a look
// at the game after it.
class ScriptStep {
public:
  // The driver owns the running step through a pointer to this base, so deleting it has to reach
  // the derived destructor.
  virtual ~ScriptStep() = default;
  // Called once per step while the command is in hand. If it calls fail(), the after() of that
  // same step is not called.
  virtual void before(engine::InputPort& in) = 0;
  // True once the command is done.
  virtual bool after(engine::InputPort& in) = 0;
};

namespace {

namespace fs = std::filesystem;

using Op = ScriptCommand::Op;
using engine::Vec2;
// Slack in seconds for time comparisons, so that rounding in summed step times does not cost a
// command one more step.
constexpr double kEpsilon = 1e-6;

// Fractions of the screen (0 0 top left) as a screen point (origin bottom left).
Vec2 onScreen(const engine::InputPort& in, Vec2 f) {
  // The y axis is flipped: on a 1000 by 2000 screen, (0.25, 0.1) becomes (250, 1800).
  const Vec2 size = in.screenSize();
  return {f.x * size.x, (1 - f.y) * size.y};
}

// Sends no input and ends by the run's real time. The end is fixed when the command starts, so
// uneven steps do not add up to a longer wait.
class Wait final : public ScriptStep {
public:
  Wait(const engine::Runtime& rt, double seconds) : rt_(rt), until_(rt.realTime() + seconds) {}
  void before(engine::InputPort&) override {}
  bool after(engine::InputPort&) override { return rt_.realTime() >= until_ - kEpsilon; }

private:
  const engine::Runtime& rt_;
  double until_;
};

// Finger and key events, one per step, in order.
class Touches final : public ScriptStep {
public:
  using Act = std::function<void(engine::InputPort&)>;
  // Each before() uses up one act and after() reports the end once none is left. A tap with two
  // acts thus puts the finger down in one step and lifts it in the next.
  explicit Touches(std::vector<Act> acts) : acts_(std::move(acts)) {}
  void before(engine::InputPort& in) override {
    if (next_ < acts_.size()) acts_[next_++](in);
  }
  bool after(engine::InputPort&) override { return next_ == acts_.size(); }

private:
  std::vector<Act> acts_;
  std::size_t next_ = 0;
};

// Puts the finger down in one step, moves it over as many as the time needs, and lifts it in a
// step of its own. Even a drag of 0 seconds takes three steps: down, one move straight to the end,
// up.
class Drag final : public ScriptStep {
public:
  Drag(const engine::Runtime& rt, Vec2 from, Vec2 to, double seconds)
      : rt_(rt), from_(from), to_(to), seconds_(seconds) {}
  void before(engine::InputPort& in) override {
    switch (phase_) {
    case Phase::Down:
      in.down(onScreen(in, from_));
      // Timed from the step that puts the finger down, not from when the command was read.
      start_ = rt_.realTime();
      phase_ = Phase::Moving;
      break;
    case Phase::Moving: {
      // The share of the way covered, held at 1 so that a late step cannot overshoot. With 0.25 s
      // of a 1 s drag gone, a drag from x 0.2 to x 0.6 is at 0.3. The test for 0 seconds also
      // avoids a division by zero.
      const double t = seconds_ > 0 ? std::min(1.0, (rt_.realTime() - start_) / seconds_) : 1.0;
      const auto k = static_cast<float>(t);
      in.move(onScreen(in, {from_.x + (to_.x - from_.x) * k, from_.y + (to_.y - from_.y) * k}));
      // The lift waits for the next step, so the end position is sent as a move first.
      if (t >= 1 - kEpsilon) phase_ = Phase::Up;
      break;
    }
    case Phase::Up:
      in.up(onScreen(in, to_));
      phase_ = Phase::Done;
      break;
    case Phase::Done: break;
    }
  }
  bool after(engine::InputPort&) override { return phase_ == Phase::Done; }

private:
  enum class Phase { Down, Moving, Up, Done };
  const engine::Runtime& rt_;
  Vec2 from_, to_;
  double seconds_, start_ = 0;
  Phase phase_ = Phase::Down;
};

// Orders the findings by how near a button is to being pressed. look() keeps the highest, so a
// failure names the most promising of several matching buttons.
int rank(engine::Reach r) {
  switch (r) {
  case engine::Reach::Reachable: return 6;
  case engine::Reach::Disabled: return 5;
  case engine::Reach::Covered: return 4;
  case engine::Reach::OffScreen: return 3;
  case engine::Reach::Hidden: return 2;
  case engine::Reach::Absent: return 1;
  }
  return 0;
}

// Taps the centre of a shown, interactable button that runs the handler,
// once a tap can reach it, and checks that the press arrived.
class Press final : public ScriptStep {
public:
  Press(ScriptDriver& d, const ScriptCommand& c)
      : d_(d), handler_(c.name), arg_(c.arg), start_(d.rt().realTime()) {}

  void before(engine::InputPort& in) override {
    if (phase_ == Phase::Down) {
      // Lifted at the very point of the press, without looking again, even if the button has moved
      // since.
      in.up(at_);
      phase_ = Phase::Up;
      return;
    }
    if (phase_ != Phase::Looking) return;
    const std::string why = look(in);
    if (why.empty()) {
      // Taken just before the finger goes down, so after() can tell a press caused by this tap
      // from an earlier one of the same handler.
      pressesBefore_ = d_.rt().pressCount();
      in.down(at_);
      phase_ = Phase::Down;
    } else if (d_.rt().realTime() - start_ >= ScriptDriver::kPressSeconds - kEpsilon) {
      // The limit is written out in this message and again in Play's, so a change to kPressSeconds
      // or kPlaySeconds has to be made in the text too.
      std::string wanted = "a shown, interactable button that runs " + handler_;
      if (!arg_.empty()) wanted += " " + arg_;
      d_.fail("expected " + wanted + " within 5 s, found " + why);
    }
  }

  bool after(engine::InputPort&) override {
    if (phase_ != Phase::Up) return false;
    const engine::Runtime& rt = d_.rt();
    // The count shows that some button was pressed and the names show which. Without an argument
    // in the script, any argument will do.
    if (rt.pressCount() > pressesBefore_ && rt.lastPressed() == handler_ &&
        (arg_.empty() || rt.lastPressedArg() == arg_))
      return true;
    phase_ = Phase::Looking; // the tap did not reach it: look again
    return false;
  }

private:
  // Empty when a tap at at_ reaches the button; otherwise what was found.
  std::string look(const engine::InputPort& in) {
    engine::ButtonReach best;
    for (engine::Button* b : engine::buttonsRunning(d_.rt(), handler_, arg_)) {
      engine::ButtonReach r = engine::reachOf(d_.rt(), *b);
      // The ad network's views lie over all of the game.
      if (r.reach == engine::Reach::Reachable || r.reach == engine::Reach::Disabled) {
        if (const char* cover = in.coveredAt(r.at)) {
          covered_ = cover;
          r.reach = engine::Reach::Covered;
          // Cleared so that the message below takes the cover's name from covered_ instead of from
          // a game object.
          r.by = nullptr;
        }
      }
      // Strictly greater, so among equally good buttons the first one found is kept.
      if (rank(r.reach) > rank(best.reach)) best = r;
      if (best.reach == engine::Reach::Reachable) break;
    }
    at_ = best.at;
    switch (best.reach) {
    case engine::Reach::Reachable: return {};
    case engine::Reach::Absent: return "none";
    case engine::Reach::Hidden:
      // The object that hides the button is named only when it carries no Button itself.
      return best.by && !best.by->get<engine::Button>()
                 ? "it hidden (" + best.by->name() + " is hidden)"
                 : std::string("it hidden");
    case engine::Reach::OffScreen: return "it off screen";
    case engine::Reach::Disabled: return "it disabled";
    case engine::Reach::Covered:
      return "it covered by " + (best.by ? best.by->name() : std::string(covered_));
    }
    return "none";
  }

  enum class Phase { Looking, Down, Up };
  ScriptDriver& d_;
  std::string handler_, arg_;
  double start_;
  Phase phase_ = Phase::Looking;
  Vec2 at_{};
  std::uint64_t pressesBefore_ = 0;
  const char* covered_ = "";
};

// The result alone does not end a Play step: its popup must also be on screen and the finger
// lifted.
bool decided(const GameManager& gm) {
  return gm.CurrentGameState == GameState::Won || gm.CurrentGameState == GameState::Lose;
}

bool shown(const engine::ObjRef& o) { return o && o->activeInHierarchy(); }

// The bot plays the level in play until its win or lose popup is up and
// the finger is off the screen.
class Play final : public ScriptStep {
public:
  explicit Play(ScriptDriver& d) : d_(d), start_(d.rt().realTime()) {
    // With no level in play, or one already decided, the command fails at once instead of waiting
    // out its limit. This runs inside advance(), which has already counted the command, so fail()
    // reports the right line.
    const GameManager* gm = GameManager::Instance.get();
    if (!gm)
      d_.fail("expected a level in play, found scene " + d_.rt().sceneName());
    else if (decided(*gm))
      d_.fail(std::string("expected a level in play, found it ") +
              (gm->CurrentGameState == GameState::Won ? "won" : "lost"));
  }
  void before(engine::InputPort& in) override {
    // The bot gets no tick while something covers the game, though the time limit runs on.
    if (!in.gameCovered()) d_.bot().tick(in);
  }
  bool after(engine::InputPort&) override {
    const GameManager* gm = GameManager::Instance.get();
    const UiManager* ui = UiManager::Instance.get();
    // Tested before the time limit, so a level that finishes in the very step the limit is reached
    // still passes. The rate-us canvas counts as a result popup as well.
    if (gm && ui && decided(*gm) && !d_.bot().fingerDown() &&
        (shown(ui->_winCanvas) || shown(ui->_loseCanvas) || shown(ui->_rateUsCanvas)))
      return true;
    if (d_.rt().realTime() - start_ >= ScriptDriver::kPlaySeconds)
      d_.fail("expected the level won or lost within 600 s, found it still in play");
    return false;
  }

private:
  ScriptDriver& d_;
  double start_;
};

// --- Checks --------------------------------------------------------------

std::string valueText(const engine::Store::Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) {
    char buf[32];
    const auto r = engine::writeShortest(buf, buf + sizeof buf, *f);
    return std::string(buf, r.ptr);
  }
  return "the text '" + std::get<std::string>(v) + "'";
}

// The type of the stored value decides how the script's text is read, so text that does not parse
// as that type is a mismatch.
bool sameValue(const engine::Store::Value& v, const std::string& expected) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) {
    const auto e = readWhole(expected);
    return e && *e == *i;
  }
  if (const auto* f = std::get_if<float>(&v)) {
    const auto e = readDecimal(expected);
    // Narrowed to float before comparing: a stored 0.1f differs from the double 0.1 but equals it
    // once that is rounded the same way.
    return e && static_cast<float>(*e) == *f;
  }
  return std::get<std::string>(v) == expected;
}

// "expect store ...": empty when it holds, else what was found.
std::string checkStore(const engine::Store& store, const ScriptCommand& c) {
  const auto all = store.all();
  const auto it = all.find(c.name);
  // With `absent`, whatever is stored under the key is the failure, and its value becomes the
  // text.
  if (c.absent) return it == all.end() ? std::string() : valueText(it->second);
  if (it == all.end()) return "it absent";
  return sameValue(it->second, c.arg) ? std::string() : valueText(it->second);
}

// "expect shown / hidden NAME": empty when it holds, else what was found.
std::string checkShown(const engine::Runtime& rt, const std::string& name, bool wantShown) {
  // Several objects can share the name. "shown" needs one of them active, "hidden" needs all of
  // them inactive, and a name that matches nothing fails both.
  bool any = false, anyShown = false;
  for (const auto& o : rt.objects()) {
    if (o->isTemplate() || o->removalRequested() || !engine::namedBy(*o, name)) continue;
    any = true;
    anyShown = anyShown || o->activeInHierarchy();
  }
  if (!any) return "no object named " + name + " in scene " + rt.sceneName();
  if (anyShown == wantShown) return {};
  return std::string("it ") + (anyShown ? "shown" : "hidden");
}

// A text as a script writes it back: a line break as "\n".
std::string written(std::string_view text) {
  std::string out;
  for (const char ch : text) out += ch == '\n' ? std::string("\\n") : std::string(1, ch);
  return out;
}

// "expect text NAME TEXT": empty when a label of that name shows the text
// (or, with a prefix, begins with it), else what was found.
std::string checkText(const engine::Runtime& rt, const ScriptCommand& c) {
  // Labels are compared whether or not they are active. One match among those of the name is
  // enough; otherwise the first label stands for what was found.
  const engine::Label* first = nullptr;
  for (const auto& o : rt.objects()) {
    if (o->isTemplate() || o->removalRequested() || !engine::namedBy(*o, c.name)) continue;
    const auto* label = o->get<engine::Label>();
    if (!label) continue;
    const bool same = c.prefix ? label->text.starts_with(c.arg) : label->text == c.arg;
    if (same) return {};
    if (!first) first = label;
  }
  if (!first) return "no text named " + c.name + " in scene " + rt.sceneName();
  return "'" + written(first->text) + "'";
}

} // namespace

ScriptDriver::ScriptDriver(engine::Runtime& rt, Script script, std::uint64_t botSeed, bool window,
                           std::ostream& err)
    : rt_(rt), script_(std::move(script)), window_(window), err_(err),
      bot_(std::make_unique<Bot>(rt, botSeed)) {
  // Play ends on a result popup that is still up, so this is set before the bot gets its first
  // tick.
  bot_->answersPopups = false;
}

// Defined here because the header only declares Bot and ScriptStep, and their owning pointers need
// the full types to delete them.
ScriptDriver::~ScriptDriver() = default;

void ScriptDriver::fail(const std::string& expectedAndFound) {
  if (over_) return;
  const int line = next_ > 0 ? script_.commands[next_ - 1].line : 0;
  err_ << script_.file << ":" << line << ": " << expectedAndFound << '\n' << std::flush;
  over_ = true;
  code_ = kExitFailed;
}

void ScriptDriver::skipClock(engine::InputPort& in, double seconds) {
  const engine::WallClock* clock = rt_.services().wallClock.get();
  // The target is checked before the port is touched, so a refused skip leaves the clock as it
  // was. Without a clock the count starts from 0.
  const double to = (clock ? clock->now() : 0) + seconds;
  if (!engine::saneWallClock(to)) {
    fail(std::string("expected the wall clock to stay ") + engine::kWallClockRange +
         ", found it taken to " + (to < 0 ? "before 1970" : "9000 or later"));
    return;
  }
  in.skipClock(seconds);
}

void ScriptDriver::advance(engine::InputPort& in) {
  // Needed for commands that set no step: the test after the switch would otherwise take the
  // finished step for a new one.
  current_.reset();
  while (!over_ && next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_++];
    const Vec2 at = onScreen(in, c.from);
    switch (c.op) {
    case Op::Wait:
      // A wait of 0 seconds creates no step, so the next command follows at once.
      if (c.seconds > 0) current_ = std::make_unique<Wait>(rt_, c.seconds);
      break;
    case Op::Tap:
      current_ = std::make_unique<Touches>(std::vector<Touches::Act>{
          [at](engine::InputPort& p) { p.down(at); }, [at](engine::InputPort& p) { p.up(at); }});
      // Kept for a later `up`, which has no position of its own and lifts the finger where it was
      // last put.
      last_ = at;
      break;
    case Op::Down:
    case Op::Move:
      current_ = std::make_unique<Touches>(
          std::vector<Touches::Act>{[at, down = c.op == Op::Down](engine::InputPort& p) {
            if (down)
              p.down(at);
            else
              p.move(at);
          }});
      last_ = at;
      break;
    case Op::Up:
      current_ = std::make_unique<Touches>(
          std::vector<Touches::Act>{[at = last_](engine::InputPort& p) { p.up(at); }});
      break;
    case Op::Drag:
      current_ = std::make_unique<Drag>(rt_, c.from, c.to, c.seconds);
      last_ = onScreen(in, c.to);
      break;
    case Op::Key:
      current_ = std::make_unique<Touches>(
          std::vector<Touches::Act>{[space = c.name == "space"](engine::InputPort& p) {
            p.key(space ? engine::InputEvent::Kind::Space : engine::InputEvent::Kind::Back);
          }});
      break;
    case Op::Press: current_ = std::make_unique<Press>(*this, c); break;
    case Op::Play: current_ = std::make_unique<Play>(*this); break;
    case Op::Clock: skipClock(in, c.seconds); break;
    case Op::ExpectScene:
      if (rt_.sceneName() != c.name)
        fail("expected scene " + c.name + ", found scene " + rt_.sceneName());
      break;
    case Op::ExpectStore:
      if (const std::string found = checkStore(rt_.store(), c); !found.empty())
        fail("expected store " + c.name + " " + (c.absent ? "absent" : c.arg) + ", found " + found);
      break;
    case Op::ExpectShown:
    case Op::ExpectHidden: {
      const bool wantShown = c.op == Op::ExpectShown;
      if (const std::string found = checkShown(rt_, c.name, wantShown); !found.empty())
        fail("expected " + c.name + (wantShown ? " shown" : " hidden") + ", found " + found);
      break;
    }
    case Op::ExpectText:
      if (const std::string found = checkText(rt_, c); !found.empty())
        fail("expected " + c.name + " to read '" + written(c.arg) + (c.prefix ? "*" : "") +
             "', found " + found);
      break;
    case Op::Screenshot: {
      // Over nothing but a picture of this run (a file may have come since the start).
      const std::string key = screenshotKey(c.name);
      std::error_code gone;
      // symlink_status does not follow links, so even a link to nothing counts as taken. A path in
      // pictures_ was written by this run and may be replaced.
      if (!pictures_.contains(key) && fs::exists(fs::symlink_status(c.name, gone))) {
        fail("expected a path for a new picture, found '" + c.name + "' already there");
        break;
      }
      std::string error;
      if (!in.screenshot(c.name, error))
        fail("expected a screenshot written to " + c.name + ", found " + error);
      else
        pictures_.insert(key);
      break;
    }
    case Op::Log: rt_.log().write(c.name); break;
    case Op::Quit:
      quit_ = true;
      over_ = true;
      break;
    }
    // A step is now in hand. Returning here leaves finished_ false, even when this was the last
    // command.
    if (current_) return;
  }
  // The end of the script: headless the run ends; a window stays open.
  if (next_ == script_.commands.size() && !current_) over_ = over_ || !window_ || quit_;
  finished_ = next_ == script_.commands.size() && !current_;
}

float ScriptDriver::beforeStep(engine::InputPort& in, float measured) {
  // The first commands wait until here because they need the input port, which the constructor
  // does not get. Those that take no step therefore run before the game's first step.
  if (!started_) {
    started_ = true;
    advance(in);
  }
  if (!over_ && current_) current_->before(in);
  return measured;
}

bool ScriptDriver::afterStep(engine::InputPort& in) {
  // A command started here sends its first input in the next step. The return value is read
  // afterwards, so a failed check or a quit in advance() ends the run in this same step.
  if (!over_ && current_ && current_->after(in)) advance(in);
  return !over_;
}

int ScriptDriver::exitCode(bool windowClosed) {
  // Closing the window fails only a script still under way. Once it has finished, or has ended by
  // failure or quit, code_ decides.
  if (windowClosed && !over_ && !finished_) {
    const int line = next_ > 0 ? script_.commands[next_ - 1].line : 0;
    err_ << script_.file << ":" << line
         << ": expected the script to run to its end, found the window closed\n";
    return kExitFailed;
  }
  return code_;
}

} // namespace app
