/*
 * Turns what CLI11 leaves over or refuses into one refusal with a command path, so that the right
 * help is named. keepUnknownArguments has to run before the parse, since unknownArgument reads the
 * words it makes each command keep. After a parse that went through comes unknownArgument, after
 * one that threw parseErrorMessage; both walk the chain of chosen commands and return a path and
 * message that fit reportUsage. Suggestions go through nearestOf, which ranks names by edit
 * distance.
 */
#include "app/usage_errors.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

namespace app {
namespace {

// Keeps a single row of the edit table: after round i, row[j] is the distance from the first i
// letters of a to the first j of b. Swapped letters cost two edits, so "levle" is 2 away from
// "level".
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // Here row[j] is still the previous round's value, row[j - 1] is already this round's, and
      // diagonal is the previous round's row[j - 1], saved before it was overwritten.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The commands chosen on the line, outermost first: the program, then
// "store", then "get".
std::vector<const CLI::App*> chosenChain(const CLI::App& cli) {
  std::vector<const CLI::App*> chain{&cli};
  for (;;) {
    // Without a filter CLI11 gives the subcommands met in the parse, not all those defined.
    const auto chosen = chain.back()->get_subcommands();
    if (chosen.empty()) return chain;
    chain.push_back(chosen.front());
  }
}

std::string pathOf(const std::vector<const CLI::App*>& chain) {
  std::string path;
  // Starts at 1 to leave the program's own name out: program, store, get gives "store get", and
  // the program alone gives "".
  for (std::size_t i = 1; i < chain.size(); ++i)
    path += (path.empty() ? "" : " ") + chain[i]->get_name();
  return path;
}

std::vector<std::string> commandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub :
       app.get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); }))
    names.push_back(sub->get_name());
  return names;
}

// Every long and short name an option of `app` answers to ("--level").
std::vector<std::string> optionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* opt : app.get_options()) {
    // An empty group is how CLI11 hides an option from help, so a hidden one is never suggested.
    if (opt->get_group().empty()) continue;
    for (const std::string& n : opt->get_lnames()) names.push_back("--" + n);
    for (const std::string& n : opt->get_snames()) names.push_back("-" + n);
  }
  return names;
}

// Three names read "a, b or c", two "a or b"; no names give an empty text.
std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return out;
}

std::string guess(std::string_view word, const std::vector<std::string>& among) {
  const std::string near = nearestOf(word, among);
  return near.empty() ? "" : " (did you mean '" + near + "'?)";
}

std::string unknownCommand(const CLI::App& app, const std::string& word) {
  const auto names = commandNames(app);
  const std::string near = nearestOf(word, names);
  return "unknown command '" + word + "' for '" + app.get_name() + "' (" +
         (near.empty() ? "" : "did you mean '" + near + "'? ") + "it takes " + listed(names) + ")";
}

// A word where the program takes none: a misspelt command when it is near
// one, else an argument too many.
std::string unexpectedWord(const CLI::App& cli, const std::string& word) {
  const std::string near = nearestOf(word, commandNames(cli));
  if (!near.empty()) return "unknown command '" + word + "' (did you mean '" + near + "'?)";
  return "unexpected argument '" + word + "'";
}

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool endsWith(std::string_view text, std::string_view end) {
  // The size test comes first because the subtraction would wrap for a text shorter than the
  // ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The parser's wording ("key is required", "--level: 1 required N missing")
// as a player reads it.
std::string inPlainWords(const std::string& said, const std::string& command) {
  if (endsWith(said, " is required")) {
    // 12 is the length of " is required": for "store get", "key is required" becomes "'store get'
    // needs KEY", while an option keeps its case.
    const std::string what = said.substr(0, said.size() - 12);
    return "'" + command + "' needs " + (what[0] == '-' ? what : upper(what));
  }
  if (const std::size_t colon = said.find(": "); colon != std::string::npos &&
                                                 endsWith(said, " missing") &&
                                                 said.find(" required ") != std::string::npos)
    return "option '" + said.substr(0, colon) + "' needs a value";
  return command == "brickbreaker" ? said : command + ": " + said;
}

} // namespace

void reportUsage(std::string_view command, std::string_view message) {
  const std::string help =
      command.empty() ? "brickbreaker" : "brickbreaker " + std::string(command);
  std::fprintf(stderr, "brickbreaker: %.*s\nTry '%s --help' for more information.\n",
               static_cast<int>(message.size()), message.data(), help.c_str());
}

std::string nearestOf(std::string_view word, const std::vector<std::string>& candidates) {
  std::string best;
  // With the strict comparison below, 3 admits at most 2 edits, and the earlier candidate wins a
  // tie.
  std::size_t bestDistance = 3;
  for (const std::string& c : candidates) {
    const std::size_t d = editDistance(word, c);
    // Short words need a closer match: "got" finds "get" (2 < 3), but "st" does not find "set" (2
    // < 2 fails). An empty word matches nothing.
    if (d < bestDistance && 2 * d < word.size()) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

void keepUnknownArguments(CLI::App& cli) {
  cli.allow_extras();
  // The filter that accepts everything reaches all defined subcommands, as none is chosen before
  // the parse; those added later are not visited.
  for (CLI::App* sub : cli.get_subcommands([](const CLI::App*) { return true; }))
    keepUnknownArguments(*sub);
}

Unknown unknownArgument(const CLI::App& cli) {
  const auto chain = chosenChain(cli);
  // The innermost command holds what was given after it; its outer
  // commands what came before.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const auto left = (*it)->remaining();
    if (left.empty()) continue;
    // base() points one past the command `it` stands on, so the path includes that command but
    // none inside it.
    const std::vector<const CLI::App*> upTo(chain.begin(), it.base());
    const std::string& word = left.front();
    const CLI::App& app = **it;
    // A lone "-" counts as an argument, not an option.
    if (word.size() > 1 && word[0] == '-')
      return {pathOf(upTo), "unknown option '" + word + "'" + guess(word, optionNames(app))};
    if (&app == &cli) return {"", unexpectedWord(cli, word)};
    if (!commandNames(app).empty() && app.get_subcommands().empty())
      return {pathOf(upTo), unknownCommand(app, word)};
    return {pathOf(upTo), "unexpected argument '" + word + "'"};
  }
  return {};
}

Unknown parseErrorMessage(const CLI::App& cli, const CLI::ParseError& error) {
  const auto chain = chosenChain(cli);
  const CLI::App& app = *chain.back();
  const std::string path = pathOf(chain);
  // Tested before the parser's text is used, so a missing command gets the list of commands
  // whatever the error says.
  if (app.get_require_subcommand_min() > 0 && app.get_subcommands().empty()) {
    const auto left = app.remaining();
    if (!left.empty() && left.front()[0] != '-') return {path, unknownCommand(app, left.front())};
    return {path, "'" + app.get_name() + "' needs a command: " + listed(commandNames(app))};
  }
  return {path, inPlainWords(error.what(), path.empty() ? "brickbreaker" : path)};
}

} // namespace app
