// Reads the pictures from the resources that glim_assets carries.
#include "ui/Pictures.h"

#include "assets/Assets.h"

#include <QPixmap>
#include <array>
#include <future>
#include <mutex>

namespace ui {

namespace {

struct PictureSet {
    std::array<QImage, assets::ikoniceCount + 1> ikonice; // index 0 is not used
    QImage avion, sky, logo;
};

PictureSet readAll() {
    PictureSet set;
    for (int k = 1; k <= assets::ikoniceCount; ++k)
        set.ikonice[static_cast<std::size_t>(k)] = QImage(assets::ikonicePath(k));
    set.avion = QImage(QString::fromLatin1(assets::shipPath));
    set.sky = QImage(QString::fromLatin1(assets::skyPath));
    set.logo = QImage(QString::fromLatin1(assets::logoPath));
    return set;
}

std::mutex aheadLock;
// Never freed: the pictures are handed out for as long as the program runs.
std::shared_future<PictureSet>* ahead = nullptr;

const PictureSet* readAhead() {
    std::lock_guard<std::mutex> hold(aheadLock);
    return ahead ? &ahead->get() : nullptr;
}

} // namespace

void readPicturesAhead() {
    std::lock_guard<std::mutex> hold(aheadLock);
    if (!ahead)
        ahead = new std::shared_future<PictureSet>(std::async(std::launch::async, readAll).share());
}

QImage ikonicePicture(int index) {
    if (const PictureSet* set = readAhead())
        return index >= 1 && index <= assets::ikoniceCount ? set->ikonice[static_cast<std::size_t>(index)]
                                                           : QImage();
    return QImage(assets::ikonicePath(index));
}

QImage avionPicture() {
    if (const PictureSet* set = readAhead())
        return set->avion;
    return QImage(QString::fromLatin1(assets::shipPath));
}

QImage skyPicture() {
    if (const PictureSet* set = readAhead())
        return set->sky;
    return QImage(QString::fromLatin1(assets::skyPath));
}

QImage logoPicture() {
    if (const PictureSet* set = readAhead())
        return set->logo;
    return QImage(QString::fromLatin1(assets::logoPath));
}

QIcon programIcon() {
    return QIcon(QString::fromLatin1(assets::windowIconPath));
}

} // namespace ui
