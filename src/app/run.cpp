#include "app/run.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay.h"
#include "app/game_setup.h"
#include "app/menu_log.h"
#include "app/recording.h"
#include "app/script.h"
#include "app/script_driver.h"
#include "levels/keys.h"
#include "platform/ads/local_ad_network.h"
#include "platform/desktop/data_dir.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/window_geometry.h"
#include "platform/run/headless_run.h"
#include "platform/store/sqlite_file.h"
#include "platform/window/desktop_app.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The scene a run opens on: the front door (a replay: its recording's).
constexpr const char* kFirstScene = "Start";

std::optional<std::string> readText(const std::string& option, const std::string& file,
                                    std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << option << ": cannot read '" << file << "'\n";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The script file, parsed before anything runs.
std::optional<Script> loadScript(const Options& opt, std::ostream& err) {
  const auto text = readText("--script", opt.script, err);
  if (!text) return std::nullopt;
  auto parsed = parseScript(*text, opt.script, !opt.headless);
  if (auto* message = std::get_if<std::string>(&parsed)) {
    err << *message << '\n';
    return std::nullopt;
  }
  return std::get<Script>(std::move(parsed));
}

// The recording, read whole and checked against this game's version.
std::optional<Recording> loadRecording(const Options& opt, std::ostream& err) {
  std::ifstream in(opt.replay, std::ios::binary);
  if (!in) {
    err << "--replay: cannot read '" << opt.replay << "'\n";
    return std::nullopt;
  }
  auto read = readRecording(in, opt.replay);
  if (auto* message = std::get_if<std::string>(&read)) {
    err << *message << '\n';
    return std::nullopt;
  }
  Recording rec = std::get<Recording>(std::move(read));
  if (rec.header.version != BB_VERSION && !opt.replayAnyway) {
    err << opt.replay << ": recorded by version " << rec.header.version << " of the game, this is "
        << BB_VERSION
        << "; its replay would not be exact (--replay-anyway replays it all the same)\n";
    return std::nullopt;
  }
  return rec;
}

// The progress the data folder held is kept aside, never overwritten: the
// replay starts from its recording's.
bool clearForReplay(const Options& opt, std::ostream& err) {
  const fs::path file = platform::storeFile(platform::dataDirOr(opt.dataDir));
  std::error_code error;
  if (!fs::exists(fs::symlink_status(file, error))) return true;
  const auto moved = platform::sqlite::moveAside(file, "before-replay");
  if (moved.error) {
    err << "--replay: cannot move the progress in " << file.string() << " aside ("
        << moved.error.message() << "); nothing was replayed\n";
    return false;
  }
  err << "--replay: the progress that was in " << file.string() << " is kept as "
      << moved.to.string() << '\n';
  return true;
}

platform::LocalAdNetwork* localAds(engine::Runtime& rt) {
  return dynamic_cast<platform::LocalAdNetwork*>(rt.services().ads.get());
}

std::unique_ptr<engine::RunDriver> driverFor(const Options& opt, engine::Runtime& rt,
                                             std::optional<Script> script,
                                             std::optional<Recording> replay, std::ostream& out,
                                             std::ostream& err) {
  const std::uint64_t botSeed = opt.seedGiven ? opt.seed : 1;
  if (replay) return std::make_unique<ReplayDriver>(rt, std::move(*replay), opt.replay, out, err);
  if (script)
    return std::make_unique<ScriptDriver>(rt, std::move(*script), botSeed, !opt.headless, err);
  if (opt.mode != Mode::Autoplay) return nullptr;
  AutoplayOptions a;
  a.level = opt.level;
  a.levels = opt.levels ? opt.levels : (opt.headless ? std::optional<int>(1) : std::nullopt);
  a.maxSeconds = opt.maxSeconds;
  a.seed = botSeed;
  return std::make_unique<AutoplayDriver>(rt, a, out, err);
}

std::unique_ptr<Recorder> recorderFor(const Options& opt, const RunSetup& setup,
                                      engine::Runtime& rt, const std::string& scene,
                                      std::unique_ptr<std::ostream> out) {
  RecordingHeader h;
  h.version = BB_VERSION;
  h.setup = setup;
  const int next = rt.services().notifier ? rt.services().notifier->nextId() : 0;
  h.setup.firstReminderId = next > 0 ? next : 1;
  h.windowWidth = opt.width;
  h.windowHeight = opt.height;
  h.scene = scene;
  h.store = rt.store().all();
  return std::make_unique<Recorder>(rt, std::move(out), std::move(h));
}

// The bot's --level N: the level it is to pick on the map, open there
// (a level the player has not reached yet is unlocked in this data folder).
void openForTheBot(engine::Store& store, int level) {
  const auto key = keys::Level(level);
  if (key.get(store) == 0) key.set(store, 1);
}

// What a run is made of besides its loop: the game with its first screen
// up, its recorder and what drives it.
struct Run {
  std::unique_ptr<engine::Runtime> game;
  std::unique_ptr<Recorder> recorder;
  std::unique_ptr<engine::RunDriver> driver;
};

// Makes the game of a run and starts its first screen; false (the reason
// on err) when the game cannot start.
bool prepareRun(const Options& opt, const RunSetup& setup, std::optional<Script> script,
                std::optional<Recording> replay, std::unique_ptr<std::ofstream> recordTo, Run& run,
                std::ostream& out, std::ostream& err) {
  run.game = makeGame(opt, setup, err);
  if (!run.game) return false;
  engine::Runtime& rt = *run.game;
  // The game opens at its front door; a level asked for opens at once,
  // except for the bot, which goes to the map and picks it there.
  std::string scene = kFirstScene;
  if (replay) {
    for (const auto& [key, value] : replay->header.store)
      std::visit(
          [&rt, &key = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
              rt.store().setInt(key, v);
            else if constexpr (std::is_same_v<T, float>)
              rt.store().setFloat(key, v);
            else
              rt.store().setString(key, v);
          },
          value);
    scene = replay->header.scene;
  } else if (opt.level) {
    keys::CurrentLevel.set(rt.store(), *opt.level);
    if (opt.mode == Mode::Autoplay)
      openForTheBot(rt.store(), *opt.level);
    else
      scene = "Game";
  }
  // The recording starts from the progress before the first scene is up.
  if (recordTo) run.recorder = recorderFor(opt, setup, rt, scene, std::move(recordTo));
  rt.loadSceneNow(scene);
  // The first screen starts, the services kept for the run with it (the
  // analytics session opens), before anything drives the run.
  rt.frame(0);
  run.driver = driverFor(opt, rt, std::move(script), std::move(replay), out, err);
  return true;
}

int runGameWith(const Options& opt, std::ostream& out, std::ostream& err) {
  std::optional<Script> script;
  std::optional<Recording> replay;
  if (opt.mode == Mode::Script && !(script = loadScript(opt, err))) return kExitUsage;
  if (opt.mode == Mode::Replay && !(replay = loadRecording(opt, err))) return kExitUsage;
  // The recording's file is opened before anything is changed.
  std::unique_ptr<std::ofstream> recordTo;
  if (!opt.record.empty()) {
    recordTo = std::make_unique<std::ofstream>(opt.record, std::ios::binary | std::ios::trunc);
    if (!*recordTo) {
      err << "--record: cannot write '" << opt.record << "'\n";
      return kExitUsage;
    }
  }

  RunSetup setup;
  if (replay) {
    setup = replay->header.setup;
    setup.headless = opt.headless;
    if (setup.firstReminderId < 1) setup.firstReminderId = 1;
    if (!clearForReplay(opt, err)) return kExitFailed;
  } else {
    setup = setupFor(opt, opt.headless, err);
  }
  int windowWidth = opt.width, windowHeight = opt.height;
  if (replay) {
    windowWidth = replay->header.windowWidth;
    windowHeight = replay->header.windowHeight;
  }

  Run run;
  if (opt.headless) {
    if (!prepareRun(opt, setup, std::move(script), std::move(replay), std::move(recordTo), run, out,
                    err))
      return kExitFailed;
    platform::HeadlessRun headless;
    headless.driver = run.driver.get();
    headless.recorder = run.recorder.get();
    headless.ads = localAds(*run.game);
    headless.viewAds = opt.mode != Mode::Replay;
    const int code = platform::runHeadless(*run.game, headless);
    if (run.recorder) run.recorder->finish(run.game->store());
    return code;
  }

  platform::DesktopOptions d;
  d.width = windowWidth;
  d.height = windowHeight;
  d.fullscreen = opt.fullscreen;
  d.audio = opt.audio;
  d.renderer = opt.renderer;
  d.screenshotPath = opt.screenshot;
  d.screenshotAfter = opt.screenshotAfter;
  if (opt.stats) d.stats = &out;
  d.replay = opt.mode == Mode::Replay;
  d.viewAds = opt.mode == Mode::Script || opt.mode == Mode::Autoplay;
  if (opt.now) d.wallClockAhead = *opt.now - platform::systemEpochSeconds();
  // The window opens as it was left, unless a size is asked for; a
  // recording or a replay keeps the size its header holds. (Read before
  // the game and its log exist: what it logs waits for them.)
  std::vector<std::string> geometryLog;
  if (opt.record.empty() && opt.mode != Mode::Replay) {
    const platform::PlayerFolders folders = platform::playerFolders(opt.dataDir);
    d.geometryFile = platform::windowGeometryFile(folders).string();
    engine::Log early;
    early.setSink([&geometryLog](std::string_view line) { geometryLog.emplace_back(line); });
    if (!opt.sizeGiven)
      platform::useSavedGeometry(d, platform::savedWindowGeometry(folders), early);
  }
  // The game is made while SDL opens the window.
  auto prepare = [&]() -> platform::DesktopWindow::Prepared {
    if (!prepareRun(opt, setup, std::move(script), std::move(replay), std::move(recordTo), run, out,
                    err))
      return {};
    engine::Runtime& rt = *run.game;
    for (const std::string& line : geometryLog) rt.log().write(line);
    return {&rt, localAds(rt), run.driver.get(), run.recorder.get()};
  };
  const int code = playInWindow(prepare, d, err);
  if (run.recorder) run.recorder->finish(run.game->store());
  return code;
}

} // namespace

int runGame(const Options& opt, std::ostream& out, std::ostream& err) {
  MenuLog menu(opt, err);
  if (!menu.open()) return runGameWith(opt, out, err);
  Options logged = opt;
  logged.logFile = menu.path();
  return runGameWith(logged, out, menu.warnings());
}

} // namespace app
