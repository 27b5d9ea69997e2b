// Reads the directory, the bitmap header, the palette, the colour bitmap and the 1-bit mask.
#include "assets/tests/IconFile.h"

#include <QtEndian>

namespace assets::testing {

namespace {

// Decodes a one-image Windows icon from raw bytes into an IconFile, with pixels as palette indices
// and a flag for transparency. parseIcon first copies the header fields, then computes where
// palette, colour bitmap and mask lie, and reads pixels only once they are known to fit. Most
// header values are stored unjudged so that a test can compare them. On failure, the fields read
// so far stay filled in.
quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

bool parseIcon(const QByteArray& b, IconFile& icon, QString& error) {
    // The directory takes 6 bytes, its single entry 16 and the bitmap header 40.
    if (b.size() < 22 + 40) {
        error = QStringLiteral("file too short for a directory and a bitmap header");
        return false;
    }
    icon.reserved = u16(b, 0);
    icon.type = u16(b, 2);
    icon.count = u16(b, 4);
    icon.entryWidth = quint8(b[6]);
    icon.entryHeight = quint8(b[7]);
    icon.entryColours = quint8(b[8]);
    icon.entryPlanes = u16(b, 10);
    icon.entryBitCount = u16(b, 12);
    icon.entryBytes = u32(b, 14);
    icon.entryOffset = u32(b, 18);
    const qsizetype h = icon.entryOffset;
    if (h + 40 > b.size()) {
        error = QStringLiteral("image offset past the end of the file");
        return false;
    }
    icon.headerSize = u32(b, h);
    icon.width = qint32(u32(b, h + 4));
    icon.doubledHeight = qint32(u32(b, h + 8));
    // The header's height covers the colour bitmap and the mask together. A negative height is
    // rejected by the size check below.
    icon.height = icon.doubledHeight / 2;
    icon.planes = u16(b, h + 12);
    icon.bitCount = u16(b, h + 14);
    icon.compression = u32(b, h + 16);
    icon.coloursUsed = u32(b, h + 32);
    if (icon.bitCount != 4 && icon.bitCount != 8) {
        error = QStringLiteral("unexpected bit count %1").arg(icon.bitCount);
        return false;
    }
    if (icon.width <= 0 || icon.height <= 0 || icon.width > 256 || icon.height > 256) {
        error = QStringLiteral("unexpected size");
        return false;
    }
    // Zero means a full palette, 16 or 256 colours.
    const int colours = icon.coloursUsed ? int(icon.coloursUsed) : 1 << icon.bitCount;
    const qsizetype paletteAt = h + icon.headerSize;
    // Rows are padded to four bytes: at width 33 an 8-bit row takes 36 bytes and a mask row 8.
    const qsizetype xorStride = ((icon.width * icon.bitCount + 31) / 32) * 4;
    const qsizetype andStride = ((icon.width + 31) / 32) * 4;
    const qsizetype xorAt = paletteAt + 4 * colours;
    const qsizetype andAt = xorAt + xorStride * icon.height;
    // Surplus bytes after the mask are accepted here; the caller can detect them by comparing this
    // size.
    icon.expectedFileSize = andAt + andStride * icon.height;
    if (icon.expectedFileSize > b.size()) {
        error = QStringLiteral("bitmaps run past the end of the file");
        return false;
    }
    icon.palette.clear();
    for (int i = 0; i < colours; ++i) {
        const qsizetype at = paletteAt + 4 * i;
        // Palette entries are stored blue, green, red, then an unused byte.
        icon.palette.push_back(qRgb(quint8(b[at + 2]), quint8(b[at + 1]), quint8(b[at])));
    }
    icon.indices.assign(size_t(icon.width * icon.height), 0);
    icon.transparent.assign(size_t(icon.width * icon.height), false);
    for (int y = 0; y < icon.height; ++y) {
        const int stored = icon.height - 1 - y; // rows are stored bottom first
        for (int x = 0; x < icon.width; ++x) {
            const quint8 byte = quint8(b[xorAt + stored * xorStride + (x * icon.bitCount) / 8]);
            // With 4 bits per pixel the left pixel of each pair is in the high half of the byte.
            const int v = icon.bitCount == 8 ? byte : (x % 2 == 0 ? byte >> 4 : byte & 0x0F);
            const quint8 bits = quint8(b[andAt + stored * andStride + x / 8]);
            icon.indices[size_t(y * icon.width + x)] = v;
            // The highest bit is the leftmost pixel, and a set bit means see-through.
            icon.transparent[size_t(y * icon.width + x)] = (bits & (0x80 >> (x % 8))) != 0;
        }
    }
    return true;
}

} // namespace assets::testing
