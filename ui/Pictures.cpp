// Reads the pictures from the :/pictures resources.
#include "ui/Pictures.h"

#include <QPixmap>

namespace ui {
namespace {

// TEMPORARY: until the artwork is in the resources, a picture that is missing is drawn as a plain
// coloured square of its designed size, so that the game can be played and looked at.
QImage loadOrSquare(const QString& path, QSize size, QColor colour) {
    QImage picture(path);
    if (!picture.isNull())
        return picture;
    QImage square(size, QImage::Format_ARGB32_Premultiplied);
    square.fill(colour);
    return square;
}

} // namespace

QImage ikonicePicture(int index) {
    const QString path = QStringLiteral(":/pictures/ikonice%1.ico").arg(index, 2, 10, QLatin1Char('0'));
    const bool digit = index >= 3 && index <= 8; // the six digits are drawn 33 x 33
    const QSize size = digit ? QSize(33, 33) : QSize(32, 32);
    const QColor hazard = index == 1 || index == 2 || index == 9 || index == 10 ? Qt::darkRed : Qt::darkGreen;
    return loadOrSquare(path, size, hazard);
}

QImage avionPicture() {
    return loadOrSquare(QStringLiteral(":/pictures/avion.ico"), QSize(32, 32), Qt::white);
}

QImage skyPicture() {
    return loadOrSquare(QStringLiteral(":/pictures/sky.jpg"), QSize(514, 372), QColor(150, 200, 240));
}

QImage logoPicture() {
    return loadOrSquare(QStringLiteral(":/pictures/logo.gif"), QSize(126, 85), QColor(255, 220, 0));
}

QIcon programIcon() {
    return QIcon(QPixmap::fromImage(
        loadOrSquare(QStringLiteral(":/pictures/glim.ico"), QSize(32, 32), QColor(255, 220, 0))));
}

} // namespace ui
