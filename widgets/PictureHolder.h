// A hidden picture box that holds one of the game's pictures (the ship or an object) for the game
// to draw onto the playfield, and the 32 x 32 form of that picture that the drawing uses.
#pragma once

#include <QImage>
#include <QLabel>

namespace widgets {

class PictureHolder : public QLabel {
    Q_OBJECT
  public:
    explicit PictureHolder(QWidget* parent = nullptr);

    // Holds the picture and sizes the box to it plus its 2-pixel border on each side.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // The picture scaled to 32 x 32 (a 33 x 33 digit loses one pixel each way), premultiplied so
    // that drawing it through its mask is a plain blend.
    const QImage& drawable() const { return drawable_; }

  private:
    QImage picture_;
    QImage drawable_;
};

} // namespace widgets
