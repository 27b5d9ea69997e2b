// The application-wide attributes and handlers of the desktop module.
#include "desktop/ApplicationSettings.h"

#include "desktop/Activation.h"
#include "desktop/X11Surface.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <unistd.h>

namespace desktop {

namespace {

void writeText(const char* text) {
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Written without taking memory, which is what most likely ran out.
[[noreturn]] void endOnUncaught() {
    const char* what = "an error nothing handled";
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            what = "out of memory";
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
    }
    writeText("glim: cannot go on: ");
    writeText(what);
    writeText("\n");
    ::_exit(1);
}

} // namespace

void reportUncaughtErrors() {
    std::set_terminate(endOnUncaught);
}

void prepareStartEnvironment(const StartActivation& activation) {
    activation.offerAsWaylandToken();
    // Qt's Wayland platform asks its OpenGL buffer integration whether it may draw a window's
    // decorations, and so loads Mesa's EGL with its software rasterizer and LLVM as the first
    // window shows, though the game draws nothing with OpenGL. The main window is full screen,
    // where Qt draws none, and the launcher is meant to stay out of sight. Read by Qt as the
    // first window shows.
    if (!std::getenv("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        ::setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 1);
}

void applyApplicationSettings(const Platform& platform) {
    // The desktop entry the game's windows belong to (glim.desktop), whatever the program file is
    // called: a Wayland desktop matches a window's app id to it for the entry's name and icon, an X11
    // desktop the windows' class, which Qt takes from the application's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("glim"));
    QCoreApplication::setApplicationName(QStringLiteral("glim"));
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
