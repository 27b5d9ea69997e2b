// The launcher: it loads the main window, never shows itself on a screen, shows the main window
// at each resize, and brings back a main window that was closed on its own.
#include "ui/Form2.h"
#include "Harness.h"
#include "ui/HighScorePanel.h"
#include "ui/Playfield.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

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

TEST_F(Launcher, MainWindowClosedAloneComesBackLoadedAfreshAtTheNextResize) {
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

    QResizeEvent resize(launcher.size(), launcher.size());
    QApplication::sendEvent(&launcher, &resize);
    EXPECT_TRUE(form->isLoaded());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->game().state.Score, 0); // the load started a new game
    EXPECT_EQ(form->controls().Label5->text(), QString::number(form->game().state.Target));
    EXPECT_FALSE(form->controls().Frame1->isVisible());
    EXPECT_EQ(form->controls().Frame1->score(0), " 0");
    EXPECT_TRUE(form->controls().Command2->isVisible());
    EXPECT_EQ(form->controls().Command2->parentWidget(), static_cast<QWidget*>(form->controls().Picture1));
}

} // namespace
} // namespace ui::test
