#pragma once
// The game's icon, composed from its own sprites: a few rows of bricks, the
// ball and the paddle on the play field's night sky, in a rounded square.
// The window shows it, and the build paints the desktop's and the web
// app's icon files from it.
#include "platform/art/paint.h"

namespace platform {

// The icon as a size x size bitmap (premultiplied; transparent corners).
paint::Bitmap paintAppIcon(int size);

// The same picture for launchers that cut icons to their own shape (a web
// app's "maskable" icon): the sky to every edge, the picture within the
// middle circle that any mask keeps.
paint::Bitmap paintMaskableIcon(int size);

} // namespace platform
