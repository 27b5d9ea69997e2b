// Reads the pictures from the resources that glim_assets carries.
#include "ui/Pictures.h"

#include "assets/Assets.h"

#include <QPixmap>

namespace ui {

QImage ikonicePicture(int index) {
    return QImage(assets::ikonicePath(index));
}

QImage avionPicture() {
    return QImage(QString::fromLatin1(assets::shipPath));
}

QImage skyPicture() {
    return QImage(QString::fromLatin1(assets::skyPath));
}

QImage logoPicture() {
    return QImage(QString::fromLatin1(assets::logoPath));
}

QIcon programIcon() {
    return QIcon(QString::fromLatin1(assets::windowIconPath));
}

} // namespace ui
