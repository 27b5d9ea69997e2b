// Holder of one picture and its 32 x 32 drawing form.
#include "widgets/PictureHolder.h"

#include "game/GameState.h"

#include <QPixmap>

namespace widgets {
namespace {
inline constexpr int kBorder = 2;
}

PictureHolder::PictureHolder(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setAlignment(Qt::AlignCenter);
}

void PictureHolder::setPicture(const QImage& picture) {
    picture_ = picture;
    // Nearest-pixel scaling: the pictures are small icons and must stay crisp.
    drawable_ = picture.scaled(game::kCell, game::kCell, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    setPixmap(QPixmap::fromImage(picture));
    resize(picture.width() + 2 * kBorder, picture.height() + 2 * kBorder);
}

} // namespace widgets
