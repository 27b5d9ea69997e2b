// A strict reader of one-image Windows icons, for checking the bytes the program carries
// independently of Qt's own icon decoder.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <vector>

namespace assets::testing {

struct IconFile {
    // Directory and its one entry.
    int reserved = -1, type = -1, count = -1;
    int entryWidth = -1, entryHeight = -1, entryColours = -1, entryPlanes = -1, entryBitCount = -1;
    quint32 entryBytes = 0, entryOffset = 0;
    // BITMAPINFOHEADER.
    quint32 headerSize = 0;
    int width = 0, height = 0, doubledHeight = 0, planes = 0, bitCount = 0;
    quint32 compression = 0, coloursUsed = 0;
    std::vector<QRgb> palette;
    // Top row first, as the picture is seen.
    std::vector<int> indices;
    std::vector<bool> transparent;
    qsizetype expectedFileSize = 0;

    int index(int x, int y) const { return indices[y * width + x]; }
    bool isTransparent(int x, int y) const { return transparent[y * width + x]; }
};

// Parses the icon; on a malformed file returns false and says why in `error`.
bool parseIcon(const QByteArray& bytes, IconFile& icon, QString& error);

} // namespace assets::testing
