// The kind of playfield surface this desktop offers.
#include "desktop/PlayfieldSurface.h"

#include "desktop/X11Surface.h"

namespace desktop {

std::unique_ptr<PlayfieldSurface> PlayfieldSurface::open() {
    return X11Surface::open(); // nullptr on any platform but X11
}

} // namespace desktop
