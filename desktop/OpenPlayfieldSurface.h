// Which kind of playfield surface this desktop offers: the one place that picks it.
#pragma once

#include "desktop/PlayfieldSurface.h"

#include <memory>

namespace desktop {

// A surface on the display the application shows its windows on: on X11 the MIT-SHM surface
// (X11Surface), on Wayland the subsurface with shared-memory buffers (WaylandSurface); elsewhere,
// or where that one cannot be had, nullptr (Qt paints the playfield).
std::unique_ptr<PlayfieldSurface> openPlayfieldSurface();

} // namespace desktop
