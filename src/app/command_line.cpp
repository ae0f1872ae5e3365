/*
 * Turns the program's arguments into an Options: which mode to run and with what settings. The
 * CLI11 parser fills plain fields of Options directly, while numbers, the window size and the date
 * land in local strings that the read functions convert and range-check after the parse. Those
 * functions throw a Refusal on a bad value or a bad combination, and parseCommandLine catches it,
 * reports it as bad usage and returns an exit code. The parser holds references to the strings and
 * to Options, so they have to outlive the parse.
 */
#include "app/command_line.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/numbers.h"
#include "app/player_settings.h"
#include "app/program_info.h"
#include "app/usage_errors.h"
#include "engine/wall_clock.h"
#include "levels/run_seeds.h"

namespace app {
namespace {

// A refusal: the message (option, value, what it takes) and bad usage.
struct Refusal {
  // Comes first so that throw Refusal{text} sets the message alone and leaves the command empty,
  // which stands for the program itself.
  std::string message;
  std::string command = {}; // whose --help tells more ("" for the program)
};

// Numbers come in as text and are read here, all the same way.
struct NumberTexts {
  // Whether an option was given is asked of the parser by its count, not by looking for an empty
  // string here, so an empty value still reaches the reader and can be refused.
  std::string level, seed, levels, maxSeconds, after;
};

// Reads a whole number from min up to a billion, or throws. The message is put together from the
// pieces: with min 1, --level 0 gives "--level: '0' is not a level number (1 or more)".
int wholeAtLeast(const std::string& option, const std::string& text, long long min,
                 const char* what) {
  const auto v = readWhole(text);
  if (!v || *v < min || *v > 1'000'000'000)
    throw Refusal{option + ": '" + text + "' is not " + what};
  // The cast cannot lose digits: the cap of 1,000,000,000 lies below the largest 32-bit int,
  // 2,147,483,647. Raising the cap past that would break this.
  return static_cast<int>(*v);
}

// Stores a number of seconds, with zeroAllowed deciding whether 0 passes: --after 0 is accepted,
// --max-seconds 0 is refused. The target is assigned last, so a refusal leaves its default in
// place.
void secondsAbove(const std::string& option, const std::string& text, bool zeroAllowed,
                  double& into) {
  const auto v = readDecimal(text);
  if (!v || (zeroAllowed ? *v < 0 : *v <= 0))
    throw Refusal{option + ": '" + text + "' is not a number of seconds " +
                  (zeroAllowed ? "(0 or more)" : "above 0")};
  into = *v;
}

// Options that were not given are skipped, which keeps the defaults that Options already holds. A
// refusal part of the way through leaves the earlier fields set, so Options is not to be used once
// parsing has failed.
void readNumbers(const CLI::App& cli, const NumberTexts& t, Options& o) {
  const auto given = [&](const char* name) { return cli.count(name) > 0; };
  if (given("--level")) o.level = wholeAtLeast("--level", t.level, 1, "a level number (1 or more)");
  if (given("--seed")) {
    const auto seed = readUnsigned(t.seed);
    if (!seed) throw Refusal{"--seed: '" + t.seed + "' is not a seed (a whole number, 0 or more)"};
    o.seed = *seed;
    // Kept beside the seed because the value alone cannot tell a seed that was asked for from an
    // equal default.
    o.seedGiven = true;
  }
  if (given("--levels"))
    o.levels = wholeAtLeast("--levels", t.levels, 1, "a count of levels (1 or more)");
  if (given("--max-seconds")) secondsAbove("--max-seconds", t.maxSeconds, false, o.maxSeconds);
  if (given("--after")) secondsAbove("--after", t.after, true, o.screenshotAfter);
}

// An option left out and an option given as "" both leave o.dataDir empty. The separate flag, set
// during the parse, tells them apart, so an empty name is refused instead of quietly meaning the
// default folder.
void readDataDir(bool empty, Options& o) {
  if (empty)
    throw Refusal{"--data-dir: an empty folder name; leave the option out for the player's own "
                  "data folder"};
  if (o.dataDir.empty()) return;
  // Messages name the folder as it is, whatever the working folder.
  std::error_code error;
  // The error_code overload reports failure without throwing; in that case the folder stays as it
  // was typed.
  const auto absolute = std::filesystem::absolute(o.dataDir, error);
  if (!error) o.dataDir = absolute.string();
}

// With --text the value passes through unchecked. Without it the text must be a whole number
// within 32 bits: 2147483647 passes, 2147483648 is refused. It is checked here but not converted;
// storeValue remains the text.
void readStoreValue(Options& o) {
  o.mode = Mode::StoreSet;
  if (o.storeText) return;
  const auto whole = readWhole(o.storeValue);
  if (!whole || *whole < INT32_MIN || *whole > INT32_MAX)
    throw Refusal{"store set: '" + o.storeValue +
                  "' is not a 32-bit whole number (--text saves it as a text)"};
}

void readWindow(const CLI::App& cli, const std::string& window, Options& o) {
  if (cli.count("--window") == 0) return;
  // Splits at the first lowercase x: in 540x960 it stands at index 3, so the width is read from
  // "540" and the height from "960". Without an x both halves are empty optionals and the check
  // below refuses the whole text.
  const std::size_t x = window.find('x');
  const auto w = x == std::string::npos ? std::nullopt : readWhole(window.substr(0, x));
  const auto h = x == std::string::npos ? std::nullopt : readWhole(window.substr(x + 1));
  // The tests for missing numbers come first, since the comparisons after them dereference w and
  // h. Both 90x160 and 16384x16384 are accepted, the limits being inclusive.
  if (!w || !h || *w < 90 || *h < 160 || *w > 16384 || *h > 16384)
    throw Refusal{"--window: '" + window + "' is not a size such as 540x960 (at least 90x160)"};
  o.width = static_cast<int>(*w);
  o.height = static_cast<int>(*h);
  o.sizeGiven = true;
}

void readNow(const CLI::App& cli, const std::string& now, Options& o) {
  if (cli.count("--now") == 0) return;
  const auto local = engine::parseLocalDateTime(now);
  // A text that does not parse and a local time that has no epoch end in the same empty optional,
  // and so in the same message. A valid date outside the accepted range gets its own message
  // below.
  const auto epoch = local ? engine::epochOf(*local) : std::nullopt;
  if (!epoch)
    throw Refusal{"--now: '" + now + "' is not a local date and time such as 2026-12-25T10:00:00"};
  if (!engine::saneWallClock(*epoch))
    throw Refusal{"--now: '" + now + "' is outside the dates the game keeps (" +
                  engine::kWallClockRange + ")"};
  o.now = *epoch;
}

// Which run the options ask for, and whether they go together.
void chooseMode(const CLI::App& cli, bool autoplay, Options& o) {
  const auto given = [&](const char* name) { return cli.count(name) > 0; };
  // Counts how many of the three ways to drive the game are asked for: --autoplay with --script
  // makes 2 and is refused. With 0 the mode keeps the value Options came with, and --headless is
  // refused because nothing would play.
  const int drivers = (autoplay ? 1 : 0) + (o.script.empty() ? 0 : 1) + (o.replay.empty() ? 0 : 1);
  if (drivers > 1)
    throw Refusal{"--autoplay, --script and --replay each drive the game: give one of them"};
  if (autoplay) o.mode = Mode::Autoplay;
  if (!o.script.empty()) o.mode = Mode::Script;
  if (!o.replay.empty()) o.mode = Mode::Replay;
  if (o.headless && drivers == 0)
    throw Refusal{"--headless needs --autoplay, --script or --replay (nothing else runs without "
                  "a window)"};

  if (o.mode == Mode::Replay) {
    // Tested by whether the option was given, not by its value, so even a value equal to the
    // default is refused. These were already read into Options by now; the refusal keeps them from
    // competing with the recording.
    for (const char* option : {"--level", "--seed", "--ads", "--now", "--window"})
      if (given(option))
        throw Refusal{std::string(option) + ": a replay takes it from its recording"};
    if (!o.record.empty()) throw Refusal{"--record: a replay is not recorded again"};
    if (o.replayOver && o.dataDir.empty())
      throw Refusal{"--replay-over goes with --data-dir (without it a replay plays in a scratch "
                    "folder of its own)"};
  } else {
    for (const char* option : {"--replay-anyway", "--replay-over"})
      if (given(option)) throw Refusal{std::string(option) + " goes with --replay"};
  }
  // Runs after the mode is settled, so --levels and --max-seconds are refused for a script, a
  // replay and a plain game alike.
  if (o.mode != Mode::Autoplay)
    for (const char* option : {"--levels", "--max-seconds"})
      if (given(option)) throw Refusal{std::string(option) + " goes with --autoplay"};
  if (o.headless)
    for (const char* option : {"--screenshot", "--after", "--fullscreen", "--renderer"})
      if (given(option)) throw Refusal{std::string(option) + " needs a window (not --headless)"};
  if (given("--after") && !given("--screenshot")) throw Refusal{"--after goes with --screenshot"};
}

// The option is read as free text, so the accepted words are listed here. The value in Options is
// checked even when the option was not given, so its default has to be one of these three.
void readRenderer(const std::string& renderer) {
  if (renderer != "auto" && renderer != "software" && renderer != "accelerated")
    throw Refusal{"--renderer: '" + renderer + "' is not auto, software or accelerated"};
}

// --- The designers' level tools, each a subcommand of `levels` ------------------

// Their numbers, read like every other option's once the parser is done.
struct LevelsTexts {
  std::string from, to, seed, seeds, jobs, maxSeconds;
};

// Pointers to the subcommands, which the parser owns, plus the texts their options write into. One
// set of texts serves all the tools, since the parser lets a single levels subcommand through.
struct LevelsCommands {
  CLI::App *generate, *prove, *calibrate, *sheet, *worker;
  LevelsTexts texts;

  // Finds the tool that was named: a CLI::App converts to true once it has been parsed. Null means
  // the command line used no levels tool. The pointers must have been filled by addLevelsCommands
  // before this is called.
  CLI::App* chosen() const {
    for (CLI::App* c : {generate, prove, calibrate, sheet, worker})
      if (*c) return c;
    return nullptr;
  }
  // Anything that is not one of the first four counts as the worker, so a new tool needs a line
  // here as well as an entry in chosen().
  Mode modeOf(const CLI::App* c) const {
    if (c == generate) return Mode::LevelsGenerate;
    if (c == prove) return Mode::LevelsProve;
    if (c == calibrate) return Mode::LevelsCalibrate;
    if (c == sheet) return Mode::LevelsSheet;
    return Mode::LevelsWorker;
  }
};

// The last argument completes the help text: "to prove" gives "First level to prove". The order of
// the two numbers is checked later, in readLevelsNumbers.
void addRange(CLI::App* cmd, LevelsTexts& t, const char* what) {
  cmd->add_option("--from", t.from, std::string("First level ") + what)->type_name("N");
  cmd->add_option("--to", t.to, std::string("Last level ") + what)->type_name("N");
}

void addRunOptions(CLI::App* cmd, LevelsTexts& t, const char* seedsWhat) {
  cmd->add_option("--seeds", t.seeds, seedsWhat)->type_name("K|LIST");
  cmd->add_option("--jobs", t.jobs, "Runs at once, each in a process of its own (default: cores)")
      ->type_name("J");
  cmd->add_option("--max-seconds", t.maxSeconds, "Simulated seconds before a run is a Timeout")
      ->type_name("S");
}

void addLevelsCommands(CLI::App& cli, LevelsOptions& o, LevelsCommands& c) {
  auto* levels = cli.add_subcommand("levels", "Make, prove and show levels (designers' tools)");
  // Exactly one tool must follow, so a bare "levels" is a parse error.
  levels->require_subcommand(1);
  LevelsTexts& t = c.texts;

  c.generate = levels->add_subcommand("generate", "Compose levels from motifs and calibrate "
                                                  "their limits and stars with the bot");
  addRange(c.generate, t, "to make (default: the settings')");
  c.generate->add_option("--seed", t.seed, "Seed of the designs (default: the settings')")
      ->type_name("N");
  c.generate->add_option("--out", o.out, "Folder to write the level files into")->type_name("DIR");
  c.generate
      ->add_option("--check", o.check,
                   "Write nothing: compare with the level files in DIR, grids and headers")
      ->type_name("DIR");
  c.generate
      ->add_option("--settings", o.settings,
                   "The generator's settings (default: the game's scenes/level_generator.toml)")
      ->type_name("FILE");
  c.generate->add_flag("--no-calibrate", o.noCalibrate,
                       "Leave the bot out: provisional headers (with --check: the grids only)");
  addRunOptions(c.generate, t, "Seeds the bot calibrates with (default: the settings')");

  c.prove = levels->add_subcommand("prove", "The bot plays every level with several seeds");
  c.prove->add_option("dir", o.dir, "Folder of the numbered level files (default: the game's)")
      ->type_name("DIR");
  addRange(c.prove, t, "to prove");
  c.prove
      ->add_option(
          "--settings", o.settings,
          "Seeds and acceptance from FILE (default: the game's scenes/level_generator.toml)")
      ->type_name("FILE");
  addRunOptions(
      c.prove, t,
      "Seeds per level: 1 to K, or a list such as 101-140,7 (default: the validation seeds)");

  c.calibrate = levels->add_subcommand(
      "calibrate", "The bot plays with no limit; prints the limits and stars that fit");
  c.calibrate->add_option("dir", o.dir, "Folder of the numbered level files (default: the game's)")
      ->type_name("DIR");
  addRange(c.calibrate, t, "to calibrate");
  c.calibrate
      ->add_option("--settings", o.settings,
                   "Seeds and rules from FILE (default: the game's scenes/level_generator.toml)")
      ->type_name("FILE");
  addRunOptions(c.calibrate, t,
                "Seeds per level: 1 to K, or a list (default: the calibration seeds)");
  c.calibrate->add_flag("--write", o.write, "Write the calibrated headers into the files");
  c.calibrate->add_flag("--fix", o.fix,
                        "Keep a limit that holds, set the stars by the rules (for hand-made "
                        "levels); not with --write");

  c.sheet = levels->add_subcommand("sheet", "Draw levels as thumbnails into a PNG");
  c.sheet->add_option("dir", o.dir, "Folder of the numbered level files (default: the game's)")
      ->type_name("DIR");
  addRange(c.sheet, t, "to draw");
  c.sheet->add_option("--out", o.out, "The PNG to write")->type_name("FILE.png")->required();
  c.sheet->add_flag("--per-band", o.perBand,
                    "A page per band of 50 levels: FILE-1-50.png, FILE-51-100.png, ...");

  // The prover's child processes; not for people.
  c.worker = levels->add_subcommand("worker", "");
  // An empty group name hides the subcommand from the help while it can still be called.
  c.worker->group("");
  c.worker->add_option("--levels-dir", o.dir)->required();
  c.worker->add_option("--max-seconds", t.maxSeconds);
}

void readLevelsNumbers(const CLI::App& cmd, const LevelsTexts& t, LevelsOptions& o) {
  // Not every tool has every option.
  const auto given = [&](const char* name) {
    // Asking the parser for an option that a command lacks would throw; this lookup returns null
    // instead. That lets one function serve all the tools, for instance the sheet, which has no
    // --seeds.
    const CLI::Option* option = cmd.get_option_no_throw(name);
    return option && option->count() > 0;
  };
  if (given("--from")) o.from = wholeAtLeast("--from", t.from, 1, "a level number (1 or more)");
  if (given("--to")) o.to = wholeAtLeast("--to", t.to, 1, "a level number (1 or more)");
  if (given("--seed")) {
    const auto seed = readUnsigned(t.seed);
    if (!seed) throw Refusal{"--seed: '" + t.seed + "' is not a seed (a whole number, 0 or more)"};
    o.seed = *seed;
  }
  if (given("--seeds")) {
    levels::SeedSetRead read = levels::readSeedSet(t.seeds);
    if (!read.error.empty()) throw Refusal{"--seeds: " + read.error};
    o.seeds = std::move(read.seeds);
  }
  if (given("--jobs")) o.jobs = wholeAtLeast("--jobs", t.jobs, 1, "a count of jobs (1 or more)");
  if (given("--max-seconds")) secondsAbove("--max-seconds", t.maxSeconds, false, o.maxSeconds);
  // Compared only when both ends are given. Equal ends pass and mean one level, while --from 5
  // --to 3 is refused.
  if (o.from && o.to && *o.from > *o.to)
    throw Refusal{"--from " + std::to_string(*o.from) + " comes after --to " +
                  std::to_string(*o.to) + ": no level lies between them"};
  if (o.write && o.fix) throw Refusal{"--write and --fix do not go together: give one"};
}

} // namespace

// Returns an exit code when the program should stop here, after help or after bad usage, and
// nothing when it should carry on with o. The steps are: declare the options, parse, look for
// unknown arguments, then read and check the values.
std::optional<int> parseCommandLine(int argc, char** argv, Options& o) {
  CLI::App cli{"Brick Breaker: break every brick with the ball and keep it in play.",
               "brickbreaker"};
  cli.set_help_all_flag("--help-all", "Everything the command line takes");
  addProgramInfo(cli);
  NumberTexts numbers;

  // Sticks once set: an empty folder name is refused even if another --data-dir on the same
  // command line names a real one. The callback below sets it during the parse.
  bool emptyDataDir = false;
  const auto dataDir = [&](CLI::App* app, const char* what) {
    app->add_option("--data-dir", o.dataDir, what)
        ->type_name("DIR")
        ->each([&](const std::string& dir) { emptyDataDir = emptyDataDir || dir.empty(); });
  };
  dataDir(&cli, "Folder of the saved progress (default: the player's own in a window; headless "
                "runs and replays play in a scratch folder of their own, removed at the end)");
  cli.add_option("--level", numbers.level,
                 "Level to play, at once; with --autoplay the bot picks it on the map")
      ->type_name("N");
  cli.add_option("--seed", numbers.seed, "Random seed (a seed replays a game)")->type_name("N");
  cli.add_option("--log", o.logFile, "Write the diagnostic log to FILE ('-' for stderr)")
      ->type_name("FILE");
  bool autoplay = false;
  cli.add_flag("--headless", o.headless, "No window: simulated time");
  cli.add_flag("--autoplay", autoplay, "A bot plays (headless, or a demo in a window)");
  cli.add_option("--levels", numbers.levels, "With --autoplay: levels to play in a row")
      ->type_name("N");
  cli.add_option("--max-seconds", numbers.maxSeconds,
                 "With --autoplay: simulated seconds per level")
      ->type_name("S");
  cli.add_option("--script", o.script, "Drive the game with the commands of FILE")
      ->type_name("FILE");
  cli.add_option("--record", o.record, "Record what drives this run into FILE")->type_name("FILE");
  cli.add_option("--replay", o.replay, "Play a recording back")->type_name("FILE");
  cli.add_flag("--replay-anyway", o.replayAnyway,
               "Replay a recording of another version or physics");
  cli.add_flag("--replay-over", o.replayOver,
               "Replay into a --data-dir folder that holds progress (kept aside as "
               "progress.db.before-replay-*)");
  std::string now;
  cli.add_option("--now", now, "Start the wall clock at a local date and time")
      ->type_name("2026-12-25T10:00:00");
  cli.add_option("--ads", o.ads,
                 "Ad network settings over the settings file, e.g. fill=0.8,fail=0.1 "
                 "(fill, fail, load_fail, show_fail, video, delay; off: no ads fill)")
      ->type_name("SETTINGS")
      ->check(CLI::Validator(
          [](std::string& text) {
            // Parses the settings into a throwaway object just to find mistakes. A returned
            // message makes the parser reject the option, an empty one accepts it, and o.ads keeps
            // the text for later use.
            platform::AdSettings scratch;
            return applyAdsOption(text, scratch);
          },
          ""));
  std::string window;
  cli.add_option("--window", window, "Window size (headless: the screen's), e.g. 540x960")
      ->type_name("WxH");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
  bool noAudio = false;
  cli.add_flag("--no-audio", noAudio, "Play without sound");
  cli.add_option("--renderer", o.renderer, "How frames are drawn: auto, software or accelerated")
      ->type_name("KIND");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window, then exit")
      ->type_name("PATH");
  cli.add_option("--after", numbers.after, "Seconds before the screenshot")->type_name("S");
  cli.add_flag("--stats", o.stats,
               "At exit, print the window's frame count, frame intervals, CPU per second, "
               "presents and peak memory (JSON)");

  auto* info = cli.add_subcommand("level-info", "Print a level as the game loads it (JSON)");
  info->add_option("level", o.levelArg, "Level number or level file")->required();
  info->add_option("--levels-dir", o.levelsDir, "Folder of the numbered level files")
      ->type_name("DIR");
  auto* check = cli.add_subcommand("check-levels", "Check every level file");
  check->add_option("dir", o.levelsDir, "Folder of the numbered level files")->type_name("DIR");
  check->add_option("--levels-dir", o.levelsDir, "Same as DIR")->type_name("DIR");
  check->add_flag("--strict", o.strict, "Fail on warnings too (exit 1)");
  auto* store = cli.add_subcommand("store", "Read or change the saved progress");
  store->require_subcommand(1);
  auto* dump = store->add_subcommand("dump", "Every saved key and value");
  auto* get = store->add_subcommand("get", "One saved value");
  get->add_option("key", o.storeKey, "Key (case-sensitive)")->required();
  auto* set =
      store->add_subcommand("set", "Save one value (not while the game runs on the folder)");
  set->add_option("key", o.storeKey, "Key (case-sensitive)")->required();
  set->add_option("value", o.storeValue, "A whole number, or a text with --text")->required();
  set->add_flag("--text", o.storeText, "Save VALUE as a text");
  auto* remove = store->add_subcommand("delete", "Take one key out (not while the game runs)");
  remove->add_option("key", o.storeKey, "Key (case-sensitive)")->required();
  // The option is added to store and to each of its subcommands, so the folder may stand before or
  // after the subcommand: "store --data-dir D dump" and "store dump --data-dir D" both work.
  for (CLI::App* app : {store, dump, get, set, remove})
    dataDir(app, "Folder of the saved progress (default: the player's own)");

  // Declared before the parse and kept to the end of the function, because the options added next
  // write into its texts.
  LevelsCommands levels{};
  addLevelsCommands(cli, o.levelsTool, levels);

  keepUnknownArguments(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // CLI::Success derives from CLI::ParseError, so its handler must stay first; otherwise --help
    // would be reported as bad usage. The exit call prints the requested text.
    return cli.exit(e) == 0 ? kExitOk : kExitUsage; // help, version, manual
  } catch (const CLI::ParseError& e) {
    // Every other parse error is bad usage, whatever code the parser gives.
    const Unknown said = parseErrorMessage(cli, e);
    reportUsage(said.command, said.message);
    return kExitUsage;
  }
  // Asked before the values are read, so a mistyped option is reported ahead of a bad number
  // elsewhere on the line.
  if (const Unknown left = unknownArgument(cli); !left.message.empty()) {
    reportUsage(left.command, left.message);
    return kExitUsage;
  }

  try {
    // Comes before the split by mode because the data folder is shared by them all.
    readDataDir(emptyDataDir, o);
    if (const CLI::App* tool = levels.chosen()) {
      const std::string command = "levels " + tool->get_name();
      try {
        readLevelsNumbers(*tool, levels.texts, o.levelsTool);
      } catch (Refusal& r) {
        // Caught by reference and thrown on with a bare throw, so the outer handler receives this
        // same refusal with the tool's name in it and can point to that tool's help.
        r.command = command;
        throw;
      }
      o.mode = levels.modeOf(tool);
      return std::nullopt;
    }
    // These checks run for the other subcommands too, so a malformed --window is refused even in
    // front of level-info. chooseMode, which weighs the options against each other, runs only when
    // none of the subcommands tested below was named.
    readNumbers(cli, numbers, o);
    readWindow(cli, window, o);
    readNow(cli, now, o);
    readRenderer(o.renderer);
    o.audio = !noAudio;
    if (*info)
      o.mode = Mode::LevelInfo;
    else if (*check)
      o.mode = Mode::CheckLevels;
    else if (*dump)
      o.mode = Mode::StoreDump;
    else if (*get)
      o.mode = Mode::StoreGet;
    else if (*remove)
      o.mode = Mode::StoreDelete;
    else if (*set)
      readStoreValue(o);
    else
      chooseMode(cli, autoplay, o);
  } catch (const Refusal& r) {
    reportUsage(r.command, r.message);
    return kExitUsage;
  }
  return std::nullopt;
}

} // namespace app
