// Through the functions Qt's xcb platform offers its native users (the ones KDE's window helpers
// use): "gettimestamp" makes a round trip for a fresh server time, "setapptime" makes it Qt's.
#include "desktop/qtprivate/X11Time.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

namespace desktop {

std::optional<std::uint32_t> serversTimeNow() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const auto now = static_cast<std::uint32_t>(
        reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
    if (now == 0)
        return std::nullopt;
    return now;
}

void stampActivationsWith(std::uint32_t time) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen || time == 0)
        return;
    using SetAppTime = void (*)(QScreen*, std::uint32_t);
    const auto setAppTime = reinterpret_cast<SetAppTime>(
        reinterpret_cast<void*>(native->nativeResourceFunctionForScreen("setapptime")));
    if (setAppTime)
        setAppTime(screen, time);
}

void takeTheServersTimeNow() {
    if (const auto now = serversTimeNow())
        stampActivationsWith(*now);
}

} // namespace desktop
