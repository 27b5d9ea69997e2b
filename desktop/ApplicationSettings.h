// What the whole application is set to on this desktop, made once at start: right after the
// application object is made and before any window, never inside a widget.
#pragma once

#include "desktop/Platform.h"

namespace desktop {

// On X11: widgets are made native windows only where one is asked for (the playfield's, which
// holds the shared-memory window), and an X error on the playfield's own connection is counted
// instead of ending the program. On Wayland: windows get no decorations of Qt's (which would load
// OpenGL). Elsewhere nothing is changed.
void settleApplication(const Platform& platform);

} // namespace desktop
