// X11's surface, the only kind there is so far; a port adds its own here.
#include "desktop/OpenPlayfieldSurface.h"

#include "desktop/X11Surface.h"

namespace desktop {

std::unique_ptr<PlayfieldSurface> openPlayfieldSurface() {
    return X11Surface::open(); // nullptr on any platform but X11
}

} // namespace desktop
