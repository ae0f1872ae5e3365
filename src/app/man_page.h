#pragma once
// The manual page (roff, section 6) of a command line, written from its
// CLI11 definition: every visible option and command as defined, then the
// program's closing sections. A new option appears in it by itself.
#include <iosfwd>

namespace CLI {
class App;
}

namespace app {

void writeManPage(const CLI::App& cli, std::ostream& out);

} // namespace app
