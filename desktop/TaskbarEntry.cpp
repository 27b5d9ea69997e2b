// The taskbar entry's window, chosen from the platform and, on X11, the compositing manager.
#include "desktop/TaskbarEntry.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

#include <string>

namespace desktop {

// Gives the taskbar entry to the main window on Wayland and on X11 with a compositing manager, and
// to the launcher otherwise; a null display counts as no manager, so that case ends at the
// launcher too.
bool compositingManagerRuns(Display* display) {
    if (!display)
        return false;
    // Each X screen has its own selection: default screen 0 gives _NET_WM_CM_S0. Owner 0 means
    // nobody holds it.
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != 0;
}

TaskbarEntry taskbarEntryOn(const Platform& platform) {
    switch (platform.kind()) {
    case Platform::Kind::Wayland:
        return TaskbarEntry::MainWindow;
    case Platform::Kind::X11: {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 && compositingManagerRuns(x11->display()) ? TaskbarEntry::MainWindow
                                                             : TaskbarEntry::Launcher;
    }
    case Platform::Kind::Other:
        break;
    }
    return TaskbarEntry::Launcher;
}

} // namespace desktop
