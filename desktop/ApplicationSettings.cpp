// The application-wide attributes and handlers of the desktop module.
#include "desktop/ApplicationSettings.h"

#include "desktop/X11Surface.h"

#include <QGuiApplication>

namespace desktop {

void settleApplication(const Platform& platform) {
    // The desktop entry the game's windows belong to (glim.desktop), whatever the program file is
    // called: a Wayland desktop matches a window's app id to it for the entry's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("glim"));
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
