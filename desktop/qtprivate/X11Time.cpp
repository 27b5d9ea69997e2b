// Through the functions Qt's xcb platform offers its native users (the ones KDE's window helpers
// use): "gettimestamp" makes a round trip for a fresh server time, "setapptime" makes it Qt's.
#include "desktop/qtprivate/X11Time.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

#include <cstdint>

namespace desktop {

void takeTheServersTimeNow() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return;
    using SetAppTime = void (*)(QScreen*, std::uint32_t);
    const auto setAppTime = reinterpret_cast<SetAppTime>(
        reinterpret_cast<void*>(native->nativeResourceFunctionForScreen("setapptime")));
    const auto now = static_cast<std::uint32_t>(
        reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
    if (setAppTime && now != 0)
        setAppTime(screen, now);
}

} // namespace desktop
