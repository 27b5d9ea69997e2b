// The kinds of surface there are: X11's and Wayland's; a port adds its own here.
#include "desktop/OpenPlayfieldSurface.h"

#include "desktop/WaylandSurface.h"
#include "desktop/X11Surface.h"

namespace desktop {

std::unique_ptr<PlayfieldSurface> openPlayfieldSurface() {
    if (auto x11 = X11Surface::open()) // nullptr on any platform but X11
        return x11;
    return WaylandSurface::open(); // nullptr on any platform but Wayland
}

} // namespace desktop
