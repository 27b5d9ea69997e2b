// Which of the game's windows stands for it in the desktop's taskbar, window switcher (Alt+Tab)
// and overview: the launcher, an ordinary window far off the screen that no player sees, or the
// main window itself where a launcher off the screen would show.
#pragma once

#include "desktop/Platform.h"

struct _XDisplay;

namespace desktop {

enum class TaskbarEntry {
    // The launcher, far off the screen: X11 window managers that leave a window where it is put,
    // and platforms without a desktop.
    Launcher,
    // The main window, with the launcher's caption and icon; the launcher makes no window. On
    // Wayland the compositor places every window itself, on the screen, and a program cannot put
    // one out of sight. A compositing X11 desktop (GNOME's mutter, KDE's KWin, also through
    // Xwayland) pulls windows into view and shows a live picture of every listed window in its
    // switcher and overview, where the launcher would be an empty grey window to pick.
    MainWindow,
};

// The entry for the platform the application opened; on X11 it asks the server whether a
// compositing manager runs. Needs the application.
TaskbarEntry taskbarEntryOn(const Platform& platform);

// Whether a compositing manager holds the screen's _NET_WM_CM_S<n> selection, as every
// compositing X11 window manager and compositor does.
bool compositingManagerRuns(_XDisplay* display);

} // namespace desktop
