// The game's windows natively on Wayland (Qt's Wayland platform under a headless weston): the mode
// module refuses the switch there, so the main window goes full screen with the scene drawn twice
// as large in its middle, looked at through weston-screenshooter. Presses arrive through Qt's own
// test input at the window's logical places, which weston's headless output cannot take from
// outside.
#include "display/ScreenModule.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/Weston.h"
#include "tests/support/windows/SceneShot.h"
#include "ui/Form1.h"
#include "ui/Form2.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace ui::test {
namespace {

using namespace ::test_support;

using namespace std::chrono_literals;

using test_support::Weston;

inline constexpr auto kAnswerTimeout = test_support::kGenerousWait;
inline constexpr QSize kOutput{Weston::kOutputWidth, Weston::kOutputHeight};

// The whole output as weston shows it; a null image when the screenshot fails.
QImage screenshot() {
    QTemporaryDir into;
    if (!into.isValid())
        return {};
    const std::string file = Weston::screenshot(into.path().toStdString());
    if (file.empty())
        return {};
    return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

QRect shipCell(int column) {
    return {column, 320, 32, 32};
}

class WaylandScene : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Weston::isRunning())
            GTEST_SKIP() << Weston::failure();
        ASSERT_EQ(QGuiApplication::platformName(), "wayland");
        display::usePlatform(QGuiApplication::platformName().toStdString());
    }

    // Polls weston's screen until it passes `check` ("" meaning it does) or the time is up; the
    // last answer. With GLIM_TEST_SHOTS naming a folder the last screenshot is kept there.
    std::string waitForScreen(const std::function<std::string(const QImage&)>& check, const char* name) {
        std::string problem;
        QImage shot;
        test_support::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                shot = screenshot();
                problem = check(shot);
                if (problem.empty())
                    return true;
                QTest::qWait(100);
                return false;
            },
            kAnswerTimeout, name, 0ms);
        if (const QByteArray dir = qgetenv("GLIM_TEST_SHOTS"); !dir.isEmpty())
            shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + ".png"));
        return problem;
    }

    game::SeededRandom random_{5};
};

TEST_F(WaylandScene, TheMainWindowIsFullScreenWithTheSceneTwiceAsLargeAndItsCyanSteersTheShip) {
    EXPECT_FALSE(display::ApplyMode(0)) << "the mode module refuses the switch on Wayland";
    Form2 launcher{&random_};
    launcher.Form_Load();
    launcher.show();
    Form1* form = launcher.form1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(form->sceneFactor(), 2);
    EXPECT_EQ(form->devicePixelRatio(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == kOutput / 2; }))
        << "the window has " << form->width() << " x " << form->height() << " logical pixels";

    const SceneOnScreen scene = centredScene(kOutput, 2);
    EXPECT_EQ(waitForScreen(
                  [&](const QImage& s) {
                      std::string problem = skyDifference(s, scene, {kContinueOnPlayfield});
                      return problem.empty() ? cyanDifference(s, scene) : problem;
                  },
                  "wayland-start"),
              "");

    // A left press on the surround, outside the scene, in the window's logical pixels.
    form->game().state.ShipX = 224;
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, form->height() / 2));
    EXPECT_EQ(form->game().state.ShipX, 192);
    EXPECT_EQ(waitForScreen(
                  [&](const QImage& s) -> std::string {
                      return showsSky(s, scene, shipCell(192)) ? "no ship drawn at column 192" : "";
                  },
                  "wayland-left"),
              "");
    // A right press on the scene's bare cyan, between the Skill frame and the status labels.
    const QPoint bareCyan = form->controls().Scene->mapTo(form, QPoint(600, 385));
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, Qt::NoModifier, bareCyan);
    EXPECT_EQ(form->game().state.ShipX, 224);

    form->hide();
    launcher.hide();
}

} // namespace
} // namespace ui::test
