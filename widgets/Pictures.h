// The game's pictures, read from the resources that the assets library carries.
#pragma once

#include <QByteArrayView>
#include <QIcon>
#include <QImage>

namespace widgets {

QImage ikonicePicture(int index); // 1..16: the object pictures
QImage avionPicture();            // the ship
QImage skyPicture();              // the playfield's background, 514 x 372
QImage logoPicture();             // the title logo, 126 x 85
QIcon programIcon();

// A picture from its pixels in the layout of assets/DecodedPicture.h; a null image for anything
// else (too short, another layout, a size that does not add up).
QImage pictureFromPixels(QByteArrayView data);

} // namespace widgets
