// Resource paths of the object pictures.
#include "assets/Assets.h"

namespace assets {

QString ikonicePath(int k) {
    if (k < 1 || k > ikoniceCount)
        return {};
    return QStringLiteral(":/pictures/ikonice%1.ico").arg(k, 2, 10, QLatin1Char('0'));
}

} // namespace assets
