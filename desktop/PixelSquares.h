// The playfield's pixels copied into a surface's own, scaled up crisply: the one copy both kinds of
// playfield surface make of each changed rectangle.
#pragma once

#include <QImage>
#include <QRect>
#include <cstddef>

namespace desktop {

// Copies `area` of the picture (playfield pixels, inside it) into the 32-bit pixels that begin at
// `to`, `rowBytes` apart, each pixel becoming a scale x scale square at scale times its place, as
// Qt draws the scaled scene's pictures without smoothing.
void copySquares(const QImage& from, const QRect& area, uchar* to, std::size_t rowBytes, int scale);

} // namespace desktop
