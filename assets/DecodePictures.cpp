// glim_decode_pictures OUTDIR PICTURE...: writes OUTDIR/<name>.pixels for every picture, its
// pixels in the layout of assets/DecodedPicture.h. Run by the build.
#include "assets/DecodedPicture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cstdio>
#include <cstring>

namespace {

bool write(const QString& picture, const QString& outDir) {
    QImage image(picture);
    if (image.isNull()) {
        std::fprintf(stderr, "glim_decode_pictures: cannot read %s\n", qPrintable(picture));
        return false;
    }
    // Qt reads all of today's pictures as 32-bit images, which are kept in the format Qt gave;
    // anything narrower is widened without loss.
    if (image.depth() != 32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    assets::DecodedPictureHeader header{};
    std::memcpy(header.magic, assets::kDecodedPictureMagic, sizeof header.magic);
    header.width = static_cast<std::uint32_t>(image.width());
    header.height = static_cast<std::uint32_t>(image.height());
    header.format = static_cast<std::uint32_t>(image.format());
    header.bytesPerLine = static_cast<std::uint32_t>(image.bytesPerLine());

    QFile out(outDir + QLatin1Char('/') + QFileInfo(picture).fileName() + QStringLiteral(".pixels"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(reinterpret_cast<const char*>(&header), sizeof header) != sizeof header ||
        out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) !=
            image.sizeInBytes()) {
        std::fprintf(stderr, "glim_decode_pictures: cannot write %s\n", qPrintable(out.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv); // the image plugins are found through it
    if (argc < 3) {
        std::fprintf(stderr, "usage: glim_decode_pictures OUTDIR PICTURE...\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i)
        if (!write(QString::fromLocal8Bit(argv[i]), outDir))
            return 1;
    return 0;
}
