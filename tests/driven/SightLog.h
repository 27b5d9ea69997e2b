// What a player sees of a level, as lines of the logging category glim.sight, for the tests that
// steer the real game from outside it by what it shows: one line a frame with the ship's column,
// what remains of the goal and every falling picture with its column and row, and a line when
// Continue, the high-score table or the help shows or goes. It stands between the rules and the
// main window (ui/WindowOpsTap.h) in the build the tests drive, and passes every operation on.
// Off unless enabled: QT_LOGGING_RULES="glim.sight.debug=true".
#pragma once

#include "game/WindowOps.h"

#include <QLoggingCategory>
#include <QString>
#include <vector>

namespace driven {
Q_DECLARE_LOGGING_CATEGORY(lcSight)

class SightLog : public game::WindowOps {
  public:
    explicit SightLog(game::WindowOps& window) : window_(window) {}

    // A frame's line: "ship C goal G", then "P@C,R" for every picture P drawn at column C, row R,
    // in drawing order, written when the frame is shown.
    void clearPlayfield() override;
    void drawAvion(int x, int y) override;
    void drawIkonice(int index, int x, int y) override;
    void refreshPlayfield() override;
    // "continue shown", "continue hidden".
    void setVisible(game::Control control, bool visible) override;
    void setCaption(game::Label label, const std::string& text) override;
    // "table shown".
    void showHighScores() override;
    // "help shown", "help hidden".
    void showHelp(bool shown) override;

    void focusPlayfield() override { window_.focusPlayfield(); }
    void setIkoniceVisible(int index, bool visible) override { window_.setIkoniceVisible(index, visible); }
    void setEnabled(game::Control control, bool enabled) override { window_.setEnabled(control, enabled); }
    int listIndex(game::Control list) override { return window_.listIndex(list); }
    void doEvents() override { window_.doEvents(); }
    std::int32_t tickCount() override { return window_.tickCount(); }
    void waitForEvents() override { window_.waitForEvents(); }
    void sleepFor(std::chrono::milliseconds duration) override { window_.sleepFor(duration); }
    void beep() override { window_.beep(); }
    bool playSound(int n) override { return window_.playSound(n); }
    void showPauseSign(bool shown) override { window_.showPauseSign(shown); }
    void speak(const game::Utterance& what) override { window_.speak(what); }

  private:
    struct Drawn {
        int index, x, y;
    };
    game::WindowOps& window_;
    std::vector<Drawn> drawn_;
    int shipX_ = 0;
    QString goal_;
};

} // namespace driven
