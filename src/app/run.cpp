#include "app/run.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/autoplay.h"
#include "app/game_setup.h"
#include "app/script.h"
#include "app/script_driver.h"
#include "levels/keys.h"
#include "platform/desktop_app.h"
#include "platform/headless_run.h"
#include "platform/local_ad_network.h"

namespace app {
namespace {

// The script file, parsed before anything runs.
std::optional<Script> loadScript(const Options& opt, std::ostream& err) {
  std::ifstream in(opt.script, std::ios::binary);
  if (!in) {
    err << "--script: cannot read '" << opt.script << "'\n";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = parseScript(text.str(), opt.script, !opt.headless);
  if (auto* message = std::get_if<std::string>(&parsed)) {
    err << *message << '\n';
    return std::nullopt;
  }
  return std::get<Script>(std::move(parsed));
}

platform::LocalAdNetwork* localAds(engine::Runtime& rt) {
  return dynamic_cast<platform::LocalAdNetwork*>(rt.services().ads.get());
}

std::unique_ptr<engine::RunDriver> driverFor(const Options& opt, engine::Runtime& rt,
                                             std::optional<Script> script, std::uint64_t seed,
                                             std::ostream& out, std::ostream& err) {
  if (script)
    return std::make_unique<ScriptDriver>(rt, std::move(*script), seed, !opt.headless, err);
  if (opt.mode != Mode::Autoplay) return nullptr;
  AutoplayOptions a;
  a.levels = opt.levels ? opt.levels : (opt.headless ? std::optional<int>(1) : std::nullopt);
  a.maxSeconds = opt.maxSeconds;
  a.seed = seed;
  return std::make_unique<AutoplayDriver>(rt, a, out, err);
}

} // namespace

int runGame(const Options& opt, std::ostream& out, std::ostream& err) {
  std::optional<Script> script;
  if (opt.mode == Mode::Script && !(script = loadScript(opt, err))) return kExitUsage;
  if (opt.mode == Mode::Replay) {
    err << "brickbreaker: replays are not built yet\n";
    return kExitUsage;
  }
  if (!opt.headless && opt.mode != Mode::Play) {
    err << "brickbreaker: scripts and the bot in a window are not built yet\n";
    return kExitUsage;
  }

  const RunSetup setup = setupFor(opt, opt.headless, err);
  auto game = makeGame(opt, setup, err);
  if (!game) return kExitFailed;
  engine::Runtime& rt = *game;
  if (opt.level) keys::CurrentLevel.set(rt.store(), *opt.level);
  const std::uint64_t botSeed = opt.seedGiven ? opt.seed : 1;
  auto driver = driverFor(opt, rt, std::move(script), botSeed, out, err);

  if (opt.headless) {
    rt.loadSceneNow("Game");
    platform::HeadlessRun run;
    run.driver = driver.get();
    run.ads = localAds(rt);
    return platform::runHeadless(rt, run);
  }

  platform::DesktopOptions d;
  d.width = opt.width;
  d.height = opt.height;
  d.fullscreen = opt.fullscreen;
  d.audio = opt.audio;
  d.renderer = opt.renderer;
  d.screenshotPath = opt.screenshot;
  d.screenshotAfter = opt.screenshotAfter;
  d.ads = localAds(rt);
  return playInWindow(rt, d, err);
}

} // namespace app
