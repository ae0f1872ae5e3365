#pragma once
// What the command line says about the program beyond its options: the
// version, the examples, files, environment and exit codes that end --help,
// and the manual page, written from the same definition.
#include <span>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace app {

struct HelpEntry {
  std::string_view term, text;
};
struct HelpSection {
  std::string_view title; // "EXAMPLES", ...
  std::span<const HelpEntry> entries;
};

// The sections after the options, in order.
std::span<const HelpSection> helpSections();

// What the game is and how it is played, for the manual's DESCRIPTION: its
// paragraphs apart by line breaks.
std::string_view description();

// "brickbreaker 0.1.0".
std::string versionLine();

// Adds --version, the help's closing sections and the hidden --man-page
// (which prints the manual of `cli` as it is defined when parsed) to `cli`.
void addProgramInfo(CLI::App& cli);

} // namespace app
