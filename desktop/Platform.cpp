// Qt's platform names sorted into the three kinds of desktop the game tells apart.
#include "desktop/Platform.h"

#include <QGuiApplication>
#include <utility>

namespace desktop {

Platform Platform::named(std::string qtName) {
    Kind kind = Kind::Other;
    if (qtName.starts_with("xcb"))
        kind = Kind::X11;
    else if (qtName.starts_with("wayland"))
        kind = Kind::Wayland;
    return Platform(kind, std::move(qtName));
}

Platform Platform::ofApplication() {
    return named(QGuiApplication::platformName().toStdString());
}

} // namespace desktop
