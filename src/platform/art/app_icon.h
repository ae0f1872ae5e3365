#pragma once
// The game's icon, composed from its own sprites: a few rows of bricks, the
// ball and the paddle on the play field's night sky, in a rounded square.
// The window shows it, and the build paints the desktop's icon files from it.
#include "platform/art/paint.h"

namespace platform {

// The icon as a size x size bitmap (premultiplied; transparent corners).
paint::Bitmap paintAppIcon(int size);

} // namespace platform
