// Drives the real windows the way the window system does: key presses and mouse clicks go to the
// window, which hands them to its controls.
#pragma once

#include "game/Random.h"
#include "sound/SoundPlayer.h"
#include "ui/Form1.h"

#include <QPoint>
#include <QWidget>
#include <memory>
#include <vector>

namespace ui::test {

// Every request the sound controls make of the program's sound player, in order.
class RecordingPlayer : public sound::SoundPlayer {
  public:
    struct Request {
        const std::byte* image;
        std::size_t size;
        std::uint32_t flags;
    };
    std::vector<Request> requests;
    bool play(std::span<const std::byte> image, std::uint32_t flags) override {
        requests.push_back({image.data(), image.size(), flags});
        return true;
    }
    void prepare(std::span<const std::byte>) override {}
    void setSoundOff(bool off) override { soundOff = off; }
    bool isSoundOff() const override { return soundOff; }
    bool soundOff = false;
};

// A loaded, shown and active main window with a seeded game.
struct ShownForm1 {
    explicit ShownForm1(std::uint64_t seed = 7, sound::SoundPlayer* player = nullptr);
    game::SeededRandom random;
    std::unique_ptr<Form1> form;
};

void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Letters typed one key at a time into the window.
void typeText(QWidget& window, const char* text);
// A click at a point of `control` (its centre by default), delivered through its window.
void clickOn(QWidget* control, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1));

} // namespace ui::test
