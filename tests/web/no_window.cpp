// The suite's node build has no window (SDL has no build there): what the
// command line and the game set-up call of the window's room answers as a
// machine without a display does. A test that would open a window is left
// out of that build (see cmake/web/tests.cmake).
#include <ostream>

#include "platform/desktop/window_geometry.h"
#include "platform/window/desktop_app.h"

namespace platform {

namespace {
int noWindow(std::ostream& err) {
  err << "brickbreaker: no window in the node build of the suite\n";
  return 2;
}
} // namespace

int runDesktop(engine::Runtime&, const DesktopOptions&, std::ostream& err) { return noWindow(err); }

int runDesktop(const std::function<DesktopWindow::Prepared()>&, const DesktopOptions&,
               std::ostream& err) {
  return noWindow(err);
}

std::filesystem::path windowGeometryFile(const PlayerFolders&) { return {}; }
std::filesystem::path savedWindowGeometry(const PlayerFolders&) { return {}; }
void useSavedGeometry(DesktopOptions&, const std::filesystem::path&, const engine::Log&) {}

} // namespace platform
