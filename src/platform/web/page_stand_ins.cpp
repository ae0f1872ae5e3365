// What the command line and the run set-up ask of the desktop that a page
// has not: the window's saved size and place (the canvas is the page's
// size), and the level sheets (pictures drawn offscreen with SDL).
#include <ostream>

#include "app/levels_command.h"
#include "platform/desktop/window_geometry.h"

namespace platform {

std::filesystem::path windowGeometryFile(const PlayerFolders&) { return {}; }
std::filesystem::path savedWindowGeometry(const PlayerFolders&) { return {}; }
void useSavedGeometry(DesktopOptions&, const std::filesystem::path&, const engine::Log&) {}

} // namespace platform

namespace app {

int levelsSheet(const LevelsOptions&, std::ostream&, std::ostream& err) {
  err << "levels sheet: no level sheets in the browser; the desktop's program draws them\n";
  return 1;
}

} // namespace app
