// What the whole application is set to on this desktop, made once at start: right after the
// application object is made and before any window, never inside a widget.
#pragma once

#include "desktop/Platform.h"

namespace desktop {

class StartActivation;

// Made first of all, before any thread starts: an exception nothing catches (memory the process
// cannot have, most likely) ends it with one line on standard error and exit code 1, as the
// other failures of the start do, instead of an abort and a core dump.
void reportUncaughtErrors();

// Everywhere: the windows belong to the desktop entry glim.desktop. On X11 also: widgets are made
// native windows only where one is asked for (the playfield's, which holds the shared-memory
// window), and an X error on the playfield's own connection is counted instead of ending the
// program. On Wayland: windows get no decorations of Qt's (which would load OpenGL).
void applyApplicationSettings(const Platform& platform);

// The variables the game adds to its own environment, added before the start's first thread:
// glibc's setenv moves the environment to a larger array and frees the old one as it adds a
// variable, under any thread reading it then (fontconfig's reads it throughout its start; a game
// crashed in its getenv). The activation's token, and on Wayland no decorations of Qt's (which
// would load OpenGL); Qt's X11 platform reads neither.
void prepareStartEnvironment(const StartActivation& activation);

} // namespace desktop
