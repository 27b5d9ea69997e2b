// Comparing screenshots with the scene's sky and its cyan surround.
#include "tests/support/windows/SceneShot.h"

#include "widgets/Pictures.h"

#include <algorithm>
#include <sstream>

namespace test_support {
namespace {

inline constexpr QRgb kCyan = qRgb(0, 255, 255);
inline constexpr QPoint kPlayfield{7, 7};
inline constexpr QSize kPlayfieldSize{487, 372};

// Converted once, at first use, then shared by all comparisons.
const QImage& sky() {
    static const QImage picture = widgets::skyPicture().convertToFormat(QImage::Format_RGB32);
    return picture;
}

// The top byte is masked off and leading zeros are not printed, so cyan reads "#ffff".
std::string describe(QPoint at, QRgb seen, QRgb wanted) {
    std::ostringstream out;
    out << "screen pixel (" << at.x() << ", " << at.y() << ") is #" << std::hex << (seen & 0xffffff)
        << ", not #" << (wanted & 0xffffff);
    return out.str();
}

// Compares row by row and answers the first mismatch, or "" for none. area and leftOut are in
// unscaled playfield pixels; area is clipped to the playfield, and an empty one compares nothing.
std::string firstDifference(const QImage& shot, SceneOnScreen scene, QRect area,
                            std::initializer_list<QRect> leftOut = {}) {
    if (shot.isNull())
        return "no screenshot";
    const QImage& picture = sky();
    area &= QRect(QPoint(0, 0), kPlayfieldSize);
    for (int py = area.top(); py <= area.bottom(); ++py) {
        for (int px = area.left(); px <= area.right(); ++px) {
            if (std::any_of(leftOut.begin(), leftOut.end(),
                            [&](const QRect& r) { return r.contains(px, py); }))
                continue;
            const QRgb wanted = picture.pixel(px, py) | 0xff000000;
            // One picture pixel covers factor x factor screen pixels: with origin (0, 0) and
            // factor 2, (10, 20) starts at (34, 54), and all four pixels must match.
            const QPoint block = scene.origin + (kPlayfield + QPoint(px, py)) * scene.factor;
            for (int dy = 0; dy < scene.factor; ++dy) {
                for (int dx = 0; dx < scene.factor; ++dx) {
                    const QPoint at = block + QPoint(dx, dy);
                    if (!shot.rect().contains(at))
                        return "the playfield reaches past the screenshot";
                    const QRgb seen = shot.pixel(at) | 0xff000000;
                    if (seen != wanted)
                        return describe(at, seen, wanted);
                }
            }
        }
    }
    return {};
}

} // namespace

// For a 1920 x 1080 output and factor 2 the origin is (320, 60). An output smaller than the scene
// gives a negative origin.
SceneOnScreen centredScene(QSize output, int factor) {
    return {QPoint((output.width() - 640 * factor) / 2, (output.height() - 480 * factor) / 2), factor};
}

std::string skyDifference(const QImage& shot, SceneOnScreen scene, std::initializer_list<QRect> leftOut) {
    return firstDifference(shot, scene, QRect(QPoint(0, 0), kPlayfieldSize), leftOut);
}

// Tests each pixel outside the scaled 640 x 480 scene; if the scene covers the whole shot, the
// answer is "".
std::string cyanDifference(const QImage& shot, SceneOnScreen scene) {
    if (shot.isNull())
        return "no screenshot";
    const QRect drawn(scene.origin, QSize(640, 480) * scene.factor);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (drawn.contains(x, y))
                continue;
            const QRgb seen = shot.pixel(x, y) | 0xff000000;
            if (seen != kCyan)
                return describe({x, y}, seen, kCyan);
        }
    }
    return {};
}

bool showsSky(const QImage& shot, SceneOnScreen scene, QRect playfieldArea) {
    return firstDifference(shot, scene, playfieldArea).empty();
}

// Takes a point of the whole scene, not of the playfield, and aims at the middle of its block:
// with origin (0, 0) and factor 3, (10, 20) becomes (31, 61).
QPoint onScreen(SceneOnScreen scene, QPoint scenePoint) {
    return scene.origin + scenePoint * scene.factor + QPoint(scene.factor / 2, scene.factor / 2);
}

} // namespace test_support
