/*
 * Walks a CLI11 command tree and prints it as roff text. The synopsis and the command list each
 * recurse down the subcommands, carrying the command path built so far. Both see the tree through
 * optionsOf and commandsOf, so what those filter out is missing from the whole page. Names and
 * descriptions go through roff() before font codes such as \fB are put around them; escaping
 * afterwards would print the codes as plain backslashes.
 */
#include "app/man_page.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/program_info.h"

#ifndef BB_RELEASE_DATE
#define BB_RELEASE_DATE ""
#endif

namespace app {
namespace {

// Text made safe for roff: backslashes and hyphens escaped, and no line
// starting with a control character.
std::string roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    // The \& prints nothing, but it stops roff from reading a leading dot or quote as a request:
    // ".x-y" becomes "\&.x\-y".
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    lineStart = c == '\n';
  }
  return out;
}

bool visible(const CLI::App& app, const CLI::Option* opt, bool topLevel) {
  // CLI11 hides an option or command by giving it an empty group name.
  if (opt->get_group().empty()) return false;
  // A command's own -h/--help says nothing the top level does not.
  return topLevel || (opt != app.get_help_ptr() && opt != app.get_help_all_ptr());
}

std::vector<const CLI::Option*> optionsOf(const CLI::App& app, bool topLevel, bool positional) {
  std::vector<const CLI::Option*> out;
  for (const CLI::Option* opt : app.get_options())
    if (visible(app, opt, topLevel) && opt->get_positional() == positional) out.push_back(opt);
  return out;
}

std::vector<const CLI::App*> commandsOf(const CLI::App& app) {
  std::vector<const CLI::App*> out;
  // The filter matters even though it accepts everything: without one, CLI11 returns the
  // subcommands parsed from the command line, not those defined.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    if (!sub->get_group().empty()) out.push_back(sub);
  return out;
}

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The value an option takes ("DIR"), or nothing for a flag.
std::string valueOf(const CLI::Option* opt) {
  // CLI11 gives flags a type size of 0.
  if (opt->get_type_size() == 0) return {};
  return opt->get_type_name();
}

// "-h, --help" in bold, its value in italics.
std::string termOf(const CLI::Option* opt) {
  if (opt->get_positional()) return "\\fI" + roff(upper(opt->get_name())) + "\\fR";
  std::string names = opt->get_name(false, true), out;
  // For "-h,--help" the pieces are 0 to 2 and 3 to 9; then at is 10, past the size of 9, and the
  // loop ends. The min turns a failed find into the end of the string.
  for (std::size_t at = 0; at <= names.size();) {
    const std::size_t end = std::min(names.find(',', at), names.size());
    if (!out.empty()) out += ", ";
    out += "\\fB" + roff(names.substr(at, end - at)) + "\\fR";
    at = end + 1;
  }
  if (const std::string value = valueOf(opt); !value.empty()) out += " \\fI" + roff(value) + "\\fR";
  return out;
}

void writeEntries(const std::vector<const CLI::Option*>& options, std::ostream& out) {
  for (const CLI::Option* opt : options) {
    out << ".TP\n" << termOf(opt) << '\n' << roff(opt->get_description());
    // A positional shows this in the synopsis instead, where only optional ones stand in brackets.
    if (opt->get_required() && !opt->get_positional()) out << " (required)";
    out << '\n';
  }
}

// One line of the synopsis per command that runs: its path, its
// arguments, [OPTIONS] when it has any.
void writeSynopsis(const CLI::App& app, const std::string& path, bool topLevel, std::ostream& out) {
  const auto commands = commandsOf(app);
  // A command that demands a subcommand cannot run by itself, so it gets no line of its own, only
  // those of its subcommands.
  const bool runsAlone = topLevel || app.get_require_subcommand_min() == 0;
  if (runsAlone) {
    out << ".B " << roff(path) << '\n';
    for (const CLI::Option* arg : optionsOf(app, topLevel, true)) {
      const std::string name = "\\fI" + roff(upper(arg->get_name())) + "\\fR";
      out << (arg->get_required() ? name : "[" + name + "]") << '\n';
    }
    if (!optionsOf(app, topLevel, false).empty()) out << "[\\fIOPTIONS\\fR]\n";
    // Roff fills text into paragraphs; without this break the next command would run on in the
    // same line.
    out << ".br\n";
  }
  for (const CLI::App* sub : commands)
    writeSynopsis(*sub, path + " " + sub->get_name(), false, out);
}

void writeCommands(const CLI::App& app, const std::string& path, std::ostream& out) {
  for (const CLI::App* sub : commandsOf(app)) {
    // The path starts empty, so headings leave out the program's name: "levels", then "levels
    // generate".
    const std::string name = path.empty() ? sub->get_name() : path + " " + sub->get_name();
    out << ".SS \"" << roff(name) << "\"\n" << roff(sub->get_description()) << '\n';
    writeEntries(optionsOf(*sub, false, true), out);
    writeEntries(optionsOf(*sub, false, false), out);
    writeCommands(*sub, name, out);
  }
}

} // namespace

void writeManPage(const CLI::App& cli, std::ostream& out) {
  // The name it is installed under, whatever path it was run by.
  const std::string program = "brickbreaker";
  out << ".TH " << upper(program) << " 6 \"" << BB_RELEASE_DATE << "\" \"" << roff(versionLine())
      << "\" \"Games\"\n";
  out << ".SH NAME\n" << roff(program) << " \\- " << roff(cli.get_description()) << '\n';
  out << ".SH SYNOPSIS\n";
  writeSynopsis(cli, program, true, out);
  out << ".SH DESCRIPTION\n";
  std::string_view text = description();
  for (bool first = true; !text.empty(); first = false) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    out << (first ? "" : ".PP\n") << roff(text.substr(0, end)) << '\n';
    // Each newline in the description ends a paragraph. The last piece has no newline, so end + 1
    // would pass the end of the view, which remove_prefix does not allow.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  out << ".SH OPTIONS\n";
  writeEntries(optionsOf(cli, true, false), out);
  if (!commandsOf(cli).empty()) {
    out << ".SH COMMANDS\n";
    writeCommands(cli, "", out);
  }
  for (const HelpSection& section : helpSections()) {
    out << ".SH \"" << section.title << "\"\n";
    for (const HelpEntry& e : section.entries)
      out << ".TP\n\\fB" << roff(e.term) << "\\fR\n" << roff(e.text) << '\n';
  }
}

} // namespace app
