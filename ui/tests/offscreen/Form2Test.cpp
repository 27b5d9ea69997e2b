// The launcher: it loads the main window, never shows itself on a screen, shows the main window
// at each resize, and brings back a main window that was closed on its own.
#include "ui/Form2.h"
#include "tests/support/windows/WindowInput.h"
#include "widgets/HighScorePanel.h"
#include "widgets/Playfield.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace ::test_support;

class Launcher : public ::testing::Test {
  protected:
    game::SeededRandom random{21};
    Form2 launcher{&random};
};

TEST_F(Launcher, LoadLoadsTheMainWindowWithoutShowingAnything) {
    launcher.Form_Load();
    ASSERT_NE(launcher.form1(), nullptr);
    EXPECT_TRUE(launcher.form1()->isLoaded());
    EXPECT_FALSE(launcher.form1()->isVisible());
    EXPECT_FALSE(launcher.isVisible());
    EXPECT_EQ(launcher.form1()->controls().Label5->text(),
              QString::number(launcher.form1()->game().state.Target));
}

TEST_F(Launcher, IsAFixedWindowCaptionedGlimWithTheProgramIcon) {
    EXPECT_EQ(launcher.windowTitle(), "Glim");
    EXPECT_FALSE(launcher.windowIcon().isNull());
    EXPECT_EQ(launcher.windowType(), Qt::Window); // an ordinary window: it has the taskbar button
    EXPECT_FALSE(launcher.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(launcher.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(launcher.minimumSize(), QSize(312, 206));
    EXPECT_EQ(launcher.maximumSize(), QSize(312, 206));
    EXPECT_EQ(launcher.geometry().topLeft(), QPoint(-6664, 29)); // its designed place, before showing
}

TEST_F(Launcher, FirstDisplayMovesItOutOfSightAndShowsTheMainWindowWithTheFocus) {
    launcher.Form_Load();
    launcher.show();
    Form1* form = launcher.form1();
    EXPECT_EQ(launcher.pos(), QPoint(-6667, -6667));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));
    // Offscreen the switch is refused: full screen around the scene.
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowFullScreen));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(QApplication::activeWindow(), form);
    EXPECT_EQ(QApplication::focusWidget(), form->controls().Command2);
}

// How the player brings back a main window that was closed on its own.
struct ComeBackCase {
    const char* name;
    void (*bringBack)(Form2&);
};

void PrintTo(const ComeBackCase& c, std::ostream* out) {
    *out << c.name;
}

const ComeBackCase kComeBacks[] = {
    {"Resized",
     [](Form2& launcher) {
         QResizeEvent resize(launcher.size(), launcher.size());
         QApplication::sendEvent(&launcher, &resize);
     }},
    {"RestoredFromItsTaskbarButton", [](Form2& launcher) { launcher.showNormal(); }},
};

class LauncherAlone : public Launcher, public ::testing::WithParamInterface<ComeBackCase> {};

// With no main window over it, the launcher waits minimised: no window manager shows it, nor hands
// it the focus the main window leaves (which would bring the main window straight back).
TEST_P(LauncherAlone, MainWindowClosedAloneWaitsMinimisedAndComesBackLoadedAfresh) {
    launcher.Form_Load();
    launcher.show();
    Form1* form = launcher.form1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));
    form->controls().Frame1->setPanelVisible(true); // as after a lost game
    form->controls().Frame1->setScore(0, QStringLiteral(" 99"));
    form->game().state.Score = 40;

    ASSERT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->isLoaded());
    EXPECT_TRUE(launcher.isVisible()); // the program goes on with its taskbar button
    EXPECT_TRUE(launcher.isMinimized());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&launcher, &activate);
    EXPECT_FALSE(form->isLoaded()) << "the focus the closed window left is no request to come back";

    GetParam().bringBack(launcher);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isLoaded(); }));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->game().state.Score, 0); // the load started a new game
    EXPECT_EQ(form->controls().Label5->text(), QString::number(form->game().state.Target));
    EXPECT_FALSE(form->controls().Frame1->isVisible());
    EXPECT_EQ(form->controls().Frame1->score(0), " 0");
    EXPECT_TRUE(form->controls().Command2->isVisible());
    EXPECT_EQ(form->controls().Command2->parentWidget(), static_cast<QWidget*>(form->controls().Picture1));
}

INSTANTIATE_TEST_SUITE_P(WaysBack, LauncherAlone, ::testing::ValuesIn(kComeBacks),
                         [](const auto& info) { return std::string(info.param.name); });

// Activating the launcher (Alt+Tab, its taskbar button) gives the main window back the focus,
// whichever window had it before.
TEST_F(Launcher, ActivationHandsTheFocusToTheMainWindowOnTop) {
    launcher.Form_Load();
    launcher.show();
    Form1* form = launcher.form1();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));

    QEvent activate(QEvent::WindowActivate); // as the window system delivers it to the launcher
    QApplication::sendEvent(&launcher, &activate);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(QApplication::focusWidget(), form->controls().Command2);
    EXPECT_EQ(form->windowHandle()->transientParent(), launcher.windowHandle()) << "kept above the launcher";
}

// Where the main window carries the taskbar entry (Wayland, compositing X11 desktops), it is the
// one window of the program: an ordinary borderless window with the launcher's caption and icon,
// shown with the focus at the launcher's first display, and the launcher makes no window at all.
TEST(LauncherWithoutAWindow, ItsFirstDisplayShowsTheMainWindowCarryingTheEntryWithTheFocus) {
    game::SeededRandom random{21};
    Form2 launcher{&random, desktop::Platform::ofApplication(), desktop::TaskbarEntry::MainWindow};
    launcher.Form_Load();
    launcher.show();
    Form1* form = launcher.form1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(QApplication::focusWidget(), form->controls().Command2);
    EXPECT_FALSE(launcher.isVisible());
    EXPECT_EQ(launcher.windowHandle(), nullptr) << "the launcher made a window of its own";
    EXPECT_EQ(form->windowType(), Qt::Window) << "a tool window has no taskbar entry";
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form->windowTitle(), launcher.windowTitle());
    EXPECT_EQ(form->windowTitle(), "Glim");
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->windowHandle()->transientParent(), nullptr);

    // Another program took the focus; a later start resizes the launcher, which hands it back.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    launcher.Form_Resize();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(launcher.windowHandle(), nullptr);
    form->hide();
}

} // namespace
} // namespace ui::test
