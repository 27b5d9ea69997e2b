// Whole levels on the real main window: the frame loop runs inside Timer1's tick and the pilot
// plays through the arrow keys in the loop's yields; New Game, close requests and Exit arrive
// there too.
#include "tests/support/windows/FramePlayer.h"
#include "tests/support/windows/WindowInput.h"
#include "ui/Form2.h"
#include "widgets/HighScorePanel.h"
#include "widgets/Pictures.h"
#include "widgets/Playfield.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

// Presses Continue and lets the event loop run until the level is no longer running.
void playLevel(Form1& form) {
    clickOn(form.controls().Command2);
    ASSERT_TRUE(form.game().state.Running);
    // The whole level runs inside one tick of Timer1, within this wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.game().state.Running; }, 600000));
}

// The playfield as a clear leaves it: the sky at its own size from the top-left corner.
QImage bareSky(QSize size) {
    widgets::Playfield reference;
    reference.resize(size);
    reference.setBackground(widgets::skyPicture());
    return reference.image();
}

// Each test plays in a folder of its own, where the high-score file "Glim.nrz" is written.
class InScratchFolder {
  public:
    InScratchFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
    ~InScratchFolder() { QDir::setCurrent(previous_); }
    QByteArray file(const char* name) const {
        QFile f(folder_.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private:
    QTemporaryDir folder_;
    QString previous_;
};

class Form1Play : public ::testing::Test {
  protected:
    // Whether the request played the stored sound of EmbedSound1(n), as the game plays them:
    // once, in the background, cutting off whatever plays (flags 7).
    bool plays(const RecordingPlayer::Request& r, int n) const {
        const auto& wav = c.EmbedSound1[n]->MemWav();
        return wav && r.source == reinterpret_cast<const std::byte*>(wav->constData()) &&
               r.image.size() >= wav->size() - 1 && r.flags == 7;
    }
    int playCount(int n) const {
        return int(std::count_if(player.requests.begin(), player.requests.end(),
                                 [&](const auto& r) { return plays(r, n); }));
    }

    InScratchFolder scratch;
    RecordingPlayer player;
    ShownForm1 shown{11, &player};
    Form1& form = *shown.form;
    const Form1Controls& c = form.controls();
    const game::GameState& state = form.game().state;
};

TEST_F(Form1Play, PilotedDigitsLevelCompletesAndPreparesTheNext) {
    c.menu1->setCurrentIndex(0); // "Digits", picked before the first Continue
    c.menu2->setCurrentIndex(0); // "Easy"
    const int target = state.Target;
    FramePlayer pilot(form, FramePlayer::Aim::CompleteLevel);
    playLevel(form);

    ASSERT_FALSE(state.Crashed) << "the pilot lost after " << pilot.frames() << " frames";
    EXPECT_GT(pilot.keysPressed(), 0);
    EXPECT_EQ(state.Score, target);
    EXPECT_EQ(state.Collected, 0);
    EXPECT_EQ(state.ShipX, game::kMiddleX);
    EXPECT_EQ(c.Cash2->text().toLongLong(), target);
    EXPECT_EQ(c.Label5->text().toInt(), state.Target); // the next goal, nothing caught yet
    EXPECT_TRUE(c.Command2->isVisible());
    EXPECT_FALSE(c.menu1->isEnabled()); // the settings stay locked until a new game
    EXPECT_FALSE(form.isTimer1Enabled());
    EXPECT_FALSE(c.Frame1->isVisible());
    EXPECT_EQ(playCount(1), 1); // the level-complete sound, once
    EXPECT_EQ(playCount(2), 0);

    // Continue has taken the focus back from the playfield: Enter starts the next level.
    EXPECT_EQ(QApplication::focusWidget(), c.Command2);
    pressKey(form, Qt::Key_Return);
    EXPECT_TRUE(state.Running);
    clickOn(c.Command3); // New Game: the next level's loop returns at its first tick
}

TEST_F(Form1Play, CrashLosesTheGameAndShowsTheHighScorePanel) {
    FramePlayer pilot(form, FramePlayer::Aim::Crash);
    playLevel(form);

    EXPECT_TRUE(state.Crashed);
    EXPECT_FALSE(state.Running);
    EXPECT_TRUE(c.Frame1->isVisible());
    EXPECT_FALSE(c.Command2->isVisible());
    EXPECT_FALSE(c.menu1->isEnabled());
    EXPECT_FALSE(c.menu2->isEnabled());
    EXPECT_FALSE(form.isTimer1Enabled());
    EXPECT_EQ(playCount(2), 1); // the crash sound, once
    EXPECT_EQ(playCount(1), 0);

    // No file yet: it is made from the designed panel, and the score enters at rank 1.
    EXPECT_EQ(scratch.file("Glim.nrz"), QByteArray(" \r\n 0\r\n").repeated(5));
    EXPECT_EQ(c.Frame1->score(0), QStringLiteral(" %1").arg(state.Score));
    EXPECT_EQ(QApplication::focusWidget(), c.Frame1->Text1(0));
    EXPECT_TRUE(c.Frame1->Text1(0)->text().isEmpty());
    EXPECT_FALSE(c.Frame1->Text1(1)->isEnabled());
}

TEST_F(Form1Play, NameTypedAfterALostGameIsSavedByOkAndANewGameWaits) {
    FramePlayer pilot(form, FramePlayer::Aim::Crash);
    playLevel(form);
    ASSERT_TRUE(c.Frame1->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    typeText(form, "Ana");
    EXPECT_EQ(c.Frame1->name(0), "Ana");
    EXPECT_TRUE(state.Crashed); // the keys' rule passes did nothing
    clickOn(c.Frame1->Command1());

    const QByteArray expected = "Ana\r\n " + QByteArray::number(static_cast<qlonglong>(state.Score)) +
                                "\r\n" + QByteArray(" \r\n 0\r\n").repeated(4);
    EXPECT_EQ(scratch.file("Glim.nrz"), expected);
    EXPECT_FALSE(c.Frame1->isVisible());
    EXPECT_TRUE(c.Command2->isVisible());
    EXPECT_TRUE(c.menu1->isEnabled());
    EXPECT_EQ(c.Cash2->text(), "0");
}

// The keyboard alone: the name, Shift+Tab to OK, Enter saves; the panel's focus then goes on along
// the designed order to Continue, shown again by the new game, and the next Enter starts a level.
// Regression: the focus stayed on the playfield, where Enter and Space do nothing.
TEST_F(Form1Play, KeyboardAloneSavesWithOkAndStartsTheNextGameWithEnter) {
    FramePlayer pilot(form, FramePlayer::Aim::Crash);
    playLevel(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(QApplication::focusWidget(), c.Frame1->Text1(0));
    typeText(form, "Kim");
    pressKey(form, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), c.Frame1->Command1());
    pressKey(form, Qt::Key_Return);
    EXPECT_TRUE(scratch.file("Glim.nrz").startsWith("Kim\r\n"));
    ASSERT_FALSE(c.Frame1->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.Command2; }, 5000));
    pressKey(form, Qt::Key_Return);
    EXPECT_TRUE(state.Running);
    clickOn(c.Command3);
}

// Regression: Enter in the name box did nothing; only Shift+Tab to OK and Enter there saved.
// Either Enter key in the box presses OK, and the next Enter starts a level from Continue.
struct EnterKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class Form1PlayEnter : public Form1Play, public ::testing::WithParamInterface<EnterKey> {};

TEST_P(Form1PlayEnter, EnterInTheNameBoxPressesOk) {
    FramePlayer pilot(form, FramePlayer::Aim::Crash);
    playLevel(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(QApplication::focusWidget(), c.Frame1->Text1(0));
    typeText(form, "Lea");
    pressKey(form, GetParam().key, GetParam().modifiers);
    const QByteArray expected = "Lea\r\n " + QByteArray::number(static_cast<qlonglong>(state.Score)) +
                                "\r\n" + QByteArray(" \r\n 0\r\n").repeated(4);
    EXPECT_EQ(scratch.file("Glim.nrz"), expected);
    ASSERT_FALSE(c.Frame1->isVisible());
    EXPECT_TRUE(c.Command2->isVisible());
    EXPECT_FALSE(state.Running) << "a new game waits for Continue";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.Command2; }, 5000));
    pressKey(form, Qt::Key_Return);
    EXPECT_TRUE(state.Running);
    clickOn(c.Command3);
}

INSTANTIATE_TEST_SUITE_P(Keys, Form1PlayEnter,
                         ::testing::Values(EnterKey{"Return", Qt::Key_Return, Qt::NoModifier},
                                           EnterKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const ::testing::TestParamInfo<EnterKey>& info) { return info.param.name; });

TEST_F(Form1Play, NewGameWhileTheTableWaitsForANameLeavesTheFileAlone) {
    FramePlayer pilot(form, FramePlayer::Aim::Crash);
    playLevel(form);
    const QByteArray before = scratch.file("Glim.nrz");
    ASSERT_FALSE(before.isEmpty());
    typeText(form, "Bo");
    clickOn(c.Command3);
    EXPECT_EQ(scratch.file("Glim.nrz"), before);
    EXPECT_FALSE(c.Frame1->isVisible());
    EXPECT_TRUE(c.Command2->isVisible());
}

TEST_F(Form1Play, NewGameDuringPlayStopsTheLoopWithNothingMoreDrawn) {
    FramePlayer pilot(form, FramePlayer::Aim::Idle);
    int framesAtClick = 0;
    pilot.onFrame = [&](int frame) {
        if (frame == 10) {
            framesAtClick = frame;
            clickOn(c.Command3);
        }
    };
    playLevel(form);

    EXPECT_EQ(framesAtClick, 10);
    EXPECT_EQ(pilot.frames(), 10); // the loop left at its next test
    EXPECT_EQ(state.Score, 0);
    EXPECT_TRUE(c.Command2->isVisible());
    EXPECT_TRUE(c.menu1->isEnabled());
    EXPECT_TRUE(c.menu2->isEnabled());
    EXPECT_EQ(c.Picture1->image(), bareSky(c.Picture1->size()));
}

TEST_F(Form1Play, CloseDuringPlayIsRefusedOnceThenGranted) {
    FramePlayer pilot(form, FramePlayer::Aim::Idle);
    bool firstClose = true;
    pilot.onFrame = [&](int frame) {
        if (frame == 10)
            firstClose = form.close();
    };
    playLevel(form);

    EXPECT_FALSE(firstClose);
    EXPECT_EQ(pilot.frames(), 10);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isLoaded());
    EXPECT_FALSE(c.Command2->isVisible()); // the level stopped where it stood
    EXPECT_FALSE(c.menu1->isEnabled());
    // The close re-armed Timer1; its tick finds no level running and only disarms it.
    EXPECT_TRUE(form.isTimer1Enabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isTimer1Enabled(); }, 5000));
    EXPECT_EQ(pilot.frames(), 10);

    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isLoaded());
}

TEST_F(Form1Play, StoredSoundsAreTheGamesTwoWavFilesEachFollowedByAZero) {
    for (const auto& [n, path] : {std::pair{1, ":/sounds/skupio.wav"}, std::pair{2, ":/sounds/shot8.wav"}}) {
        QFile file(QString::fromLatin1(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto& wav = c.EmbedSound1[n]->MemWav();
        ASSERT_TRUE(wav.has_value()) << n;
        EXPECT_EQ(*wav, file.readAll() + QByteArray(1, '\0')) << n;
    }
}

TEST_F(Form1Play, EveryCloseRequestStopsTheSoundsFirst) {
    FramePlayer pilot(form, FramePlayer::Aim::Idle);
    std::size_t requestsBefore = 0;
    bool refused = false;
    pilot.onFrame = [&](int frame) {
        if (frame == 5) {
            requestsBefore = player.requests.size();
            refused = !form.close();
        }
    };
    playLevel(form);
    ASSERT_TRUE(refused);
    ASSERT_EQ(player.requests.size(), requestsBefore + 2); // one stop per control, nothing played
    for (std::size_t i = requestsBefore; i < player.requests.size(); ++i)
        EXPECT_FALSE(plays(player.requests[i], 1) || plays(player.requests[i], 2));

    const std::size_t beforeSecond = player.requests.size();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(player.requests.size(), beforeSecond + 2);
}

TEST_F(Form1Play, CloseWithNoLevelRunningIsGranted) {
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isLoaded());
}

// Ending the program must happen inside the running level and never return into the frame loop,
// so it runs in a child process whose exit code is checked.
void exitWhilePlaying(bool throughLauncherClose) {
    game::SeededRandom random(5);
    Form2 launcher(&random);
    launcher.Form_Load();
    launcher.show();
    Form1& form = *launcher.form1();
    if (!QTest::qWaitFor([&] { return form.isVisible(); })) {
        std::fprintf(stderr, "the main window never showed\n");
        std::_Exit(4); // any code but 0 fails the test that watches this process
    }
    FramePlayer pilot(form, FramePlayer::Aim::Idle);
    pilot.onFrame = [&](int frame) {
        if (frame == 10) {
            std::fprintf(stderr, "ending during frame %d with the level running\n", frame);
            if (throughLauncherClose)
                launcher.close();
            else
                clickOn(form.controls().Command4);
        }
    };
    clickOn(form.controls().Command2);
    const bool levelOver = QTest::qWaitFor([&] { return !form.game().state.Running; }, 60000);
    std::_Exit(levelOver ? 3 : 5); // the frame loop returned, or went on, after the end of the program
}

TEST(Form1Exit, ExitDuringPlayEndsTheProgramWithCodeZero) {
    EXPECT_EXIT(exitWhilePlaying(false), ::testing::ExitedWithCode(0),
                "ending during frame 10 with the level running");
}

TEST(Form1Exit, ClosingTheLauncherDuringPlayEndsTheProgramWithCodeZero) {
    EXPECT_EXIT(exitWhilePlaying(true), ::testing::ExitedWithCode(0),
                "ending during frame 10 with the level running");
}

TEST(Form1Exit, ExitBetweenLevelsEndsTheProgramWithCodeZero) {
    EXPECT_EXIT(
        {
            Form2 launcher;
            launcher.Form_Load();
            launcher.show();
            if (!QTest::qWaitFor([&] { return launcher.form1()->isVisible(); }))
                std::_Exit(4); // the main window never showed
            std::fprintf(stderr, "pressing Exit between levels\n");
            clickOn(launcher.form1()->controls().Command4);
            std::_Exit(3); // still running after Exit
        },
        ::testing::ExitedWithCode(0), "pressing Exit between levels");
}

} // namespace
} // namespace ui::test
