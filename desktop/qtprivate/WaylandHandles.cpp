// Through the resources Qt's Wayland platform names for its native users ("wl_display",
// "surface"), and the factor of Qt's high-DPI scaling.
#include "desktop/qtprivate/WaylandHandles.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformnativeinterface.h>

namespace desktop {

wl_display* waylandDisplay() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
}

wl_surface* waylandSurface(QWindow* window) {
    if (!window || !window->handle() || !waylandDisplay())
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
}

qreal qtScaleFactor(const QWindow* window) {
    return QHighDpiScaling::factor(window);
}

} // namespace desktop
