#include "app/run.h"

#include <csignal>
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
#include "app/recording_file.h"
#include "app/script.h"
#include "app/script_driver.h"
#include "levels/keys.h"
#include "platform/ads/local_ad_network.h"
#include "platform/desktop/data_dir.h"
#include "platform/desktop/desktop_app_info.h"
#include "platform/desktop/plain_file.h"
#include "platform/desktop/scratch_folder.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/time_zone.h"
#include "platform/desktop/window_geometry.h"
#include "platform/notify/desktop_notification.h"
#include "platform/run/headless_run.h"
#include "platform/store/game_lock.h"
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
  if (const std::string taken = takenScreenshotPath(std::get<Script>(parsed)); !taken.empty()) {
    err << taken << '\n';
    return std::nullopt;
  }
  return std::get<Script>(std::move(parsed));
}

// The recording, read whole and checked against this game's version and
// physics: with either changed the same input plays another game.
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
  if (rec.header.physics != engine::Physics::kVersion && !opt.replayAnyway) {
    err << opt.replay << ": recorded on the physics " << rec.header.physics << ", this game runs "
        << engine::Physics::kVersion
        << "; the same input plays out differently there, so its replay would not be the same "
           "game (--replay-anyway replays it all the same)\n";
    return std::nullopt;
  }
  if (rec.header.version != BB_VERSION && !opt.replayAnyway) {
    err << opt.replay << ": recorded by version " << rec.header.version << " of the game, this is "
        << BB_VERSION
        << "; its replay would not be exact (--replay-anyway replays it all the same)\n";
    return std::nullopt;
  }
  return rec;
}

// A replay starts from its recording's progress and adds its events to
// the folder's analytics. A folder given with --data-dir that holds
// progress of its own is refused, unless --replay-over: its progress is
// then kept aside, never overwritten. The exit code to go on with.
int clearForReplay(const Options& opt, std::ostream& err) {
  const fs::path file = platform::storeFile(platform::dataDirOr(opt.dataDir));
  std::error_code error;
  if (!fs::exists(fs::symlink_status(file, error))) return kExitOk;
  if (!opt.replayOver) {
    err << "--replay: " << file.parent_path().string()
        << " holds progress already; a replay plays in a folder of its own (leave --data-dir "
           "out, or give an empty folder), or with --replay-over over that progress, which is "
           "kept aside\n";
    return kExitUsage;
  }
  const auto moved = platform::sqlite::moveAside(file, "before-replay");
  if (moved.error) {
    err << "--replay: cannot move the progress in " << file.string() << " aside ("
        << moved.error.message() << "); nothing was replayed\n";
    return kExitFailed;
  }
  err << "--replay: the progress that was in " << file.string() << " is kept as "
      << moved.to.string() << '\n';
  return kExitOk;
}

// A second game started from the menu has no terminal to say it is
// refused: the desktop says it.
void tellTheDesktopItRuns() {
  const engine::Log quiet;
  const platform::DesktopAppInfo app(quiet);
  platform::DesktopNotification desktop(app.productName());
  engine::Reminder notice;
  notice.title = app.productName() + " is already running";
  notice.message = "One game at a time plays on the player's progress: switch to its window.";
  notice.icon = app.identifier();
  desktop.show(notice);
}

// The data folder a run keeps what it writes in, held for the run alone:
// the one given, else the player's for a window; headless runs and
// replays without one get a scratch folder, gone when the run ends.
struct RunFolder {
  std::optional<platform::ScratchFolder> scratch; // outlives the lock
  std::optional<platform::GameLock> lock;
};

// Fills in opt.dataDir; false (the reason on err) when the run cannot have it.
bool takeFolder(Options& opt, RunFolder& folder, std::ostream& err) {
  if (opt.dataDir.empty() && (opt.headless || opt.mode == Mode::Replay)) {
    std::string why;
    folder.scratch = platform::ScratchFolder::make(why);
    if (!folder.scratch) {
      err << "brickbreaker: no scratch folder for the run (" << why
          << "); --data-dir DIR gives it one\n";
      return false;
    }
    opt.dataDir = folder.scratch->path().string();
  }
  const fs::path dir = platform::dataDirOr(opt.dataDir);
  auto taken = platform::GameLock::take(dir);
  if (taken.refused) {
    err << platform::refusalLine(*taken.refused, dir) << '\n';
    if (startedFromTheMenu(opt)) tellTheDesktopItRuns();
    return false;
  }
  if (!taken.warning.empty()) err << "brickbreaker: " << taken.warning << '\n';
  folder.lock = std::move(taken.lock);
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
                std::optional<Recording> replay, std::unique_ptr<RecordingFile> recordTo, Run& run,
                std::ostream& out, std::ostream& err) {
  run.game = makeGame(opt, setup, err);
  if (!run.game) return false;
  engine::Runtime& rt = *run.game;
  // The game opens at its front door; a level asked for opens at once,
  // except for the bot, which goes to the map and picks it there.
  std::string scene = kFirstScene;
  if (replay) {
    restoreStore(rt.store(), replay->header.store);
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

// Ctrl-C or a desktop's SIGTERM ends a headless run after its step, so
// that it leaves as a run does (its scratch folder removed); a second one
// ends it at once. (A signal handler can only reach a flag of the file.)
volatile std::sig_atomic_t stopSignal = 0;

void stopRun(int signal) {
  if (stopSignal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  stopSignal = signal;
}

class StopOnSignals {
public:
  StopOnSignals() {
    stopSignal = 0;
    interrupt_ = std::signal(SIGINT, stopRun);
    terminate_ = std::signal(SIGTERM, stopRun);
  }
  ~StopOnSignals() {
    std::signal(SIGINT, interrupt_);
    std::signal(SIGTERM, terminate_);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
  void (*interrupt_)(int) = nullptr;
  void (*terminate_)(int) = nullptr;
};

// The recording's end; then a run whose progress or recording could not
// all be written has failed, whatever else it did (exit 1, said on err).
int endRun(int code, const Options& opt, Run& run, RecordingFile* recording, std::ostream& err) {
  // Stopped by a signal, the recording ends cut, without an end to compare.
  if (run.recorder && stopSignal == 0) run.recorder->finish(run.game->store());
  const engine::Store::SaveFailures saves = run.game->store().saveFailures();
  if (saves.streaks > 0) {
    err << "brickbreaker: progress could not be saved: " << saves.why << " ("
        << platform::storeFile(platform::dataDirOr(opt.dataDir)).string()
        << "); what it could not save is lost\n";
    code = kExitFailed;
  }
  if (run.recorder && recording->error() != 0) {
    err << "--record: the recording could not be written to '" << opt.record << "' ("
        << writeFailure(recording->error()) << "); it is cut short\n";
    code = kExitFailed;
  }
  return code;
}

// What a run has before anything of the player's is touched: its script
// or recording read, the file it records into open, its data folder held.
struct Ready {
  std::optional<Script> script;
  std::optional<Recording> replay;
  std::unique_ptr<RecordingFile> recordTo;
  RunFolder folder;
};

// Fills in opt.dataDir; the exit code when the run cannot go ahead.
std::optional<int> getReady(Options& opt, Ready& ready, std::ostream& err) {
  if (opt.mode == Mode::Script && !(ready.script = loadScript(opt, err))) return kExitUsage;
  if (opt.mode == Mode::Replay && !(ready.replay = loadRecording(opt, err))) return kExitUsage;
  // The replay reads the wall clock in its recording's time zone (before
  // any thread of the run starts).
  if (const auto& replay = ready.replay; replay && !replay->header.setup.timeZone.empty()) {
    if (std::string why; !platform::useTimeZone(replay->header.setup.timeZone, why)) {
      err << opt.replay << ":1: expected the time zone of the recording, found '"
          << replay->header.setup.timeZone << "', " << why << '\n';
      return kExitUsage;
    }
  }
  // Opened before the folder is taken, emptied once it is.
  if (!opt.record.empty()) {
    std::string why;
    ready.recordTo = RecordingFile::open(opt.record, why);
    if (!ready.recordTo) {
      err << "--record: cannot write '" << opt.record << "' (" << why << ")\n";
      return kExitUsage;
    }
  }
  if (!takeFolder(opt, ready.folder, err)) {
    if (ready.recordTo) ready.recordTo->discard();
    return kExitFailed;
  }
  if (ready.recordTo) ready.recordTo->start();
  return std::nullopt;
}

int runGameWith(const Options& opt, Ready& ready, std::ostream& out, std::ostream& err) {
  std::optional<Script>& script = ready.script;
  std::optional<Recording>& replay = ready.replay;
  std::unique_ptr<RecordingFile>& recordTo = ready.recordTo;
  RecordingFile* recording = recordTo.get(); // the recorder's once it has one

  RunSetup setup;
  if (replay) {
    setup = replay->header.setup;
    setup.headless = opt.headless;
    if (setup.firstReminderId < 1) setup.firstReminderId = 1;
    if (!ready.folder.scratch)
      if (const int code = clearForReplay(opt, err); code != kExitOk) return code;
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
    const StopOnSignals signals;
    headless.stop = &stopSignal;
    const int code = platform::runHeadless(*run.game, headless);
    return endRun(code, opt, run, recording, err);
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
    if (const auto what = platform::notARegularFile(d.geometryFile)) {
      err << "Window: " << d.geometryFile << " is " << *what
          << ", not a file; it is left alone and the window's size and place are not kept\n";
      d.geometryFile.clear();
    }
    engine::Log early;
    early.setSink([&geometryLog](std::string_view line) { geometryLog.emplace_back(line); });
    if (!opt.sizeGiven) {
      if (!d.geometryFile.empty())
        platform::useSavedGeometry(d, platform::savedWindowGeometry(folders), early);
      d.fitDisplay = true;
    }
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
  if (!run.game) return code;
  return endRun(code, opt, run, recording, err);
}

} // namespace

int runGame(const Options& given, std::ostream& out, std::ostream& err) {
  // A game refused its folder leaves before the menu's log is started
  // anew: that log is the running game's.
  Options opt = given;
  Ready ready;
  if (const auto code = getReady(opt, ready, err)) return *code;
  MenuLog menu(opt, err);
  if (!menu.open()) return runGameWith(opt, ready, out, err);
  Options logged = opt;
  logged.logFile = menu.path();
  return runGameWith(logged, ready, out, menu.warnings());
}

} // namespace app
