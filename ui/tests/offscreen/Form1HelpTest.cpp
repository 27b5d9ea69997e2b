// The help on the real main window: F1 during a level pauses it under the panel, which shows the
// falling pictures beside their rules; F1, Escape and Enter close it with the level still paused;
// between levels it shows alone; and once closed every designed key and button does what it did.
#include "tests/support/windows/FramePlayer.h"
#include "tests/support/windows/WindowInput.h"
#include "widgets/Pictures.h"
#include "widgets/Playfield.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

namespace ui::test {
namespace {

using namespace ::test_support;

const QRgb kFace = qRgb(255, 255, 192);

QWidget* helpPanel(Form1& form) {
    return form.controls().Picture1->findChild<QWidget*>(QStringLiteral("HelpPanel"));
}

// The picture as the panel must show it: the falling picture scaled to the label, on the panel's face.
QImage expectedPicture(int index, QSize size) {
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(kFace);
    QPainter painter(&expected);
    painter.drawImage(QPoint(0, 0), widgets::ikonicePicture(index).scaled(size, Qt::IgnoreAspectRatio,
                                                                          Qt::SmoothTransformation));
    return expected;
}

// How many pixels of `shot` within `area` differ from `expected` by more than a rounding step.
int differingPixels(const QImage& shot, QRect area, const QImage& expected) {
    int differ = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb a = shot.pixel(area.x() + x, area.y() + y);
            const QRgb b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                std::abs(qBlue(a) - qBlue(b)) > 2)
                ++differ;
        }
    return differ;
}

// What the panel must show over the playfield of this screenshot of the scene: all of the
// playfield covered, its face, the title, and each rule's pictures.
void expectHelpShownIn(Form1& form, const QImage& shot) {
    QWidget* panel = helpPanel(form);
    ASSERT_NE(panel, nullptr);
    const QWidget* field = form.controls().Picture1;
    EXPECT_EQ(panel->geometry(), field->rect()) << "the help covers the whole playfield";
    // On top of everything in the playfield: Continue, the table, the pause sign.
    for (QPoint at : {QPoint(239 - 7, 195 - 7), QPoint(243, 186), QPoint(5, 5), QPoint(480, 365)}) {
        QWidget* top = field->childAt(at);
        EXPECT_TRUE(top == panel || panel->isAncestorOf(top)) << at.x() << "," << at.y();
    }
    const QPoint origin = field->mapTo(form.controls().Scene, QPoint(0, 0));
    EXPECT_EQ(shot.pixel(origin + QPoint(470, 8)), kFace) << "the panel's face";
    auto* title = panel->findChild<QLabel*>(QStringLiteral("HelpTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("How to play"));
    // Ink of the title where its first letters stand.
    int ink = 0;
    const QRect titleArea = title->geometry().translated(origin).adjusted(0, 0, -350, 0);
    for (int y = titleArea.top(); y <= titleArea.bottom(); ++y)
        for (int x = titleArea.left(); x <= titleArea.right(); ++x)
            ink += shot.pixel(x, y) != kFace;
    EXPECT_GT(ink, 40) << "the title is drawn";

    const std::vector<std::vector<int>> rulePictures = {{4, 5, 6, 7, 8}, {3},    {12, 13, 14, 15, 16}, {11},
                                                        {1, 2},          {9, 10}};
    for (std::size_t k = 0; k < rulePictures.size(); ++k) {
        for (std::size_t j = 0; j < rulePictures[k].size(); ++j) {
            auto* picture = panel->findChild<QLabel*>(QStringLiteral("HelpPicture(%1,%2)").arg(k).arg(j));
            ASSERT_NE(picture, nullptr) << "rule " << k << " picture " << j;
            const QRect area = picture->geometry().translated(origin + panel->pos());
            EXPECT_EQ(differingPixels(shot, area, expectedPicture(rulePictures[k][j], area.size())), 0)
                << "rule " << k << " shows Ikonice(" << rulePictures[k][j] << ")";
        }
        auto* rule = panel->findChild<QLabel*>(QStringLiteral("HelpRule(%1)").arg(k));
        ASSERT_NE(rule, nullptr);
        EXPECT_TRUE(rule->isVisibleTo(panel));
        EXPECT_FALSE(rule->text().isEmpty());
    }
}

struct CloseKey {
    const char* name;
    Qt::Key key;
};
const CloseKey kCloseKeys[] = {{"F1", Qt::Key_F1}, {"Escape", Qt::Key_Escape}, {"Enter", Qt::Key_Return}};

class HelpDuringALevel : public ::testing::TestWithParam<CloseKey> {};

TEST_P(HelpDuringALevel, F1PausesUnderThePanelAndItsKeyClosesItLeavingTheLevelPaused) {
    RecordingPlayer player;
    ShownForm1 shown{11, &player};
    Form1& form = *shown.form;
    const game::GameState& s = form.game().state;
    FramePlayer pilot(form, FramePlayer::Aim::Idle);

    bool checked = false;
    int framesAtHelp = 0;
    pilot.onFrame = [&](int frame) {
        if (frame == 5) {
            pressKey(form, Qt::Key_F1);
            framesAtHelp = frame;
            QTimer::singleShot(100, &form, [&] {
                EXPECT_TRUE(form.game().isPaused());
                EXPECT_TRUE(form.isHelpShown());
                const std::int16_t ship = s.ShipX;
                const double height = s.ItemY[1];
                // Under the help no key or button steers, and P does not go on behind it.
                pressKey(form, Qt::Key_Left);
                pressKey(form, Qt::Key_P);
                clickOn(form.controls().Scene, Qt::RightButton, {600, 385});
                QTest::qWait(50);
                EXPECT_TRUE(form.isHelpShown());
                EXPECT_EQ(s.ShipX, ship);
                EXPECT_EQ(pilot.frames(), framesAtHelp);

                const QImage shot = form.controls().Scene->grab().toImage();
                const QString path =
                    QDir::current().filePath(QStringLiteral("help-%1.png").arg(GetParam().name));
                shot.save(path);
                std::cout << "help over a paused level: " << path.toStdString() << '\n';
                expectHelpShownIn(form, shot);

                pressKey(form, GetParam().key);
                EXPECT_FALSE(form.isHelpShown());
                EXPECT_TRUE(form.game().isPaused()) << "the level stays paused";
                EXPECT_TRUE(form.isPauseSignShown());
                QTest::qWait(100);
                EXPECT_EQ(pilot.frames(), framesAtHelp) << "nothing moved after the help closed";
                EXPECT_EQ(s.ItemY[1], height);
                EXPECT_TRUE(s.Running);
                checked = true;
                pressKey(form, Qt::Key_P); // goes on
            });
        }
        if (frame == 8)
            clickOn(form.controls().Command3); // New Game ends the level
    };
    clickOn(form.controls().Command2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.Running; }, 60000));
    EXPECT_TRUE(checked);
    EXPECT_EQ(pilot.frames(), 8) << "the level went on after the pause";
}

INSTANTIATE_TEST_SUITE_P(CloseKeys, HelpDuringALevel, ::testing::ValuesIn(kCloseKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Between levels F1 shows the help with nothing to pause; Enter closes it without pressing the
// focused Continue, a click on the help closes it without reaching Continue below, M still switches
// the sound, and afterwards
// the arrows, the mouse buttons and Enter do what they always did.
TEST(HelpBetweenLevels, ShowsAloneClosesWithoutPressingContinueAndLeavesTheKeysAsTheyWere) {
    RecordingPlayer player;
    ShownForm1 shown{7, &player};
    Form1& form = *shown.form;
    const game::GameState& s = form.game().state;
    const Form1Controls& c = form.controls();
    ASSERT_TRUE(c.Command2->hasFocus());
    const std::int16_t ship = s.ShipX;

    pressKey(form, Qt::Key_F1);
    EXPECT_TRUE(form.isHelpShown());
    EXPECT_FALSE(form.game().isPaused());
    EXPECT_FALSE(form.isPauseSignShown());
    expectHelpShownIn(form, c.Scene->grab().toImage());
    pressKey(form, Qt::Key_Right);
    clickOn(c.Scene, Qt::LeftButton, {600, 385});
    EXPECT_EQ(s.ShipX, ship) << "nothing steers under the help";
    pressKey(form, Qt::Key_M); // the sound switches at any time, under the help too
    EXPECT_TRUE(player.soundOff);
    EXPECT_TRUE(form.isHelpShown());
    pressKey(form, Qt::Key_Return);
    EXPECT_FALSE(form.isHelpShown());
    EXPECT_FALSE(s.Running) << "Enter closed the help and pressed no Continue";

    pressKey(form, Qt::Key_F1);
    clickOn(c.Command2); // where Continue stands, under the help
    EXPECT_FALSE(form.isHelpShown());
    EXPECT_FALSE(s.Running) << "the click closed the help and reached no Continue";

    pressKey(form, Qt::Key_Left);
    EXPECT_EQ(s.ShipX, ship - 32);
    clickOn(c.Scene, Qt::RightButton, {600, 385});
    clickOn(c.Scene, Qt::RightButton, {600, 385});
    EXPECT_EQ(s.ShipX, ship + 32);
    FramePlayer pilot(form, FramePlayer::Aim::Idle);
    pilot.onFrame = [&](int frame) {
        if (frame == 2)
            clickOn(c.Command3);
    };
    EXPECT_TRUE(c.Command2->hasFocus()) << "the click on the help left the focus where it was";
    pressKey(form, Qt::Key_Return); // Continue, as ever
    EXPECT_TRUE(QTest::qWaitFor([&] { return pilot.frames() >= 2; }, 60000));
}

// New Game and Exit stay within reach under the help, as during a pause.
TEST(HelpUnderPlay, NewGameAndExitStillWorkUnderTheHelp) {
    ShownForm1 shown{3};
    Form1& form = *shown.form;
    const game::GameState& s = form.game().state;
    FramePlayer pilot(form, FramePlayer::Aim::Idle);
    bool exitHeard = false;
    QObject::connect(&form, &Form1::exitClicked, [&] { exitHeard = true; });
    pilot.onFrame = [&](int frame) {
        if (frame == 3) {
            pressKey(form, Qt::Key_F1);
            QTimer::singleShot(50, &form, [&] {
                clickOn(form.controls().Command4);
                clickOn(form.controls().Command3);
            });
        }
    };
    clickOn(form.controls().Command2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.Running; }, 60000));
    EXPECT_TRUE(exitHeard);
    EXPECT_EQ(pilot.frames(), 3);
    EXPECT_FALSE(form.game().isPaused());
    EXPECT_TRUE(form.isHelpShown()) << "the help stays until the player closes it";
    pressKey(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isHelpShown());
}

} // namespace
} // namespace ui::test
