#include "app/command_line.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "app/player_settings.h"

namespace app {
namespace {

// The whole text as a number (std::stoll or std::stod), or nothing.
template <class Parse>
auto parseAll(const std::string& text, Parse parse)
    -> std::optional<decltype(parse(text, nullptr))> {
  std::size_t used = 0;
  try {
    auto v = parse(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// A whole number of at least `min`, said in the option's own words.
CLI::Validator atLeast(long long min, std::string what) {
  return CLI::Validator(
      [min, what](std::string& text) -> std::string {
        const auto v = parseAll(
            text, [](const std::string& t, std::size_t* used) { return std::stoll(t, used); });
        return v && *v >= min ? std::string() : "'" + text + "' is not " + what;
      },
      "");
}

CLI::Validator seconds(bool zeroAllowed) {
  return CLI::Validator(
      [zeroAllowed](std::string& text) -> std::string {
        const auto v = parseAll(
            text, [](const std::string& t, std::size_t* used) { return std::stod(t, used); });
        if (v && (zeroAllowed ? *v >= 0 : *v > 0)) return {};
        return "'" + text + "' is not a number of seconds " +
               (zeroAllowed ? "(0 or more)" : "above 0");
      },
      "");
}

} // namespace

std::optional<int> parseCommandLine(int argc, char** argv, Options& o) {
  CLI::App cli{"Brick Breaker: break every brick with the ball and keep it in play."};
  cli.set_help_all_flag("--help-all", "Everything the command line takes");

  cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress")->type_name("DIR");
  cli.add_option("--level", o.level, "Level to play")
      ->check(atLeast(1, "a level number (1 or more)"));
  cli.add_option("--seed", o.seed, "Random seed (a seed replays a game)")
      ->check(atLeast(0, "a seed (a whole number, 0 or more)"));
  cli.add_option("--log", o.logFile, "Write the diagnostic log to FILE ('-' for stderr)")
      ->type_name("FILE");
  bool headless = false, autoplay = false;
  cli.add_flag("--headless", headless, "No window: simulated time");
  cli.add_flag("--autoplay", autoplay, "A bot plays (with --headless)");
  cli.add_option("--levels", o.levels, "With --autoplay: levels to play in a row")
      ->check(atLeast(1, "a count of levels (1 or more)"));
  cli.add_option("--max-seconds", o.maxSeconds, "With --autoplay: simulated seconds per level")
      ->check(seconds(false));
  cli.add_option("--ads", o.ads,
                 "Ad network settings over the settings file, e.g. fill=0.8,fail=0.1 "
                 "(fill, fail, load_fail, show_fail, video, delay; off: no ads fill)")
      ->type_name("SETTINGS")
      ->check(CLI::Validator(
          [](std::string& text) {
            platform::AdSettings scratch;
            return applyAdsOption(text, scratch);
          },
          ""));
  std::string window;
  cli.add_option("--window", window, "Window size, e.g. 540x960")->type_name("WxH");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
  bool noAudio = false;
  cli.add_flag("--no-audio", noAudio, "Play without sound");
  cli.add_option("--renderer", o.renderer, "auto, software or accelerated")
      ->check(CLI::IsMember({"auto", "software", "accelerated"}));
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window, then exit")
      ->type_name("PATH");
  cli.add_option("--after", o.screenshotAfter, "Seconds before the screenshot")
      ->check(seconds(true));

  auto* info = cli.add_subcommand("level-info", "Print a level as the game loads it (JSON)");
  info->add_option("level", o.levelArg, "Level number or level file")->required();
  info->add_option("--levels-dir", o.levelsDir, "Folder of the numbered level files")
      ->type_name("DIR");
  auto* check = cli.add_subcommand("check-levels", "Check every level file");
  check->add_option("dir", o.levelsDir, "Folder of the numbered level files")->type_name("DIR");
  check->add_option("--levels-dir", o.levelsDir, "Same as DIR")->type_name("DIR");
  auto* store = cli.add_subcommand("store", "Read the saved progress");
  store->require_subcommand(1);
  auto* dump = store->add_subcommand("dump", "Every saved key and value");
  auto* get = store->add_subcommand("get", "One saved value");
  get->add_option("key", o.storeKey, "Key (case-sensitive)")->required();
  store->add_option("--data-dir", o.dataDir, "Folder of the saved progress")->type_name("DIR");
  dump->add_option("--data-dir", o.dataDir, "Folder of the saved progress")->type_name("DIR");
  get->add_option("--data-dir", o.dataDir, "Folder of the saved progress")->type_name("DIR");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  if (!window.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(window.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 90 ||
        h < 160) {
      std::fprintf(stderr, "--window: '%s' is not a size such as 540x960 (at least 90x160)\n",
                   window.c_str());
      return 2;
    }
    o.width = w;
    o.height = h;
  }
  o.audio = !noAudio;
  o.seedGiven = cli.count("--seed") > 0;
  if (*info)
    o.mode = Mode::LevelInfo;
  else if (*check)
    o.mode = Mode::CheckLevels;
  else if (*dump)
    o.mode = Mode::StoreDump;
  else if (*get)
    o.mode = Mode::StoreGet;
  else if (autoplay) {
    if (!headless) {
      std::fprintf(stderr, "--autoplay runs with --headless\n");
      return 2;
    }
    o.mode = Mode::Autoplay;
  } else if (headless) {
    std::fprintf(stderr, "--headless needs --autoplay (nothing else runs without a window)\n");
    return 2;
  }
  return std::nullopt;
}

} // namespace app
