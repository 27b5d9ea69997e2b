// What a screenshot of the game must show where the scene is drawn scaled: the playfield's sky
// with every scene pixel a square of factor x factor equal device pixels, and cyan all around.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <initializer_list>
#include <string>

namespace test_support {

struct SceneOnScreen {
    QPoint origin; // the scene's top-left corner on the screen
    int factor = 1;
};

// The scene centred on an output of this size at this factor.
SceneOnScreen centredScene(QSize output, int factor);

// The continue button, which lies on the playfield until a level starts, in playfield pixels.
inline constexpr QRect kContinueOnPlayfield{176, 176, 113, 25};

// The first place where the playfield does not show the sky scaled without smoothing, or "" when
// it shows it everywhere. leftOut: rectangles of playfield pixels not looked at (a button, where
// the ship may be drawn).
std::string skyDifference(const QImage& shot, SceneOnScreen scene, std::initializer_list<QRect> leftOut = {});

// The first place around the scene (to its left, right, top and bottom) that is not cyan, or "".
std::string cyanDifference(const QImage& shot, SceneOnScreen scene);

// Whether a rectangle of playfield pixels shows the sky alone, scaled.
bool showsSky(const QImage& shot, SceneOnScreen scene, QRect playfieldArea);

// Where a scene point lies on the screen (the middle of its device pixels).
QPoint onScreen(SceneOnScreen scene, QPoint scenePoint);

} // namespace test_support
