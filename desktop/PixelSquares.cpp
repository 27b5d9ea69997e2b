// Row by row: a row of squares is drawn once and copied down for the square's other rows.
#include "desktop/PixelSquares.h"

#include <algorithm>
#include <cstring>

namespace desktop {

void copySquares(const QImage& from, const QRect& area, uchar* to, std::size_t rowBytes, int scale) {
    const int s = scale;
    const auto rowLength = static_cast<std::size_t>(area.width()) * s * 4;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* source = reinterpret_cast<const quint32*>(from.constScanLine(y)) + area.left();
        uchar* row =
            to + static_cast<std::size_t>(y) * s * rowBytes + static_cast<std::size_t>(area.left()) * s * 4;
        if (s == 1) {
            std::memcpy(row, source, rowLength);
            continue;
        }
        auto* target = reinterpret_cast<quint32*>(row);
        for (int x = 0; x < area.width(); ++x)
            std::fill_n(target + x * s, s, source[x]);
        for (int again = 1; again < s; ++again)
            std::memcpy(row + again * rowBytes, row, rowLength);
    }
}

} // namespace desktop
