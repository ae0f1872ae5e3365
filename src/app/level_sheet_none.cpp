// The builds without SDL (the browser's, the node suite's) draw no level
// sheets: the contact sheet is drawn offscreen with SDL.
#include <ostream>

#include "app/levels_command.h"

namespace app {

int levelsSheet(const LevelsOptions&, std::ostream&, std::ostream& err) {
  err << "levels sheet: this build draws no level sheets; the desktop's program does\n";
  return 1;
}

} // namespace app
