/*
 * Builds a small command line, has app::writeManPage turn it into a manual page, and searches the
 * page for exact pieces of roff. The tests share Definition, whose constructor registers options
 * and nested commands and whose page() returns the rendered text. Searches are plain substring
 * matches, so the expected strings carry the roff escapes and line breaks just as the page must
 * hold them.
 */
#include "app/man_page.h"
#include "app/program_info.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <sstream>

namespace {

// A command line as the program defines one: the page follows whatever is
// in it, with nothing listed twice.
struct Definition {
  CLI::App cli{"Test game: -dashes and \\backslashes stay as written."};
  // CLI11 binds options to these variables by reference, so they live beside cli. The tests parse
  // nothing and never look at their values.
  std::string dir, key;
  int level = 0;
  bool flag = false;

  Definition() {
    app::addProgramInfo(cli);
    cli.add_option("--data-dir", dir, "Folder of the saved progress")->type_name("DIR");
    cli.add_flag("--no-audio", flag, "Play without sound");
    // An empty group hides an option from CLI11's help, and the page has to leave it out too.
    cli.add_option("--secret", level, "Not for players")->group("");
    auto* store = cli.add_subcommand("store", "Read the saved progress");
    // With a subcommand required, "store" alone is no complete command, so the synopsis has a line
    // for "store get" only.
    store->require_subcommand(1);
    auto* get = store->add_subcommand("get", "One saved value");
    get->add_option("key", key, "Key (case-sensitive)")->required();
    get->add_option("--data-dir", dir, ".dot at the start of a line")->type_name("DIR");
  }
  std::string page() {
    std::ostringstream out;
    app::writeManPage(cli, out);
    return out.str();
  }
};

bool has(const std::string& page, std::string_view text) {
  return page.find(text) != std::string::npos;
}

TEST(ManPage, ListsEveryVisibleOptionAndCommandOfTheDefinition) {
  Definition d;
  std::string page = d.page();
  EXPECT_TRUE(page.starts_with(".TH BRICKBREAKER 6 ")) << page;
  for (std::string_view entry :
       {"\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR", "\\fB\\-\\-no\\-audio\\fR", "\\fB\\-\\-version\\fR",
        ".SS \"store get\"", "\\fIKEY\\fR", "Key (case\\-sensitive)"})
    EXPECT_TRUE(has(page, entry)) << entry << "\n" << page;
  EXPECT_FALSE(has(page, "secret")) << "a hidden option stays out";
  // The synopsis shows what runs: "store get KEY", not "store" alone.
  EXPECT_TRUE(has(page, ".B brickbreaker store get\n\\fIKEY\\fR\n[\\fIOPTIONS\\fR]\n"));
  // The line break right after "store" matters: without it the search would also match the "store
  // get" line.
  EXPECT_FALSE(has(page, ".B brickbreaker store\n"));

  // An option added later appears by itself.
  std::string seconds;
  d.cli.add_option("--record", seconds, "Write the run's input to FILE")->type_name("FILE");
  EXPECT_TRUE(has(d.page(), "\\fB\\-\\-record\\fR \\fIFILE\\fR\nWrite the run's input to FILE"));
}

TEST(ManPage, TheDescriptionSaysHowTheGameIsPlayedNotTheNameAgain) {
  const std::string page = Definition().page();
  const std::size_t at = page.find(".SH DESCRIPTION\n");
  ASSERT_NE(at, std::string::npos);
  // Cuts out the text between the two headings. Without an OPTIONS heading the length becomes huge
  // and substr stops at the page's end.
  const std::string description = page.substr(at, page.find(".SH OPTIONS") - at);
  EXPECT_FALSE(has(description, "Test game")) << description;
  EXPECT_TRUE(has(description, "paddle")) << description;
  EXPECT_TRUE(has(description, "\n.PP\n")) << "two paragraphs: " << description;
  EXPECT_TRUE(has(page, ".SH \"CONTROLS\"\n")) << page;
}

TEST(ManPage, TextCannotTurnIntoRoffRequests) {
  const std::string page = Definition().page();
  // In roff \e prints a backslash, and the zero-width \& keeps a leading dot from starting a
  // request.
  EXPECT_TRUE(has(page, "\\-dashes and \\ebackslashes"));
  EXPECT_TRUE(has(page, "\n\\&.dot at the start of a line"));
}

TEST(ManPage, EndsWithTheSectionsThatCloseTheHelp) {
  const std::string page = Definition().page();
  std::size_t at = 0;
  for (const app::HelpSection& section : app::helpSections()) {
    const std::size_t found = page.find(".SH \"" + std::string(section.title) + "\"", at);
    ASSERT_NE(found, std::string::npos) << section.title;
    // Each search starts where the last one matched, so sections and their entries must come in
    // the order helpSections() gives them.
    at = found;
    for (const app::HelpEntry& e : section.entries) {
      std::string term;
      // Terms are escaped as the page escapes them: "a-b" is looked for as "a\-b".
      for (char c : e.term) term += c == '-' ? std::string("\\-") : std::string(1, c);
      at = page.find("\\fB" + term + "\\fR\n", at);
      ASSERT_NE(at, std::string::npos) << e.term;
    }
  }
}

} // namespace
