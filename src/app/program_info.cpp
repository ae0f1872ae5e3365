/*
 * Holds the prose of the command line as constant tables and hooks it into the CLI11 parser. The
 * tables are gathered into one list of sections, which helpFooter() lays out in two columns for
 * --help and helpSections() hands out as it is. addProgramInfo() installs the formatter, the
 * footer and the flags on the given parser; the texts are then produced during parsing, when a
 * flag asks for them. Nothing here keeps changing state, so the wording and the section order can
 * be edited in the tables alone.
 */
#include "app/program_info.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/man_page.h"

#ifndef BB_VERSION
// Used when the build defines no version, so that versionLine() still has a text to join.
#define BB_VERSION "0"
#endif

namespace app {
namespace {

// Terms and texts are literals, so the string views to them hold for the whole run. An entry built
// from a temporary string would dangle.
constexpr HelpEntry kControls[] = {
    {"drag", "move the paddle: the mouse with its button held, or a finger on a touch screen"},
    {"tap, space", "launch the ball; on the map, a tap (not a drag) opens a level"},
    {"Escape", "pause and resume a level; on the map, close a panel or go back to the start"},
    {"F11, Alt+Enter", "full screen on and off"},
    {"wheel, Page Up, Page Down", "scroll the level map"},
};

constexpr HelpEntry kExamples[] = {
    {"brickbreaker", "open the game in a window: the start screen, then the level map"},
    {"brickbreaker --level 12 --window 720x1280",
     "play level 12 at once (no start screen, no map) in a larger window"},
    {"brickbreaker --headless --autoplay --levels 5 --seed 3",
     "the bot plays five levels in simulated time, one JSON line each (in a scratch folder: the "
     "player's progress is left as it is; --data-dir DIR keeps what it plays)"},
    {"brickbreaker --screenshot shot.png --after 3", "a picture of the window after 3 seconds"},
    {"brickbreaker level-info 12", "level 12 as the game loads it (JSON)"},
    {"brickbreaker check-levels ~/my-levels", "check a folder of level files named 1, 2, ..."},
    {"brickbreaker store get CurrentLevel", "the level the player plays next"},
    {"brickbreaker store set CurrentLevel 12",
     "make level 12 the one to play next (with the game closed)"},
};

constexpr HelpEntry kFiles[] = {
    {"$XDG_DATA_HOME/brickbreaker/",
     "the player's data (default ~/.local/share/brickbreaker), used by the window game and "
     "the store commands (headless runs and replays play in a scratch folder unless given "
     "--data-dir): progress.db (the saved progress), analytics-*.jsonl, reminders.sqlite, "
     "game.lock (names the game running on it: one at a time)"},
    {"$XDG_CONFIG_HOME/brickbreaker/",
     "the player's settings (default ~/.config/brickbreaker): settings.toml ([display] "
     "reduce_motion, and [ads] for the local ad network); one in the data folder, where "
     "older versions kept it, is read when there is none here"},
    {"$XDG_STATE_HOME/brickbreaker/",
     "what the game keeps for itself (default ~/.local/state/brickbreaker): window.json (the "
     "window's size and place) and brickbreaker.log (the warnings of a game started from "
     "the menu, the last run's)"},
    {"--data-dir DIR", "one folder for all of the above, for one run"},
    {"PREFIX/share/games/brickbreaker/",
     "the game's own data, found from the program (PREFIX/games): Levels/ (the level files) "
     "and scenes/ (the designer values)"},
};

constexpr HelpEntry kEnvironment[] = {
    {"BRICKBREAKER_DATA", "a folder of the game's own data to use instead of the installed one"},
    {"XDG_DATA_DIRS",
     "where else the game's data is looked for (DIR/games/brickbreaker, DIR/brickbreaker)"},
    {"XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME", "where the player's folders lie"},
    {"BRICKBREAKER_FONT", "the font file for the text (default: DejaVu Sans)"},
};

// These numbers are plain text, not taken from the constants the program exits with: a changed
// exit code has to be changed here as well.
constexpr HelpEntry kExitStatus[] = {
    {"0", "done"},
    {"1", "a failed run or check"},
    {"2", "bad usage (an unknown option or a value that cannot be used), or no display"},
};

// Each section holds only a span over its table, which works because the tables are static
// constants. The order here is the order in which the help prints them.
constexpr HelpSection kSections[] = {
    {"CONTROLS", kControls},       {"EXAMPLES", kExamples},      {"FILES", kFiles},
    {"ENVIRONMENT", kEnvironment}, {"EXIT STATUS", kExitStatus},
};

// `text` broken into lines of at most `width` characters at spaces, every
// line after the first indented by `indent`.
std::string wrap(std::string_view text, std::size_t indent, std::size_t width) {
  std::string out;
  // Counts from the left edge of the screen, indent included, since the caller has already brought
  // the first line to that column.
  std::size_t column = indent;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    // A column past the indent means the line already has a word. Without that test a word longer
    // than the room would break onto an empty line first. With a width of 100 and the column at
    // 95, a word of 4 letters still fits (95 + 1 + 4), one of 5 starts a new line.
    if (column > indent && column + 1 + word.size() > width) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    // The last word has no space after it, and removing one character more than the text holds is
    // undefined, hence the min.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return out;
}

// The sections as the end of --help: each entry's term, its text beside
// it (or on the next line when the term is long).
std::string helpFooter() {
  constexpr std::size_t kColumn = 44, kWidth = 100;
  std::string out;
  for (const HelpSection& section : kSections) {
    out += '\n';
    out += section.title;
    out += ":\n";
    for (const HelpEntry& e : section.entries) {
      out += "  ";
      out += e.term;
      // The 4 is two spaces before the term and at least two after it. A term of 40 letters is
      // padded by 44 - 2 - 40 = 2; one of 41 sends its text to the next line. The test also keeps
      // the unsigned subtraction below from wrapping round for long terms.
      if (e.term.size() + 4 > kColumn)
        out += "\n" + std::string(kColumn, ' ');
      else
        out += std::string(kColumn - 2 - e.term.size(), ' ');
      out += wrap(e.text, kColumn, kWidth);
      out += '\n';
    }
  }
  return out;
}

// The help's formatter, but every command's own commands are expanded too
// (store get KEY), however deep.
class CompleteHelp final : public CLI::Formatter {
public:
  // An option's value by its name alone ("DIR"): none of the parser's type
  // words, choices or exclusions, which mean nothing to a player.
  std::string make_option_opts(const CLI::Option* opt) const override {
    if (opt->get_positional() || opt->get_type_size() == 0) return {};
    return " " + opt->get_type_name();
  }
  std::string make_option_desc(const CLI::Option* opt) const override {
    return opt->get_description() +
           (opt->get_required() && !opt->get_positional() ? " (required)" : "");
  }
  std::string make_expanded(const CLI::App* sub) const override {
    // Asking for the subcommands in All mode makes the base formatter call this method again for
    // each of them, which is how the nesting goes on to any depth.
    std::string text = sub->get_display_name(true) + "\n" + make_description(sub) +
                       make_positionals(sub) + make_groups(sub, CLI::AppFormatMode::Sub) +
                       make_subcommands(sub, CLI::AppFormatMode::All);
    text = CLI::detail::find_and_replace(text, "\n\n", "\n");
    // Takes off the final line break so that the indenting below leaves no line of two bare spaces
    // at the end. The name's own line break means there is a character to remove. Each level
    // indents what the deeper ones returned, so the indents add up.
    text.pop_back();
    return CLI::detail::find_and_replace(text, "\n", "\n  ") + "\n";
  }
};

} // namespace

std::span<const HelpSection> helpSections() { return kSections; }

std::string_view description() {
  // The literals join into one text, so each piece needs its space at the end; the \n marks the
  // only paragraph break.
  return "A brick breaker for touch screens, played here in a portrait window. Drag the paddle "
         "along the bottom to keep the ball in play and break every brick of the level; the "
         "ball may come back off the paddle only so many times, and the bar counts them down. "
         "Each level earns up to three stars by its score; gold buys boosters for the next "
         "level, and a daily bonus adds to it. The levels lie along a map that scrolls, and "
         "progress is saved as it happens.\n"
         "With --headless the game runs without a window in simulated time, for the autoplay "
         "bot, scripts and replays; the commands under levels make, prove and draw levels.";
}

std::string versionLine() { return std::string("brickbreaker ") + BB_VERSION; }

void addProgramInfo(CLI::App& cli) {
  // --help shows every command's options too: there are few enough.
  cli.set_help_flag();
  // The empty call above removes the parser's own -h and --help. While those exist, a second flag
  // with the same names would be refused.
  cli.set_help_all_flag("-h,--help,--help-all", "Print this help (every option and command)");
  cli.formatter(std::make_shared<CompleteHelp>());
  cli.set_version_flag("--version", versionLine(), "Print the version and exit");
  // Given as a callback, the closing sections stay with the top level: the
  // commands' own help is not followed by them again.
  cli.footer([] { return helpFooter(); });
  // The callback holds `cli` by reference and runs while it parses, so the page also covers
  // commands added after this call, and `cli` must outlive the parse. The empty group name keeps
  // the flag out of the help.
  cli.add_flag_callback(
         "--man-page",
         [&cli] {
           writeManPage(cli, std::cout);
           // Leaves the parse the way --help does, as a success with exit code 0, for the code
           // that called the parser to catch.
           throw CLI::Success();
         },
         "Print the manual page (roff) and exit")
      ->group("");
}

} // namespace app
