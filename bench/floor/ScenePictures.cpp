// Writes the pictures the floor reference draws, exactly as the game draws them: the sky as the
// playfield holds it and the ship and the sixteen objects at 32 x 32, premultiplied, through the
// game's own picture holders. The reference itself then needs no toolkit to read them.
//   glim_scene_pictures FILE
#include "widgets/PictureHolder.h"
#include "widgets/Pictures.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace {

bool write(QFile& file, const QImage& image) {
    const qint32 size[2] = {image.width(), image.height()};
    if (file.write(reinterpret_cast<const char*>(size), sizeof size) != sizeof size)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto bytes = static_cast<qint64>(image.width()) * 4;
        if (file.write(reinterpret_cast<const char*>(image.constScanLine(y)), bytes) != bytes)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: glim_scene_pictures FILE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    // In the order the reference reads them: sky, ship, Ikonice(1) to Ikonice(16).
    bool written = write(file, widgets::skyPicture().convertToFormat(QImage::Format_RGB32));
    widgets::PictureHolder holder;
    holder.setPicture(widgets::avionPicture());
    written = written && write(file, holder.drawable());
    for (int k = 1; k <= 16; ++k) {
        holder.setPicture(widgets::ikonicePicture(k));
        written = written && write(file, holder.drawable());
    }
    return written && file.flush() ? 0 : 1;
}
