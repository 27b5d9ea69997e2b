// The Wayland objects behind Qt's windows, as Qt's Wayland platform hands them to native users:
// the connection it shares and a window's own surface.
#pragma once

#include <QtGlobal>

class QWindow;
struct wl_display;
struct wl_surface;

namespace desktop {

// Qt's connection to the compositor; nullptr on any other platform than Wayland.
wl_display* waylandDisplay();

// The window's surface as it stands: Qt makes one when the window is shown and drops it when the
// window is hidden; nullptr while there is none, and on other platforms.
wl_surface* waylandSurface(QWindow* window);

// Qt's own scale factor for the window, on top of the platform's (1 unless set): a window pixel
// is that many of the platform's pixels (a Wayland surface's coordinates).
qreal qtScaleFactor(const QWindow* window);

} // namespace desktop
