// Pausing a level on the real main window: the keys (and a lost focus) that pause and go on, the
// sign, arrows and mouse buttons that do nothing while paused, and the keys that stay the controls'.
#include "input/PlayerKeys.h"
#include "tests/support/windows/FramePlayer.h"
#include "tests/support/windows/WindowInput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

using game::PlayerAction;

// One key and the state it is pressed in; typing means that a name box has the focus. An empty
// action means the game does not take the key.
struct KeyCase {
    const char* name;
    int key;
    bool typing;
    bool paused;
    std::optional<PlayerAction> action;
};

// Escape gives Pause even while paused, so it does not end a pause, whereas P and the Pause key
// toggle. Enter and Space mean GoOn during a pause and otherwise belong to the buttons. In a name
// box the letters are text, but F1 keeps its meaning.
const KeyCase kKeyCases[] = {
    {"P", Qt::Key_P, false, false, PlayerAction::PauseOrGoOn},
    {"PWhilePaused", Qt::Key_P, false, true, PlayerAction::PauseOrGoOn},
    {"PInANameBoxIsALetter", Qt::Key_P, true, false, std::nullopt},
    {"PauseKey", Qt::Key_Pause, false, false, PlayerAction::PauseOrGoOn},
    {"Escape", Qt::Key_Escape, false, false, PlayerAction::Pause},
    {"EscapeWhilePausedStaysPaused", Qt::Key_Escape, false, true, PlayerAction::Pause},
    {"EnterIsTheButtonsWhenNotPaused", Qt::Key_Return, false, false, std::nullopt},
    {"SpaceIsTheButtonsWhenNotPaused", Qt::Key_Space, false, false, std::nullopt},
    {"EnterGoesOn", Qt::Key_Return, false, true, PlayerAction::GoOn},
    {"KeypadEnterGoesOn", Qt::Key_Enter, false, true, PlayerAction::GoOn},
    {"SpaceGoesOn", Qt::Key_Space, false, true, PlayerAction::GoOn},
    {"ArrowIsNoAction", Qt::Key_Left, false, true, std::nullopt},
    {"OtherLetterIsNoAction", Qt::Key_O, false, false, std::nullopt},
    {"M", Qt::Key_M, false, false, PlayerAction::SoundOnOff},
    {"MWhilePaused", Qt::Key_M, false, true, PlayerAction::SoundOnOff},
    {"MInANameBoxIsALetter", Qt::Key_M, true, false, std::nullopt},
    {"V", Qt::Key_V, false, false, PlayerAction::VoiceOnOff},
    {"VWhilePaused", Qt::Key_V, false, true, PlayerAction::VoiceOnOff},
    {"VInANameBoxIsALetter", Qt::Key_V, true, false, std::nullopt},
    {"F1ShowsHelp", Qt::Key_F1, false, false, PlayerAction::Help},
    {"F1InANameBoxShowsHelp", Qt::Key_F1, true, false, PlayerAction::Help},
    {"F1WhilePausedShowsHelp", Qt::Key_F1, false, true, PlayerAction::Help},
};

class PlayerKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PlayerKeys, KeyGivesItsAction) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(input::playerAction(c.key, c.typing, c.paused), c.action);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayerKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another window takes the activation away from the game, as Alt+Tab does.
void activateAnotherWindow(QWidget& other) {
    other.resize(100, 100);
    other.show();
    // Asking for the activation is not enough: the wait that follows processes events, and the
    // game learns of the lost focus through them.
    other.activateWindow();
    (void)QTest::qWaitForWindowActive(&other);
}

struct Way {
    const char* name;
    std::function<void(Form1&, QWidget& other)> act;
};

const Way kWaysIn[] = {
    {"P", [](Form1& f, QWidget&) { pressKey(f, Qt::Key_P); }},
    {"Pause", [](Form1& f, QWidget&) { pressKey(f, Qt::Key_Pause); }},
    {"Escape", [](Form1& f, QWidget&) { pressKey(f, Qt::Key_Escape); }},
    {"FocusLost", [](Form1&, QWidget& other) { activateAnotherWindow(other); }},
};
// Escape is left out because it pauses without going on, as kKeyCases shows.
const Qt::Key kKeysOut[] = {Qt::Key_P, Qt::Key_Pause, Qt::Key_Return, Qt::Key_Space};

class PausedLevel : public ::testing::TestWithParam<std::tuple<Way, Qt::Key>> {};

TEST_P(PausedLevel, StandsStillUnderArrowsAndMouseAndGoesOnWithItsKey) {
    const auto [in, out] = GetParam();
    // Declared before the window, which is given its address, so that it is destroyed after it.
    RecordingPlayer player;
    ShownForm1 shown{11, &player};
    Form1& form = *shown.form;
    const game::GameState& s = form.game().state;
    // Stays hidden unless the FocusLost way shows it; the isHidden() check below tells by this
    // whether the form must be activated again.
    QWidget other;
    FramePlayer pilot(form, FramePlayer::Aim::Idle);

    bool checkedWhilePaused = false;
    int framesAtPause = 0;
    std::int16_t shipAtPause = 0;
    double heightAtPause = 0;
    // Called with the number of the frame. Frames stop during the pause, so the checks cannot wait
    // for a later frame: they run from a timer, which also ends the pause.
    pilot.onFrame = [&](int frame) {
        if (frame == 5) {
            in.act(form, other);
            // Recorded after the pausing step. The timer fires when this call has returned, so its
            // lambda uses this copy and not the parameter, which is gone by then.
            framesAtPause = frame;
            shipAtPause = s.ShipX;
            heightAtPause = s.ItemY[1];
            // Events keep coming while paused (timers, the other window); none moves the game.
            QTimer::singleShot(100, &form, [&] {
                EXPECT_TRUE(form.game().isPaused());
                EXPECT_TRUE(form.isPauseSignShown());
                if (!other.isHidden()) {
                    form.activateWindow();
                    (void)QTest::qWaitForWindowActive(&form);
                    EXPECT_TRUE(form.game().isPaused()) << "coming back does not go on";
                }
                pressKey(form, Qt::Key_Left);
                pressKey(form, Qt::Key_Right);
                pressKey(form, Qt::Key_Right);
                clickOn(form.controls().Scene, Qt::LeftButton, {600, 385});
                // Gives a game that had wrongly kept running time to play further frames before
                // the values are compared.
                QTest::qWait(50);
                EXPECT_EQ(s.ShipX, shipAtPause);
                EXPECT_EQ(s.ItemY[1], heightAtPause);
                EXPECT_EQ(pilot.frames(), framesAtPause);
                // Expectations in a callback that never runs cannot fail, so the test requires
                // this flag at the end.
                checkedWhilePaused = true;
                pressKey(form, out);
                EXPECT_FALSE(form.game().isPaused());
                EXPECT_FALSE(form.isPauseSignShown());
            });
        }
        // The pause came at frame 5, so reaching frame 8 shows that the level really went on.
        if (frame == 8)
            clickOn(form.controls().Command3); // New Game ends the level
    };
    // Continue sets Running with the press, as ContinueKey checks for the keyboard, so the wait
    // below does not end before the level has begun. Its limit of 60 seconds keeps a pause that
    // never ends from hanging the run.
    clickOn(form.controls().Command2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.Running; }, 60000));
    EXPECT_TRUE(checkedWhilePaused);
    EXPECT_EQ(pilot.frames(), 8) << "the level went on after the pause";
    // Enter or Space went on without pressing a button: New Game ended the level, not Continue.
    EXPECT_TRUE(form.controls().Command2->isVisible());
    EXPECT_FALSE(form.game().isPaused());
}

INSTANTIATE_TEST_SUITE_P(InAndOut, PausedLevel,
                         ::testing::Combine(::testing::ValuesIn(kWaysIn), ::testing::ValuesIn(kKeysOut)),
                         [](const auto& info) {
                             const Qt::Key k = std::get<1>(info.param);
                             // Gives names such as FocusLostThenEnter; the last branch stands for
                             // Key_Return, the one key of kKeysOut left.
                             const char* out = k == Qt::Key_P       ? "P"
                                               : k == Qt::Key_Pause ? "Pause"
                                               : k == Qt::Key_Space ? "Space"
                                                                    : "Enter";
                             return std::string(std::get<0>(info.param).name) + "Then" + out;
                         });

// Between levels the pause keys pause nothing and Enter still presses the focused Continue.
TEST(PauseKeysBetweenLevels, PauseNothingAndEnterStillPressesContinue) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    for (Qt::Key k : {Qt::Key_P, Qt::Key_Pause, Qt::Key_Escape})
        pressKey(form, k);
    EXPECT_FALSE(form.game().isPaused());
    EXPECT_FALSE(form.isPauseSignShown());
    FramePlayer pilot(form, FramePlayer::Aim::Idle);
    pilot.onFrame = [&](int frame) {
        if (frame == 2)
            clickOn(form.controls().Command3);
    };
    pressKey(form, Qt::Key_Return);
    // Frames come from a running level, so the second one shows that Enter reached Continue.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pilot.frames() >= 2; }, 60000));
}

// M switches the sound off and on, during a level, while paused and between levels, with its sign;
// while off the level-complete and crash sounds reach no player.
TEST(SoundOff, MSwitchesTheSoundAndItsSignAtAnyTime) {
    RecordingPlayer player;
    ShownForm1 shown{11, &player};
    Form1& form = *shown.form;
    EXPECT_FALSE(form.isSoundOffSignShown());
    pressKey(form, Qt::Key_M);
    EXPECT_TRUE(player.soundOff);
    EXPECT_TRUE(form.isSoundOffSignShown());
    EXPECT_FALSE(form.game().state.Running) << "M is no Continue";

    FramePlayer pilot(form, FramePlayer::Aim::Idle);
    // Filled in the callback and compared at the end: if frame 2 never came, the list would be
    // empty and the comparison would fail.
    std::vector<bool> offAt;
    pilot.onFrame = [&](int frame) {
        if (frame == 2) {
            // The sound was switched off before the level, so this press records false. The M
            // during the pause records true, and the third entry that the game is still paused.
            pressKey(form, Qt::Key_M); // on again during play
            offAt.push_back(player.soundOff);
            pressKey(form, Qt::Key_P);
            pressKey(form, Qt::Key_M); // off while paused, and the pause stays
            offAt.push_back(player.soundOff);
            offAt.push_back(form.game().isPaused());
            pressKey(form, Qt::Key_P);
        }
        if (frame == 4)
            clickOn(form.controls().Command3);
    };
    clickOn(form.controls().Command2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.game().state.Running; }, 60000));
    EXPECT_EQ(offAt, (std::vector<bool>{false, true, true}));
    // The last switch was the one made during the pause, so the sound is still off after the level
    // has ended.
    EXPECT_TRUE(form.isSoundOffSignShown());
    pressKey(form, Qt::Key_M);
    EXPECT_FALSE(player.soundOff);
    EXPECT_FALSE(form.isSoundOffSignShown());
}

// A player whose sound is already off (--mute) shows the sign from the start.
TEST(SoundOff, SoundOffFromTheStartShowsTheSign) {
    RecordingPlayer player;
    // Set before the window is made, and no key is pressed: the sign must come from the state the
    // form finds in the player.
    player.soundOff = true;
    ShownForm1 shown{11, &player};
    EXPECT_TRUE(shown.form->isSoundOffSignShown());
}

} // namespace
} // namespace ui::test
