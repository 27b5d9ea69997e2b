// Through Qt's high-DPI scaling, which the public interface offers only at start.
#include "desktop/qtprivate/ScreenFactor.h"

#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

namespace desktop {

qreal screenFactor(QScreen* screen) {
    return QHighDpiScaling::factor(screen);
}

void setScreenFactor(QScreen* screen, qreal factor) {
    QHighDpiScaling::setScreenFactor(screen, factor);
}

} // namespace desktop
