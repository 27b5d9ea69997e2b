// The window operations the rules need, and nothing more. The main window implements them with
// real controls; the tests implement them with a recording fake.
#pragma once

#include "game/Utterance.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace game {

// The controls the rules show, hide or enable, by their names in the main window.
enum class Control {
    Command2, // the Continue button, inside the playfield
    Frame1,   // the high-score panel
    Avion,    // holder of the ship's picture
    Menu1,    // Levels list: 0 "Digits", 1 "Letters", 2 "Mixed"
    Menu2,    // Skill list: 0 "Easy", 1 "Medium", 2 "Hard"
    Timer1,   // the 50 ms timer whose first tick starts the frame loop
};

// The two status labels: what remains of the goal, and the score.
enum class Label { Label5, Cash2 };

class WindowOps {
  public:
    virtual ~WindowOps() = default;

    // Playfield Picture1. Drawing goes into its persistent image; refresh shows that image now.
    virtual void clearPlayfield() = 0;                     // back to the bare sky
    virtual void drawAvion(int x, int y) = 0;              // the ship, 32 x 32, through its mask
    virtual void drawIkonice(int index, int x, int y) = 0; // object picture 1..16, 32 x 32, masked
    virtual void refreshPlayfield() = 0;
    virtual void focusPlayfield() = 0;

    virtual void setVisible(Control control, bool visible) = 0;
    virtual void setIkoniceVisible(int index, bool visible) = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;
    virtual int listIndex(Control list) = 0; // selected entry of Menu1 or Menu2, counted from 0
    virtual void setCaption(Label label, const std::string& text) = 0;

    // Delivers every pending window event, then returns. Handlers of the game may run inside.
    virtual void doEvents() = 0;
    // Signed 32-bit millisecond count that wraps around; only differences mean anything.
    virtual std::int32_t tickCount() = 0;
    // Blocks until at least one window event arrives, then delivers every pending event. A paused
    // level waits here instead of spinning.
    virtual void waitForEvents() = 0;
    // Blocks without delivering events.
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;

    virtual void beep() = 0;
    // PlaySound of EmbedSound1(n), n = 1 level complete, 2 crash. Delivers pending events first.
    virtual bool playSound(int n) = 0;
    // Shows the high-score table for the game's final score (read from the state by the window).
    virtual void showHighScores() = 0;
    // The sign over the playfield that says the level is paused and which key goes on.
    virtual void showPauseSign(bool shown) = 0;
    // The help over the playfield: how to play, and every key and button. Shown above the pause sign.
    virtual void showHelp(bool shown) = 0;
    // Says what while spoken goals are on, cutting off what was still being said; returns at once.
    virtual void speak(const Utterance& what) = 0;
};

} // namespace game
