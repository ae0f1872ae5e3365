#include "app/game_setup.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <random>

#include "app/game_scene.h"
#include "app/map_scene.h"
#include "app/player_settings.h"
#include "app/service_backends.h"
#include "app/start_scene.h"
#include "levels/keys.h"
#include "levels/level_range.h"
#include "platform/desktop/data_dir.h"
#include "platform/desktop/desktop_app_info.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/time_zone.h"
#include "platform/notify/reminder_db.h"
#include "platform/store/open_store.h"

namespace app {
namespace {

// An empty name sets no sink, "-" writes to stderr, and anything else is a file that is appended
// to. A file that cannot be opened costs only the log: the run goes on.
void setUpLog(engine::Log& log, const std::string& file, std::ostream& err) {
  if (file.empty()) return;
  if (file == "-") {
    log.setSink([](std::string_view line) {
      // A string_view need not end in a null character, so its length goes along as the precision.
      std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });
    return;
  }
  // The sink shares ownership of the stream, which keeps the file open after this function returns
  // and for as long as the sink exists.
  auto out = std::make_shared<std::ofstream>(file, std::ios::app);
  if (!*out) {
    err << "--log: cannot write to '" << file << "'; running without a diagnostic log\n";
    return;
  }
  // Flushed after each line, so that what was logged before a crash is already in the file.
  log.setSink([out](std::string_view line) { *out << line << '\n' << std::flush; });
}

} // namespace

// The files are checked before the number, since the highest level means little in a broken set.
// With 500 levels, --level 501 gives kExitUsage and --level 500 passes. Only the upper bound is
// tested here.
std::optional<int> checkLevelChoice(const Options& opt, std::ostream& err) {
  const auto root = engine::FolderResources::defaultRoot();
  const engine::FolderResources resources(root);
  if (auto problem = levels::levelFilesProblem(resources)) {
    err << "brickbreaker: the game's levels in " << (root / "Levels").string()
        << " cannot be played: " << *problem << '\n';
    return kExitFailed;
  }
  const int last = levels::lastLevel(resources);
  if (opt.level && *opt.level > last) {
    err << "--level " << *opt.level << ": there is no such level; the levels are 1 to " << last
        << '\n';
    return kExitUsage;
  }
  return std::nullopt;
}

RunSetup setupFor(const Options& opt, bool headless, std::ostream& err) {
  RunSetup setup;
  setup.headless = headless;
  const auto clockSeed = [] {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  };
  setup.seed = opt.seedGiven ? opt.seed : (headless ? 1 : clockSeed());
  PlayerSettings settings =
      loadPlayerSettings(settingsFile(platform::playerFolders(opt.dataDir)), err);
  if (!opt.ads.empty()) applyAdsOption(opt.ads, settings.ads); // checked by the command line
  // Headless runs have the local network only when asked for it.
  if (!headless || !opt.ads.empty()) setup.ads = settings.ads;
  setup.adsSeed = opt.seedGiven || headless ? setup.seed : std::random_device{}();
  setup.adsAppKey = settings.adsAppKey;
  setup.wallStart = opt.now ? *opt.now : platform::systemEpochSeconds();
  setup.timeZone = platform::localTimeZone();
  // A window keeps its reminders in the data folder's file. Headless ones
  // are numbered as a new file would number them, from the wall clock, so
  // that ids of earlier runs still held in the store are not handed out
  // again (the run raises the start above those too).
  setup.firstReminderId = headless ? platform::firstReminderId(setup.wallStart) : 0;
  setup.width = opt.width;
  setup.height = opt.height;
  setup.reduceMotion = settings.reduceMotion;
  return setup;
}

void addGameScenes(engine::Runtime& rt, const GameSceneSettings& settings,
                   const std::string& adsAppKey) {
  // Whichever screen comes first makes the kept service objects.
  auto kept = [adsAppKey](engine::Runtime& r) { addServiceObjects(r, adsAppKey); };
  // The start scene receives the service builder as an argument, where the other two run it before
  // building. The lambdas hold copies of the key and settings because they can run after this
  // function has returned.
  rt.addScene("Start", [kept](engine::Runtime& r) { buildStartScene(r, kept); });
  rt.addScene("Map", [kept](engine::Runtime& r) {
    kept(r);
    buildMapScene(r);
  });
  rt.addScene("Game", [kept, settings](engine::Runtime& r) {
    kept(r);
    buildGameScene(r, settings);
  });
}

std::unique_ptr<engine::Runtime> makeGame(const Options& opt, const RunSetup& setup,
                                          std::ostream& err) {
  auto rt = std::make_unique<engine::Runtime>();
  // The log comes first because opening the store and the app info below are both handed it.
  setUpLog(rt->log(), opt.logFile, err);

  const std::filesystem::path dataDir = platform::dataDirOr(opt.dataDir);
  auto opened = platform::openStore(platform::storeFile(dataDir), rt->log());
  if (!opened.message.empty()) err << opened.message << '\n';
  rt->setStore(std::move(opened.store));

  const auto root = engine::FolderResources::defaultRoot();
  rt->setResources(std::make_unique<engine::FolderResources>(root));
  rt->reseed(setup.seed);
  if (setup.headless) rt->screen() = {setup.width, setup.height};

  auto& services = rt->services();
  services.wallClock = std::make_unique<engine::SteppedWallClock>(*rt, setup.wallStart);
  services.appInfo = std::make_unique<platform::DesktopAppInfo>(rt->log());

  GameSceneSettings settings = loadGameSceneSettings(root / "scenes" / "game.toml", err);
  // Set after loading, as game.toml has no key for it, and before addGameScenes, which copies the
  // settings into the scene's builder.
  settings.reduceMotion = setup.reduceMotion;
  setUpServices(*rt, setup, dataDir, err);
  addGameScenes(*rt, settings, setup.adsAppKey);
  return rt;
}

std::unique_ptr<engine::Runtime> makeGame(const Options& opt, bool headless, std::ostream& err) {
  return makeGame(opt, setupFor(opt, headless, err), err);
}

namespace {

// Without a display SDL falls back to drivers that show nothing; say so
// instead. A video driver chosen on purpose is trusted.
bool displayAvailable() {
#ifdef BB_WEB_PAGE
  return true; // the browser's page is the window
#endif
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

} // namespace

int playInWindow(const std::function<platform::DesktopWindow::Prepared()>& prepare,
                 const platform::DesktopOptions& d, std::ostream& err) {
  // Checked before the window code runs, so without a display `prepare` is not called from here.
  if (!displayAvailable()) {
    err << "brickbreaker: no display to open the window on (DISPLAY is not set); "
           "--headless runs the bot, a script or a replay without one\n";
    return 2;
  }
  return platform::runDesktop(prepare, d, err);
}

} // namespace app
