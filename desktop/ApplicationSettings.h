// What the whole application is set to on this desktop, made once at start: right after the
// application object is made and before any window, never inside a widget.
#pragma once

#include "desktop/Platform.h"

namespace desktop {

// Made first of all, before any thread starts: an exception nothing catches (memory the process
// cannot have, most likely) ends it with one line on standard error and exit code 1, as the
// other failures of the start do, instead of an abort and a core dump.
void reportUncaughtErrors();

// Everywhere: the windows belong to the desktop entry glim.desktop. On X11 also: widgets are made
// native windows only where one is asked for (the playfield's, which holds the shared-memory
// window), and an X error on the playfield's own connection is counted instead of ending the
// program. On Wayland: windows get no decorations of Qt's (which would load OpenGL).
void applyApplicationSettings(const Platform& platform);

} // namespace desktop
