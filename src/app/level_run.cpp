#include "app/level_run.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/game_setup.h"
#include "app/level_folder.h"
#include "app/player_settings.h"
#include "app/run_setup.h"
#include "app/service_backends.h"
#include "levels/keys.h"
#include "levels/levels_manager.h"
#include "levels/run_seeds.h"
#include "platform/desktop/desktop_app_info.h"
#include "platform/run/headless_run.h"
#include "play/game_manager.h"

namespace app {
namespace {

// Where the run's wall clock starts: a fixed day, so that nothing in a run
// depends on when it is made.
constexpr double kWallStart = 1798761600; // 2027-01-01T00:00:00Z

// Follows the returns left from outside the game, after every step, so
// that watching changes nothing in the run (an object of its own would
// shift the order in which the game finds its objects). The loss check
// sees the returns in the frame update, after the physics step spent them
// and before a caught pickup's five come in at the end of its flight, later
// in the frame: a frame that ends with more returns than it began with had
// five per pickup come in, and saw that many fewer at its check. (That
// reads right as long as fewer than five returns fall in one frame: one
// physics step of 0.02 s with five balls on the paddle at once.)
class ReturnsWatch {
public:
  void afterFrame() {
    const GameManager* game = GameManager::Instance.get();
    const LevelsManager* levels = LevelsManager::Instance.get();
    if (!game || !levels || !levels->isReady) return;
    const int now = levels->LimitLevel;
    if (!start) start = last = now; // nothing is spent before the launch
    const int gained = now > last ? (now - last + kLiveReturns - 1) / kLiveReturns : 0;
    const int atCheck = now - kLiveReturns * gained;
    last = now;
    // Only frames that end in play had their returns checked: the frame
    // that wins the level lets the win stand whatever it spent.
    if (game->CurrentGameState == GameState::Playing) tightest = std::min(tightest, atCheck);
  }
  std::optional<int> start;
  int last = 0;
  int tightest = kNoLimit;

private:
  static constexpr int kLiveReturns = 5; // what a caught "Live" pickup brings
};

// Adds up the star pickups a run drops, caught or not: what a player who
// catches every one of them would score on top of the bricks. Each pickup
// counts once, by its serial, from the frame it first falls in.
class StarWatch {
public:
  void afterFrame(const engine::Runtime& rt) {
    seenNow_.clear();
    // Named members, not a structured binding: the web build's clang does
    // not let a lambda capture one.
    for (const auto& star : kStars)
      rt.forEachWithTag(star.first, [&](engine::GameObject& o) {
        seenNow_.push_back(o.serial());
        if (std::find(seen_.begin(), seen_.end(), o.serial()) == seen_.end())
          dropped += star.second;
      });
    seen_.swap(seenNow_);
  }
  int dropped = 0;

private:
  static constexpr std::pair<const char*, int> kStars[] = {{"Star", 100}, {"SuperStar", 200}};
  std::vector<std::uint64_t> seen_, seenNow_;
};

// The headless autoplay of one level, watched after every step.
class WatchedAutoplay final : public engine::RunDriver {
public:
  WatchedAutoplay(engine::Runtime& rt, const AutoplayOptions& opt)
      : rt_(rt), autoplay_(rt, opt, lines, errors) {}
  float beforeStep(engine::InputPort& in, float measured) override {
    return autoplay_.beforeStep(in, measured);
  }
  bool afterStep(engine::InputPort& in) override {
    watch.afterFrame();
    stars.afterFrame(rt_);
    return autoplay_.afterStep(in);
  }
  int exitCode(bool windowClosed) override { return autoplay_.exitCode(windowClosed); }

  std::ostringstream lines, errors;
  ReturnsWatch watch;
  StarWatch stars;

private:
  engine::Runtime& rt_;
  AutoplayDriver autoplay_;
};

// The runtime `brickbreaker --headless --autoplay --level N --seed S`
// makes, with the store in memory, the levels from the prover's folder and
// no analytics files.
std::unique_ptr<engine::Runtime> botRuntime(const RunTask& task, const ProverSetup& setup) {
  RunSetup run;
  run.seed = levels::runSeed(task.level, task.seed);
  run.adsSeed = run.seed;
  run.adsAppKey = std::string(builtInAdsAppKey());
  run.wallStart = kWallStart;
  auto rt = std::make_unique<engine::Runtime>(); // its store lives in memory
  const std::optional<int> limit = task.noLimit ? std::optional<int>(kNoLimit) : std::nullopt;
  rt->setResources(std::make_unique<LevelFolder>(setup.levelsDir, limit));
  rt->reseed(run.seed);
  rt->screen() = {run.width, run.height};
  rt->services().wallClock = std::make_unique<engine::SteppedWallClock>(*rt, run.wallStart);
  rt->services().appInfo = std::make_unique<platform::DesktopAppInfo>(rt->log());
  const GameSceneSettings settings = setup.settings;
  setUpBotServices(*rt, run);
  addGameScenes(*rt, settings, run.adsAppKey);
  return rt;
}

} // namespace

ProverSetup proverSetupFor(std::filesystem::path levelsDir, double maxSeconds) {
  std::ostringstream warnings; // the game reports them when it runs
  ProverSetup setup;
  setup.levelsDir = std::move(levelsDir);
  setup.settings = loadGameSceneSettings(
      engine::FolderResources::defaultRoot() / "scenes" / "game.toml", warnings);
  setup.maxSeconds = maxSeconds;
  return setup;
}

RunResult runLevel(const RunTask& task, const ProverSetup& setup) {
  RunResult r;
  r.level = task.level;
  r.seed = task.seed;
  auto rt = botRuntime(task, setup);
  keys::CurrentLevel.set(rt->store(), task.level);
  rt->loadSceneNow("Game");
  AutoplayOptions opt;
  opt.levels = 1;
  opt.maxSeconds = setup.maxSeconds;
  opt.seed = levels::runSeed(task.level, task.seed);
  WatchedAutoplay driver(*rt, opt);
  platform::HeadlessRun run;
  run.driver = &driver;
  const int code = platform::runHeadless(*rt, run);
  const auto line = nlohmann::json::parse(driver.lines.str(), nullptr, false);
  if (code != 0 || !line.is_object()) {
    const LevelsManager* levels = LevelsManager::Instance.get();
    r.result = "Error";
    r.error = levels && levels->loadError ? levels->loadError->reason : driver.errors.str();
    while (!r.error.empty() && r.error.back() == '\n') r.error.pop_back();
    return r;
  }
  r.result = line.value("result", "");
  r.score = line.value("Score", 0);
  r.left = line.value("LimitLevel", 0);
  r.bricksLeft = line.value("bricksNumber", 0);
  r.simSeconds = line.value("sim_seconds", 0.0);
  r.frames = line.value("frames", 0LL);
  r.limit = driver.watch.start.value_or(r.left);
  r.needed = std::max(0, r.limit - driver.watch.tightest);
  r.dropped = driver.stars.dropped;
  return r;
}

std::string toJson(const RunResult& r) {
  nlohmann::ordered_json j;
  j["level"] = r.level;
  j["seed"] = r.seed;
  j["result"] = r.result;
  j["Score"] = r.score;
  j["limit"] = r.limit;
  j["LimitLevel"] = r.left;
  j["needed"] = r.needed;
  j["bricksNumber"] = r.bricksLeft;
  j["dropped"] = r.dropped;
  j["sim_seconds"] = std::round(r.simSeconds * 1000.0) / 1000.0;
  j["frames"] = r.frames;
  if (!r.error.empty()) j["error"] = r.error;
  return j.dump();
}

std::optional<RunResult> resultFromJson(const std::string& line) {
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  try {
    RunResult r;
    r.level = j.at("level");
    r.seed = j.at("seed");
    r.result = j.at("result");
    r.score = j.at("Score");
    r.limit = j.at("limit");
    r.left = j.at("LimitLevel");
    r.needed = j.at("needed");
    r.bricksLeft = j.at("bricksNumber");
    r.dropped = j.at("dropped");
    r.simSeconds = j.at("sim_seconds");
    r.frames = j.at("frames");
    r.error = j.value("error", "");
    return r;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::string toLine(const RunTask& t) {
  return std::to_string(t.level) + ' ' + std::to_string(t.seed) + ' ' + (t.noLimit ? '1' : '0');
}

std::optional<RunTask> taskFromLine(const std::string& line) {
  std::istringstream in(line);
  RunTask t;
  int noLimit = 0;
  if (!(in >> t.level >> t.seed >> noLimit) || t.level < 1) return std::nullopt;
  t.noLimit = noLimit != 0;
  return t;
}

} // namespace app
