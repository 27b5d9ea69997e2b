// The application-wide attributes and handlers of the desktop module.
#include "desktop/ApplicationSettings.h"

#include "desktop/X11Surface.h"

#include <QCoreApplication>

namespace desktop {

void settleApplication(const Platform& platform) {
    if (platform.kind() == Platform::Kind::Wayland &&
        !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
        // Qt's Wayland platform asks its OpenGL buffer integration whether it may draw a window's
        // decorations, and so loads Mesa's EGL with its software rasterizer and LLVM as the first
        // window shows, though the game draws nothing with OpenGL. The main window is full
        // screen, where Qt draws none, and the launcher is meant to stay out of sight. Read by
        // Qt as the first window shows.
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    }
    if (platform.kind() != Platform::Kind::X11)
        return;
    // The playfield's surface is a child of the playfield's own X window, so the playfield needs
    // one. Its siblings need none: Qt would otherwise make every control of the scene an X window
    // of its own, some thirty windows and as many round trips to the server on the way to the
    // first display. None of them overlaps the playfield from above, so alien ones show the same.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    X11Surface::catchErrors();
}

} // namespace desktop
