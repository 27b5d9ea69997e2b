// The game's pictures, read from the resources that the assets library carries.
#pragma once

#include <QIcon>
#include <QImage>

namespace ui {

// Starts reading the pictures below on a thread of its own (the readers of three image formats
// are loaded on the way), so that the window's other controls are built meanwhile. The functions
// then hand out what it read, waiting for it if need be; without it each reads its picture when
// called. Call it with the application object made.
void readPicturesAhead();

QImage ikonicePicture(int index); // 1..16: the object pictures
QImage avionPicture();            // the ship
QImage skyPicture();              // the playfield's background, 514 x 372
QImage logoPicture();             // the title logo, 126 x 85
QIcon programIcon();

} // namespace ui
