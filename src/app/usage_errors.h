#pragma once
// How the command line refuses, in one form for every error, as GNU tools
// do:
//   brickbreaker: unknown option '--levle' (did you mean '--level'?)
//   Try 'brickbreaker --help' for more information.
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class ParseError;
} // namespace CLI

namespace app {

// Prints `message` and the trailer on stderr; `command` is the path of the
// (sub)command whose help tells more ("" for the program itself, "store").
void reportUsage(std::string_view command, std::string_view message);

// The candidate nearest `word` by edit distance, when it is near enough to
// be a slip of the finger (at most 2 edits, and fewer than half its
// letters); empty otherwise.
std::string nearestOf(std::string_view word, const std::vector<std::string>& candidates);

// Lets every command of `cli` keep what it does not know, so that it can be
// named here in the order given rather than refused by the parser.
void keepUnknownArguments(CLI::App& cli);

// What a parse that went through left unknown (an option, an argument or a
// command), as a message for reportUsage with its command's path; empty
// when nothing was left.
struct Unknown {
  std::string command, message;
};
Unknown unknownArgument(const CLI::App& cli);

// The parser's own error said the house way (a missing command is named
// with the commands there are, a word where a command belongs as an
// unknown command).
Unknown parseErrorMessage(const CLI::App& cli, const CLI::ParseError& error);

} // namespace app
