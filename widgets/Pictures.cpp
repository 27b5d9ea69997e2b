// Reads the pictures from the resources that glim_assets carries: the pixels decoded when the
// game was built, or the original file where those do not read.
#include "widgets/Pictures.h"

#include "assets/Assets.h"
#include "assets/DecodedPicture.h"

#include <QPixmap>
#include <QResource>
#include <cstring>

namespace widgets {

namespace {

// A resource that is missing gives empty data, which pictureFromPixels turns into a null image, so
// that case too falls back to QImage's own decoding of the path.
QImage picture(const QString& path) {
    const QByteArray pixels = QResource(assets::decodedPicturePath(path)).uncompressedData();
    const QImage decoded = pictureFromPixels(pixels);
    return decoded.isNull() ? QImage(path) : decoded;
}

} // namespace

QImage pictureFromPixels(QByteArrayView data) {
    assets::DecodedPictureHeader header{};
    if (data.size() < static_cast<qsizetype>(sizeof header))
        return {};
    // Copied out rather than cast in place, since a byte view promises no alignment for the
    // header's fields.
    std::memcpy(&header, data.data(), sizeof header);
    if (std::memcmp(header.magic, assets::kDecodedPictureMagic, sizeof header.magic) != 0)
        return {};
    const auto format = static_cast<QImage::Format>(header.format);
    // These three formats take four bytes a pixel, which the width * 4 below relies on.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return {};
    // The game's pictures are small; anything larger is not one of them.
    constexpr std::uint32_t kLargest = 4096;
    // The width is bounded before it is multiplied, so width * 4 cannot overflow: a width of 100
    // needs 400 to 16384 bytes a line.
    if (header.width == 0 || header.height == 0 || header.width > kLargest || header.height > kLargest ||
        header.bytesPerLine < header.width * 4 || header.bytesPerLine > kLargest * 4)
        return {};
    const std::uint64_t rows = std::uint64_t{header.bytesPerLine} * header.height;
    // The size must match exactly: 32 rows of 128 bytes need 4096 bytes after the header.
    if (static_cast<std::uint64_t>(data.size()) != sizeof header + rows)
        return {};

    // The image owns its memory, so it outlives the data it is read from.
    QImage image(static_cast<int>(header.width), static_cast<int>(header.height), format);
    if (image.isNull())
        return {};
    const char* row = data.data() + sizeof header;
    // Row by row, because the stored line length and QImage's own may differ; padding is skipped.
    for (int y = 0; y < image.height(); ++y, row += header.bytesPerLine)
        std::memcpy(image.scanLine(y), row, header.width * 4);
    return image;
}

QImage ikonicePicture(int index) {
    return picture(assets::ikonicePath(index));
}

QImage avionPicture() {
    return picture(QString::fromLatin1(assets::shipPath));
}

QImage skyPicture() {
    return picture(QString::fromLatin1(assets::skyPath));
}

QImage logoPicture() {
    return picture(QString::fromLatin1(assets::logoPath));
}

QIcon programIcon() {
    return QIcon(QPixmap::fromImage(picture(QString::fromLatin1(assets::windowIconPath))));
}

} // namespace widgets
