// What the run set-up asks of the desktop that a page has not: the
// window's saved size and place (the canvas is the page's size).
#include "platform/desktop/window_geometry.h"

namespace platform {

std::filesystem::path windowGeometryFile(const PlayerFolders&) { return {}; }
std::filesystem::path savedWindowGeometry(const PlayerFolders&) { return {}; }
void useSavedGeometry(DesktopOptions&, const std::filesystem::path&, const engine::Log&) {}

} // namespace platform
