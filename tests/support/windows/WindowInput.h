// Drives the real windows the way the window system does: key presses and mouse clicks go to the
// window, which hands them to its controls.
#pragma once

#include "game/Random.h"
#include "sound/SoundPlayer.h"
#include "sound/tests/RecordingPlayer.h"
#include "ui/Form1.h"

#include <QPoint>
#include <QWidget>
#include <memory>
#include <vector>

namespace speech {
class Speaker;
}

namespace test_support {

using sound::testing::RecordingPlayer;

// A loaded, shown and active main window with a seeded game.
struct ShownForm1 {
    explicit ShownForm1(std::uint64_t seed = 7, sound::SoundPlayer* player = nullptr,
                        speech::Speaker* speaker = nullptr);
    game::SeededRandom random;
    std::unique_ptr<ui::Form1> form;
};

void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Letters typed one key at a time into the window.
void typeText(QWidget& window, const char* text);
// A click at a point of `control` (its centre by default), delivered through its window.
void clickOn(QWidget* control, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1));

} // namespace test_support
