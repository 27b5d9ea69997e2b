// Form1, the game's main window: the playfield, the status labels, the buttons and lists, the
// high-score panel, the hidden picture holders, the sound controls and Timer1. It owns the game
// and carries out the window operations the rules ask for. Its jobs have a file each: its life
// (Form1.cpp), the controls it is made of (Form1Controls.cpp), its place on the game's monitor
// (Form1Placement.cpp), the player's input (Form1Input.cpp) and the window operations of the rules
// (Form1WindowOps.cpp).
#pragma once

#include "game/Game.h"
#include "game/Random.h"
#include "game/WindowOps.h"
#include "gamepad/PadButton.h"
#include "texts/Captions.h"
#include "ui/GuardianWatch.h"
#include "ui/embedsound/EmbedSound.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace desktop {
class SpareDescriptors;
}

namespace gamepad {
class Gamepad;
}

namespace settings {
class KeptSettings;
}

namespace speech {
class Speaker;
}

namespace widgets {
class HelpPanel;
class HighScorePanel;
class PauseSign;
class PictureHolder;
class Playfield;
} // namespace widgets

namespace ui {

class FocusKeeper;
class SpokenGoals;

using SoundControl = embedsound::EmbedSound;

// The controls by their names in the game; index 0 of the 1-based arrays stays empty.
struct Form1Controls {
    QWidget* Scene = nullptr; // the 640 x 480 game screen that holds all the others
    widgets::Playfield* Picture1 = nullptr;
    QPushButton* Command2 = nullptr; // Continue
    QPushButton* Command3 = nullptr; // New Game
    QPushButton* Command4 = nullptr; // Exit
    widgets::HighScorePanel* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr; // "Levels"
    QGroupBox* Frame3 = nullptr; // "Skill"
    QComboBox* menu1 = nullptr;
    QComboBox* menu2 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label1_1 = nullptr;      // the version, Label1(1)
    std::array<QLabel*, 3> Label4{}; // "Score:", "Remains:", the credit line
    QLabel* Label5 = nullptr;        // what remains of the goal
    QLabel* Cash2 = nullptr;         // the score
    widgets::PictureHolder* avion = nullptr;
    std::array<widgets::PictureHolder*, 17> Ikonice{};
    std::array<SoundControl*, 3> EmbedSound1{};
};

class Form1 : public QWidget, public game::WindowOps {
    Q_OBJECT
  public:
    // random: the game's generator; nullptr gives it a clock-seeded one of its own. player: the
    // sound player of the two sound controls and of spoken goals; nullptr is the program's own.
    // speaker: the speech synthesizer of spoken goals; nullptr is the program's own.
    explicit Form1(game::RandomSource* random = nullptr, sound::SoundPlayer* player = nullptr,
                   speech::Speaker* speaker = nullptr);
    ~Form1() override;

    // Before the load: the lists start from the choices kept there instead of "Mixed" and
    // "Medium", and the player's changes of the lists and of the sound (M) are kept there.
    // Without it nothing is read or kept.
    void keepChoicesIn(settings::KeptSettings* kept) { kept_ = kept; }

    // Loading: the controls go back to their designed state, then Form_Load runs. The launcher
    // loads the window at start and again when it is shown after having been closed on its own.
    void load();
    bool isLoaded() const { return loaded_; }
    // Shows the loaded window over the whole of the game's monitor: maximized where the display switched to
    // 640 x 480, full screen around the scaled scene where it did not.
    void showOnGameMonitor();
    // Where the main window stands for the game in the taskbar itself (desktop/TaskbarEntry.h): an
    // ordinary borderless window captioned as the entry, no longer a tool window. Before its native
    // window is made.
    void carryTaskbarEntry(const QString& caption);
    // How many device pixels a scene pixel takes on the game's monitor: 1 where the display
    // switched, else the largest whole factor that fits (GameScreen.h).
    int sceneFactor() const { return sceneFactor_; }
    bool isTimer1Enabled() const { return timer1_.isActive(); }

    void Form_Load();
    // Cancel set to true refuses the close. UnloadMode, the reason for the close, is not read.
    void Form_QueryUnload(bool& Cancel, std::int16_t UnloadMode);
    void Command1_Click(); // OK of the high-score panel

    game::Game& game() { return game_; }
    const Form1Controls& controls() const { return c_; }
    // The controls that can take the keyboard focus, in the order the Tab key visits them.
    std::vector<QWidget*> focusOrder() const;

    // Window operations of the rules.
    void clearPlayfield() override;
    void drawAvion(int x, int y) override;
    void drawIkonice(int index, int x, int y) override;
    void refreshPlayfield() override;
    void focusPlayfield() override;
    void setVisible(game::Control control, bool visible) override;
    void setIkoniceVisible(int index, bool visible) override;
    void setEnabled(game::Control control, bool enabled) override;
    int listIndex(game::Control list) override;
    void setCaption(game::Label label, const std::string& text) override;
    void doEvents() override;
    std::int32_t tickCount() override;
    void waitForEvents() override;
    void sleepFor(std::chrono::milliseconds duration) override;
    void beep() override;
    bool playSound(int n) override;
    void showHighScores() override;
    void showPauseSign(bool shown) override;
    bool isPauseSignShown() const;
    void showHelp(bool shown) override;
    bool isHelpShown() const;
    void speak(const game::Utterance& what) override;
    // M and --mute: both sounds off or on again, with the small sign on the cyan while off.
    void setSoundOff(bool off);
    bool isSoundOffSignShown() const;
    // V and --speak: spoken goals on or off (SpokenGoals.h), with the small sign on the cyan while on.
    void setSpokenGoals(bool on);
    bool isVoiceOnSignShown() const;
    // The pad's buttons reach the window as the keys they stand for (PadKeys.h), only while this is
    // the active window; a pad pulled out pauses a running level.
    void usePad(gamepad::Gamepad& pad);

    using QWidget::setEnabled;
    using QWidget::setVisible;

  signals:
    void exitClicked(); // Command4: the launcher ends the program
    void unloaded();    // a close request was granted: the window is hidden and unloaded

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeOnGameMonitor(bool switched);
    void buildControls(sound::SoundPlayer* player); // Form1Controls.cpp
    void applyDesign();     // Form1Controls.cpp: stored places, parents, captions and visibility
    void applyFocusOrder(); // Form1Controls.cpp
    void focusFirstInOrder();
    void padPressed(gamepad::PadButton button);
    QWidget* control(game::Control control) const;

    std::unique_ptr<game::ClockRandom> ownRandom_;
    // Asks focusOrder() at every focus change, so it must go before the rest of the window does.
    FocusKeeper* focusKeeper_ = nullptr;
    // What the rules call in place of this window in the build the tests drive (WindowOpsTap.h);
    // nothing in the game itself. Made before the game, which holds on to it.
    std::unique_ptr<game::WindowOps> tap_;
    game::Game game_;
    Form1Controls c_;
    widgets::PauseSign* pauseSign_ = nullptr; // beside the designed controls, shown only while paused
    widgets::HelpPanel* helpPanel_ = nullptr; // beside the designed controls, made at the first F1
    QLabel* soundOffSign_ = nullptr;          // beside the designed controls, shown while the sound is off
    sound::SoundPlayer* player_ = nullptr;    // the sound controls' player; nullptr is the program's own
    SpokenGoals* spokenGoals_ = nullptr;      // beside the designed controls, with its sign
    sound::SoundPlayer& soundPlayer();
    texts::Form1Captions captions_; // read as the controls are made, in the language installed then
    QTimer timer1_;
    // The guardian of the mode this window switches is watched while the window lives.
    GuardianWatch guardianWatch_;
    settings::KeptSettings* kept_ = nullptr;
    // Given back while the table is read or saved, so that the box telling a failed save opens
    // even where the game has used up its descriptors.
    std::unique_ptr<desktop::SpareDescriptors> spareDescriptors_;
    bool loaded_ = false;
    int sceneFactor_ = 1;
    bool fullScreen_ = false;
};

} // namespace ui
