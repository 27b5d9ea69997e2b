// A player for the window tests: once per frame, in the frame loop's yield, it looks at the game
// and presses the arrow keys on the real window, either to finish a digits level or to crash.
#pragma once

#include "ui/Form1.h"

#include <QTimer>
#include <functional>

namespace test_support {

class FramePlayer {
  public:
    enum class Aim { CompleteLevel, Crash, Idle };

    FramePlayer(ui::Form1& form, Aim aim);

    // Called with the frame number (from 1) in the yield of every frame, before the pilot moves.
    std::function<void(int frame)> onFrame;
    int frames() const { return frames_; }
    int keysPressed() const { return keys_; }

  private:
    void onYield();
    void completeLevel();
    void crash();
    void steerTo(int column);

    ui::Form1& form_;
    Aim aim_;
    QTimer timer_;
    std::int32_t lastFrameStart_ = 0;
    bool seenFrame_ = false;
    int frames_ = 0;
    int keys_ = 0;
};

} // namespace test_support
