// A pad on the real main window, through SDL's virtual joysticks and the real SDL: the D-pad and
// the stick steer one column per press and repeat while held, A presses the focused Continue,
// Start and B pause, a pad pulled out pauses the level and one plugged in is picked up, Back shows
// the help, and a pad moves nothing while another window is active; in the name box A saves the
// name and the other buttons type nothing.
#include "VirtualPad.h"
#include "tests/support/ScratchFolder.h"
#include "gamepad/Gamepad.h"
#include "tests/support/windows/FramePlayer.h"
#include "tests/support/windows/WindowInput.h"
#include "widgets/HighScorePanel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace gamepad::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;
using ui::Form1;

inline constexpr int kWithin = 20000; // ms: a bound on waiting, never a measure
// A pace whose repeats never come within a test: every step is a press.
constexpr RepeatPace kNoRepeats{std::chrono::hours(1), std::chrono::hours(1)};
constexpr RepeatPace kQuickRepeats{150ms, 30ms};

// The main window with a pad reader of its own and one virtual pad plugged in and picked up.
struct PadGame {
    explicit PadGame(RepeatPace pace) : shown(11, &player), pad(pace) {
        form().usePad(pad);
        QObject::connect(&pad, &Gamepad::padAdded, [this] { ++added; });
        QObject::connect(&pad, &Gamepad::padRemoved, [this] { ++removed; });
        QObject::connect(&pad, &Gamepad::pressed, [this] { ++pressed; });
        pad.start();
        first = std::make_unique<VirtualPad>();
        pickedUp = first->ok() && QTest::qWaitFor([this] { return added == 1; }, kWithin);
    }
    Form1& form() { return *shown.form; }
    const game::GameState& state() { return shown.form->game().state; }

    test_support::RecordingPlayer player;
    test_support::ShownForm1 shown;
    Gamepad pad;
    std::unique_ptr<VirtualPad> first;
    int added = 0, removed = 0, pressed = 0;
    bool pickedUp = false;
};

// A button pressed and let go, once the window has had what the pad sent.
bool click(VirtualPad& pad, PadGame& game, SDL_GameControllerButton button) {
    const int before = game.pressed;
    return pad.setButton(button, true) && QTest::qWaitFor([&] { return game.pressed > before; }, kWithin) &&
           pad.setButton(button, false);
}

struct SteerCase {
    const char* name;
    std::function<bool(VirtualPad&, bool held)> hold;
    int direction; // columns per step
};

const SteerCase kSteering[] = {
    {"DpadLeft", [](VirtualPad& p, bool held) { return p.setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, held); },
     -1},
    {"DpadRight",
     [](VirtualPad& p, bool held) { return p.setButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, held); }, 1},
    {"StickLeft",
     [](VirtualPad& p, bool held) { return p.setAxis(SDL_CONTROLLER_AXIS_LEFTX, held ? -32768 : 0); }, -1},
    {"StickRight",
     [](VirtualPad& p, bool held) { return p.setAxis(SDL_CONTROLLER_AXIS_LEFTX, held ? 32767 : 0); }, 1},
};

void PrintTo(const SteerCase& c, std::ostream* out) {
    *out << c.name;
}

std::string caseName(const ::testing::TestParamInfo<SteerCase>& info) {
    return info.param.name;
}

class PadSteering : public ::testing::TestWithParam<SteerCase> {};

// Inside a frame of a running level (the loop waits in its yield meanwhile), two presses move
// the ship two columns: a press is one step however long the loop takes to see it let go.
TEST_P(PadSteering, EachPressStepsOneColumnInPlay) {
    const SteerCase& c = GetParam();
    PadGame game(kNoRepeats);
    ASSERT_TRUE(game.pickedUp);
    const game::GameState& s = game.state();
    FramePlayer pilot(game.form(), FramePlayer::Aim::Idle);
    std::vector<int> columns;
    pilot.onFrame = [&](int frame) {
        if (frame != 2)
            return;
        const int start = s.ShipX / game::kCell;
        columns.push_back(start);
        for (int press = 1; press <= 2; ++press) {
            ASSERT_TRUE(c.hold(*game.first, true));
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.ShipX / game::kCell != columns.back(); }, kWithin));
            ASSERT_TRUE(c.hold(*game.first, false));
            QCoreApplication::processEvents();
            columns.push_back(s.ShipX / game::kCell);
        }
        clickOn(game.form().controls().Command3); // New Game ends the level
    };
    clickOn(game.form().controls().Command2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.Running; }, 60000));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1], columns[0] + c.direction);
    EXPECT_EQ(columns[2], columns[0] + 2 * c.direction);
}

INSTANTIATE_TEST_SUITE_P(Sources, PadSteering, ::testing::ValuesIn(kSteering), caseName);

class PadHeld : public ::testing::TestWithParam<SteerCase> {};

// Held, a direction repeats its step; let go, the ship stands. Between levels, where the ship
// still moves and nothing can hit it.
TEST_P(PadHeld, RepeatsWhileHeldAndStopsWhenLetGo) {
    const SteerCase& c = GetParam();
    PadGame game(kQuickRepeats);
    ASSERT_TRUE(game.pickedUp);
    const game::GameState& s = game.state();
    const int start = s.ShipX / game::kCell;
    ASSERT_TRUE(c.hold(*game.first, true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.ShipX / game::kCell == start + 3 * c.direction; }, kWithin))
        << "a held direction repeats";
    ASSERT_TRUE(c.hold(*game.first, false));
    QCoreApplication::processEvents();
    const std::int16_t letGoAt = s.ShipX;
    QTest::qWait(400); // longer than the delay and many repeats
    EXPECT_EQ(s.ShipX, letGoAt) << "no step after letting go";
    EXPECT_NE(s.ShipX, 0);
    EXPECT_NE(s.ShipX, game::kRightmostX) << "the ship stopped at the edge, not by letting go";
}

const SteerCase kHeld[] = {kSteering[1], kSteering[2]}; // the D-pad to the right, the stick to the left
INSTANTIATE_TEST_SUITE_P(Sources, PadHeld, ::testing::ValuesIn(kHeld), caseName);

// Between levels the focus is on Continue, and A presses it as Enter does.
TEST(PadButtons, SouthOnTheFocusedContinueStartsALevel) {
    PadGame game(kNoRepeats);
    ASSERT_TRUE(game.pickedUp);
    ASSERT_EQ(QApplication::focusWidget(), game.form().controls().Command2);
    ASSERT_FALSE(game.state().Running);
    ASSERT_TRUE(click(*game.first, game, SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(game.state().Running);
    EXPECT_FALSE(game.form().controls().Command2->isVisible());
    // Stopped at once, as the keyboard's case does: the armed tick returns.
    game.form().game().state.Running = false;
    QCoreApplication::processEvents();
}

// Back shows the help as F1 does, and again closes it: nothing else happens.
TEST(PadButtons, BackShowsTheHelpAndPressesNothing) {
    PadGame game(kNoRepeats);
    ASSERT_TRUE(game.pickedUp);
    const std::int16_t ship = game.state().ShipX;
    ASSERT_TRUE(click(*game.first, game, SDL_CONTROLLER_BUTTON_BACK));
    QCoreApplication::processEvents();
    EXPECT_TRUE(game.form().isHelpShown());
    EXPECT_FALSE(game.state().Running);
    EXPECT_EQ(game.state().ShipX, ship);
    EXPECT_TRUE(game.form().controls().Command2->isVisible());
    ASSERT_TRUE(click(*game.first, game, SDL_CONTROLLER_BUTTON_BACK));
    QCoreApplication::processEvents();
    EXPECT_FALSE(game.form().isHelpShown());
    EXPECT_FALSE(game.state().Running);
}

// A lost game's name box with "Ada" typed: each button does there what its key does, A presses OK
// as Enter does, and the others type nothing (Start is the Pause key, not the letter P, and A is
// Enter, not Space, which would type a blank).
struct NameBoxPress {
    const char* name;
    SDL_GameControllerButton button;
    bool saves;
};

void PrintTo(const NameBoxPress& p, std::ostream* out) {
    *out << p.name;
}

const NameBoxPress kNameBoxPresses[] = {
    {"South", SDL_CONTROLLER_BUTTON_A, true},
    {"Start", SDL_CONTROLLER_BUTTON_START, false},
    {"East", SDL_CONTROLLER_BUTTON_B, false},
};

// The case runs in a scratch folder of its own, where the table's file goes.
class PadInTheNameBox : public test_support::InScratchFolder,
                        public ::testing::WithParamInterface<NameBoxPress> {};

TEST_P(PadInTheNameBox, SouthSavesTheNameAndNoButtonTypesIntoIt) {
    const NameBoxPress& p = GetParam();
    PadGame game(kNoRepeats);
    ASSERT_TRUE(game.pickedUp);
    widgets::HighScorePanel& panel = *game.form().controls().Frame1;
    game.form().showHighScores(); // no file yet: the score enters at rank 1
    ASSERT_EQ(QApplication::focusWidget(), panel.Text1(0));
    test_support::typeText(game.form(), "Ada");
    ASSERT_EQ(panel.name(0).toStdString(), "Ada");

    ASSERT_TRUE(click(*game.first, game, p.button));
    QCoreApplication::processEvents();
    if (!p.saves) {
        EXPECT_EQ(panel.name(0).toStdString(), "Ada") << "the button typed into the name box";
        EXPECT_TRUE(panel.isVisible()) << "the table no longer waits for its name";
        return;
    }
    EXPECT_FALSE(panel.isVisible()) << "A did not press OK";
    QFile saved(QStringLiteral("Glim.nrz"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("Ada\r\n")) << "the name was not saved as typed";
}

INSTANTIATE_TEST_SUITE_P(Buttons, PadInTheNameBox, ::testing::ValuesIn(kNameBoxPresses),
                         [](const ::testing::TestParamInfo<NameBoxPress>& info) { return info.param.name; });

// While another window is active the pad's presses arrive and are dropped; back in the game
// window, the same press steers.
TEST(PadWindow, InputWhileAnotherWindowIsActiveMovesNothing) {
    PadGame game(kNoRepeats);
    ASSERT_TRUE(game.pickedUp);
    const game::GameState& s = game.state();
    const std::int16_t ship = s.ShipX;
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    for (auto button :
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_BACK})
        ASSERT_TRUE(click(*game.first, game, button));
    QCoreApplication::processEvents();
    EXPECT_EQ(game.pressed, 3) << "the pad did send its presses";
    EXPECT_EQ(s.ShipX, ship);
    EXPECT_FALSE(s.Running) << "A pressed no Continue";
    EXPECT_FALSE(game.form().isHelpShown()) << "Back showed the help";

    game.form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game.form()));
    ASSERT_TRUE(click(*game.first, game, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.ShipX, ship + game::kCell);
}

struct PauseWay {
    const char* name;
    // Pauses the level with the pad, or pulls it out; the pad to go on with is returned.
    std::function<VirtualPad*(PadGame&, std::unique_ptr<VirtualPad>& second)> in;
};

const PauseWay kPauseWays[] = {
    {"Start",
     [](PadGame& g, std::unique_ptr<VirtualPad>&) {
         return click(*g.first, g, SDL_CONTROLLER_BUTTON_START) ? g.first.get() : nullptr;
     }},
    {"East",
     [](PadGame& g, std::unique_ptr<VirtualPad>&) {
         return click(*g.first, g, SDL_CONTROLLER_BUTTON_B) ? g.first.get() : nullptr;
     }},
    // The pad is pulled out; another one plugged in while paused is picked up and goes on.
    {"PulledOut",
     [](PadGame& g, std::unique_ptr<VirtualPad>& second) -> VirtualPad* {
         g.first->pullOut();
         if (!QTest::qWaitFor([&] { return g.removed == 1; }, kWithin))
             return nullptr;
         second = std::make_unique<VirtualPad>();
         if (!second->ok() || !QTest::qWaitFor([&] { return g.added == 2; }, kWithin))
             return nullptr;
         return second.get();
     }},
};

struct GoOnWay {
    const char* name;
    SDL_GameControllerButton button;
};

void PrintTo(const PauseWay& w, std::ostream* out) {
    *out << w.name;
}

void PrintTo(const GoOnWay& w, std::ostream* out) {
    *out << w.name;
}

const GoOnWay kGoOnWays[] = {{"Start", SDL_CONTROLLER_BUTTON_START}, {"South", SDL_CONTROLLER_BUTTON_A}};

class PadPause : public ::testing::TestWithParam<std::tuple<PauseWay, GoOnWay>> {};

TEST_P(PadPause, PausesTheLevelWhichStandsStillAndGoesOnWithThePad) {
    const auto [in, out] = GetParam();
    PadGame game(kNoRepeats);
    ASSERT_TRUE(game.pickedUp);
    Form1& form = game.form();
    const game::GameState& s = game.state();
    FramePlayer pilot(form, FramePlayer::Aim::Idle);
    std::unique_ptr<VirtualPad> second;
    VirtualPad* goOnWith = nullptr;
    int framesAtPause = 0;
    double heightAtPause = 0;
    bool checked = false;
    pilot.onFrame = [&](int frame) {
        if (frame == 3) {
            goOnWith = in.in(game, second);
            framesAtPause = pilot.frames();
            heightAtPause = s.ItemY[1];
            // Checked once the loop is held in its pause.
            QTimer::singleShot(100, &form, [&] {
                EXPECT_TRUE(form.game().isPaused());
                EXPECT_TRUE(form.isPauseSignShown());
                EXPECT_EQ(pilot.frames(), framesAtPause);
                EXPECT_EQ(s.ItemY[1], heightAtPause);
                if (goOnWith)
                    EXPECT_TRUE(click(*goOnWith, game, out.button));
                EXPECT_FALSE(form.game().isPaused());
                EXPECT_FALSE(form.isPauseSignShown());
                checked = true;
            });
        }
        if (frame == 6)
            clickOn(form.controls().Command3);
    };
    clickOn(form.controls().Command2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.Running; }, 60000));
    ASSERT_NE(goOnWith, nullptr);
    EXPECT_TRUE(checked);
    EXPECT_EQ(pilot.frames(), 6) << "the level went on after the pause";
    EXPECT_TRUE(form.controls().Command2->isVisible()) << "A went on without pressing a button";
}

INSTANTIATE_TEST_SUITE_P(InAndOut, PadPause,
                         ::testing::Combine(::testing::ValuesIn(kPauseWays), ::testing::ValuesIn(kGoOnWays)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Then" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace gamepad::test
