#pragma once
// `level-info N|FILE` and `check-levels [DIR]` on the command line.
#include <iosfwd>
#include <string>

namespace app {

int levelInfoCommand(const std::string& levelOrFile, const std::string& levelsDir,
                     std::ostream& out);
int checkLevelsCommand(const std::string& levelsDir, bool strict, std::ostream& out);

} // namespace app
