// Reads the pictures from the resources that glim_assets carries.
#include "ui/Pictures.h"

#include "assets/Assets.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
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

// The program's icon, read from its file when a window first asks for it (as the window is made),
// not when it is handed to the window: by then the picture thread has loaded the icon reader, and
// the start does not wait for it.
class IconReadOnDemand final : public QIconEngine {
  public:
    explicit IconReadOnDemand(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asked as the icon is handed to a window: the file's presence answers without reading it.
    bool isNull() override { return read_ ? icon_.isNull() : !QFile::exists(path_); }
    QString key() const override { return QStringLiteral("IconReadOnDemand"); }
    QIconEngine* clone() const override { return new IconReadOnDemand(*this); }

  private:
    const QIcon& icon() {
        if (!read_) {
            icon_ = QIcon(path_);
            read_ = true;
        }
        return icon_;
    }

    QString path_;
    QIcon icon_;
    bool read_ = false;
};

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
    return QIcon(new IconReadOnDemand(QString::fromLatin1(assets::windowIconPath)));
}

} // namespace ui
