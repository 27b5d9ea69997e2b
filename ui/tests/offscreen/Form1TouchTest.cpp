// Touches on the real main window through Qt's own touch path (a touchscreen that Qt knows, its
// touch events to the window): a finger left or right of the ship steers it one column, on the
// playfield and on the cyan alike; held, it repeats and stops when lifted; one finger steers at a
// time; a touch on a button or a list is a click; the mouse buttons keep their sides.
#include "tests/support/windows/WindowInput.h"
#include "widgets/HighScorePanel.h"
#include "input/PadKeys.h"
#include "widgets/Playfield.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

// The touchscreen the cases touch, known to Qt as a window system's would be.
QPointingDevice* touchscreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

QWindow* windowOf(QWidget* widget) {
    return widget->window()->windowHandle();
}

// A point of `control` (its centre by default) in its window's coordinates, where touches land.
QPoint on(QWidget* control, QPoint at = QPoint(-1, -1)) {
    if (at == QPoint(-1, -1))
        at = control->rect().center();
    return control->mapTo(control->window(), at);
}

void press(QWidget* window, int finger, QPoint at) {
    QTest::touchEvent(windowOf(window), touchscreen()).press(finger, at, windowOf(window));
}
void release(QWidget* window, int finger, QPoint at) {
    QTest::touchEvent(windowOf(window), touchscreen()).release(finger, at, windowOf(window));
}
void tap(QWidget* window, QPoint at) {
    press(window, 0, at);
    release(window, 0, at);
}

// Long enough for a held touch's repeat to have come, had it not stopped: Qt runs timers that are
// due in the order they fall due, so a repeat due before this wait's end comes before it ends.
void waitPastTheNextRepeat() {
    const gamepad::RepeatPace pace = input::keyboardPace();
    QTest::qWait(static_cast<int>((pace.delay + 3 * pace.interval).count()));
}

struct TouchCase {
    const char* name;
    int startX;
    std::function<QPoint(Form1&)> where; // in the window
    int expectedX;
};

void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

QPoint onPlayfield(Form1& f, int x, int y) {
    return on(f.controls().Picture1, {x, y});
}
QPoint onScene(Form1& f, int x, int y) {
    return on(f.controls().Scene, {x, y});
}

// The ship's column on the playfield is x 224 to 255 at the start of a level.
const TouchCase kTouches[] = {
    {"LeftOfTheShipOnThePlayfield", 224, [](Form1& f) { return onPlayfield(f, 100, 200); }, 192},
    {"RightOfTheShipOnThePlayfield", 224, [](Form1& f) { return onPlayfield(f, 400, 200); }, 256},
    {"AboveTheShipOnItsColumn", 224, [](Form1& f) { return onPlayfield(f, 240, 40); }, 224},
    {"OnTheShipsLeftEdge", 224, [](Form1& f) { return onPlayfield(f, 224, 330); }, 224},
    {"OnTheShipsRightEdge", 224, [](Form1& f) { return onPlayfield(f, 255, 330); }, 224},
    {"JustLeftOfTheShip", 224, [](Form1& f) { return onPlayfield(f, 223, 330); }, 192},
    {"JustRightOfTheShip", 224, [](Form1& f) { return onPlayfield(f, 256, 330); }, 256},
    {"LeftOfTheShipAtTheLeftEdge", 32, [](Form1& f) { return onPlayfield(f, 5, 200); }, 0},
    {"RightOfTheShipNearTheRightEdge", 416, [](Form1& f) { return onPlayfield(f, 470, 200); }, 448},
    // The cyan left of the playfield and below it, and right of it by the lists.
    {"LeftOnTheCyanBesideThePlayfield", 224, [](Form1& f) { return onScene(f, 3, 200); }, 192},
    {"LeftOnTheCyanBelowThePlayfield", 224, [](Form1& f) { return onScene(f, 50, 388); }, 192},
    {"RightOnTheCyan", 224, [](Form1& f) { return onScene(f, 600, 385); }, 256},
    {"RightOnTheCyanBesideTheButtons", 448, [](Form1& f) { return onScene(f, 502, 60); }, 448},
    {"RightOnTheCreditLine", 224, [](Form1& f) { return on(f.controls().Label4[2]); }, 256},
    {"RightOnTheLogo", 224, [](Form1& f) { return on(f.controls().Image2); }, 256},
    {"RightOnTheSkillFrame", 224,
     [](Form1& f) {
         return on(f.controls().Frame3, {5, 60});
     },
     256},
    // Offscreen the screen is wider than the scene, which keeps the middle of the window.
    {"LeftAroundTheScene", 224, [](Form1& f) { return QPoint(f.controls().Scene->x() / 2, f.height() / 2); },
     192},
};

class TouchSteers : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchSteers, ATapMovesTheShipOneColumnTowardsIt) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    form.game().state.ShipX = static_cast<std::int16_t>(GetParam().startX);
    tap(&form, GetParam().where(form));
    EXPECT_EQ(form.game().state.ShipX, GetParam().expectedX);
    EXPECT_TRUE(form.controls().Command2->isVisible()) << "the tap pressed Continue";
}

INSTANTIATE_TEST_SUITE_P(Places, TouchSteers, ::testing::ValuesIn(kTouches),
                         [](const auto& info) { return std::string(info.param.name); });

// An item at catching height in the ship's column: a step of a running level tests it first, as an
// arrow key's does.
TEST(TouchSteering, AStepDuringALevelIsTheArrowsRulePass) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    form.controls().Picture1->setFocus();
    game::GameState& s = form.game().state;
    s.IconOffset = 0;
    s.Target = 30;
    s.ItemX[1] = s.ShipX;
    s.ItemSpeed[1] = 2;
    s.ItemY[1] = game::kShipRow + s.ItemSpeed[1];
    s.ItemValue[1] = 4;
    s.Running = true; // as inside a level's yield
    tap(&form, onPlayfield(form, 400, 200));
    s.Running = false;
    EXPECT_EQ(s.Collected, 4) << "the item in the ship's column before the step is caught";
    EXPECT_EQ(s.ShipX, 256);
}

TEST(TouchSteering, AHeldTouchRepeatsAsAHeldArrowAndStopsWhenLifted) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    game::GameState& s = form.game().state;
    const QPoint left = onPlayfield(form, 10, 200);
    press(&form, 0, left);
    EXPECT_EQ(s.ShipX, 192) << "the first step comes as the finger touches";
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.ShipX == 0; }, 10000))
        << "the held touch stopped repeating at " << s.ShipX;
    release(&form, 0, left);
    s.ShipX = 224;
    waitPastTheNextRepeat();
    EXPECT_EQ(s.ShipX, 224) << "the steps went on after the finger lifted";

    // The same from the right, and a touch lifted before the first repeat steps once.
    const QPoint right = onPlayfield(form, 470, 200);
    press(&form, 0, right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.ShipX == 448; }, 10000))
        << "the held touch stopped repeating at " << s.ShipX;
    release(&form, 0, right);
    s.ShipX = 224;
    tap(&form, right);
    waitPastTheNextRepeat();
    EXPECT_EQ(s.ShipX, 256);
}

TEST(TouchSteering, OneFingerSteersAtATime) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    const Form1Controls& c = form.controls();
    game::GameState& s = form.game().state;
    const QPoint left = onPlayfield(form, 10, 200);
    const QPoint right = onPlayfield(form, 470, 200);

    press(&form, 0, left);
    ASSERT_EQ(s.ShipX, 192);
    // A second finger on the other side, and a third on Continue: neither steers nor clicks.
    QTest::touchEvent(windowOf(&form), touchscreen()).stationary(0).press(1, right, windowOf(&form));
    QTest::touchEvent(windowOf(&form), touchscreen())
        .stationary(0)
        .stationary(1)
        .press(2, on(c.Command2), windowOf(&form));
    QTest::touchEvent(windowOf(&form), touchscreen())
        .stationary(0)
        .stationary(1)
        .release(2, on(c.Command2), windowOf(&form));
    EXPECT_EQ(s.ShipX, 192);
    EXPECT_TRUE(c.Command2->isVisible()) << "a finger beside the steering one pressed Continue";
    // The steering finger lifts: the one left down does not take its place.
    QTest::touchEvent(windowOf(&form), touchscreen()).release(0, left, windowOf(&form)).stationary(1);
    s.ShipX = 224;
    waitPastTheNextRepeat();
    EXPECT_EQ(s.ShipX, 224) << "the finger left down steered";
    // A finger that touches down while none steers takes the steering.
    QTest::touchEvent(windowOf(&form), touchscreen()).stationary(1).press(3, left, windowOf(&form));
    EXPECT_EQ(s.ShipX, 192);
    QTest::touchEvent(windowOf(&form), touchscreen())
        .release(1, right, windowOf(&form))
        .release(3, left, windowOf(&form));

    // Two fingers down at once, on both sides: one of them steers, one column.
    s.ShipX = 224;
    QTest::touchEvent(windowOf(&form), touchscreen())
        .press(0, left, windowOf(&form))
        .press(1, right, windowOf(&form));
    QTest::touchEvent(windowOf(&form), touchscreen())
        .release(0, left, windowOf(&form))
        .release(1, right, windowOf(&form));
    EXPECT_TRUE(s.ShipX == 192 || s.ShipX == 256) << "two fingers moved the ship to " << s.ShipX;
}

TEST(TouchOnAControl, ContinueStartsTheLevelAndTheShipStays) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    game::GameState& s = form.game().state;
    tap(&form, on(form.controls().Command2));
    EXPECT_TRUE(s.Running) << "the tap on Continue did not start the level";
    EXPECT_FALSE(form.controls().Command2->isVisible());
    EXPECT_EQ(s.ShipX, 224);
    s.Running = false; // the armed tick returns at once
    QCoreApplication::processEvents();
}

TEST(TouchOnAControl, NewGameAndExitAreClicked) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    game::GameState& s = form.game().state;
    s.ShipX = 64;
    s.Score = 50;
    tap(&form, on(form.controls().Command3));
    EXPECT_EQ(s.Score, 0) << "the tap on New Game started no new game";
    EXPECT_EQ(s.ShipX, 224);
    bool exitHeard = false;
    QObject::connect(&form, &Form1::exitClicked, [&] { exitHeard = true; });
    tap(&form, on(form.controls().Command4));
    EXPECT_TRUE(exitHeard);
    EXPECT_EQ(s.ShipX, 224);
}

// A tap opens the list, a tap on an entry picks it: the rules hear of it as of a click.
TEST(TouchOnAControl, AListOpensAndAnEntryIsPicked) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    QComboBox* skill = form.controls().menu2;
    tap(&form, on(skill));
    QAbstractItemView* entries = skill->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return entries->isVisible(); }, 5000))
        << "the tap did not open the list";
    const QRect hard = entries->visualRect(skill->model()->index(2, 0));
    QWidget* popup = entries->viewport();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
    tap(popup, on(popup, hard.center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !entries->isVisible(); }, 5000)) << "the list stayed open";
    EXPECT_EQ(skill->currentIndex(), 2);
    EXPECT_EQ(form.game().state.ObjectCount, 10) << "the rules did not hear of the pick";
    EXPECT_EQ(form.game().state.ShipX, 224);
}

// A name box of the high-score table takes the focus from a tap, as from a click, for the name.
TEST(TouchOnAControl, ANameBoxTakesTheFocus) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    widgets::HighScorePanel& panel = *form.controls().Frame1;
    panel.buildControls();
    panel.setPanelVisible(true);
    QLineEdit* box = panel.Text1(2);
    ASSERT_TRUE(box->isVisible());
    ASSERT_NE(QApplication::focusWidget(), box);
    tap(&form, on(box));
    EXPECT_EQ(QApplication::focusWidget(), box) << "the tap did not reach the name box";
    EXPECT_EQ(form.game().state.ShipX, 224);
}

// While the help shows a touch steers nothing, as the arrows do not; a touch on it closes it.
TEST(TouchOnAControl, HelpIsClosedByATouchAndSteersNothing) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    pressKey(form, Qt::Key_F1);
    ASSERT_TRUE(form.isHelpShown());
    tap(&form, onScene(form, 600, 385));
    EXPECT_EQ(form.game().state.ShipX, 224) << "a touch steered under the help";
    EXPECT_TRUE(form.isHelpShown());
    tap(&form, onPlayfield(form, 100, 200));
    EXPECT_FALSE(form.isHelpShown()) << "the touch on the help did not close it";
    EXPECT_EQ(form.game().state.ShipX, 224);
    tap(&form, onPlayfield(form, 100, 200));
    EXPECT_EQ(form.game().state.ShipX, 192);
}

// The mouse keeps the buttons' sides after touches, wherever the ship is: the left button steers
// left and the right button right on the cyan, and neither on the playfield.
TEST(TouchAndMouse, TheMouseButtonsKeepTheirSides) {
    ShownForm1 shown;
    Form1& form = *shown.form;
    const Form1Controls& c = form.controls();
    game::GameState& s = form.game().state;
    tap(&form, onPlayfield(form, 400, 200));
    ASSERT_EQ(s.ShipX, 256);
    clickOn(c.Scene, Qt::LeftButton, {600, 385}); // right of the ship
    EXPECT_EQ(s.ShipX, 224);
    clickOn(c.Scene, Qt::RightButton, {3, 200}); // left of the ship
    EXPECT_EQ(s.ShipX, 256);
    clickOn(c.Picture1, Qt::LeftButton, {100, 100});
    clickOn(c.Picture1, Qt::RightButton, {400, 100});
    EXPECT_EQ(s.ShipX, 256);
    tap(&form, onScene(form, 3, 200));
    EXPECT_EQ(s.ShipX, 224);
    clickOn(c.Scene, Qt::LeftButton, {600, 385});
    EXPECT_EQ(s.ShipX, 192);
}

} // namespace
} // namespace ui::test
