// The playfield's own Wayland surface in the game's windows, on a headless weston of the size the
// program is registered for (GLIM_TEST_WESTON_SIZE: the scene at its own size, twice and three
// times as large): each screen the player sees against the same screen with the playfield painted
// by Qt (GLIM_PLAYFIELD=qt), pixel for pixel over the whole output, through weston-screenshooter.
#include "display/ScreenModule.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/Weston.h"
#include "ui/Form1.h"
#include "ui/Form2.h"
#include "widgets/Playfield.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace ui::test {
namespace {

using namespace std::chrono_literals;
using test_support::Weston;

inline constexpr auto kSettleTimeout = 20s;

QImage screenshot() {
    test_support::ScratchFolder into;
    const std::string file = into.isValid() ? Weston::screenshot(into.path()) : std::string();
    return file.empty() ? QImage()
                        : QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two screenshots differ, or "".
std::string difference(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return "a screenshot is missing or of another size";
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (rowA[x] != rowB[x])
                return QStringLiteral("(%1, %2) shows #%3 through the surface and #%4 through Qt")
                    .arg(x)
                    .arg(y)
                    .arg(rowA[x] & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(rowB[x] & 0xffffff, 6, 16, QLatin1Char('0'))
                    .toStdString();
    }
    return "";
}

// A frame of play drawn as the rules draw one: the sky back, objects of several kinds, the ship.
void drawFrame(Form1& form, int rowsDown, int shipX) {
    form.clearPlayfield();
    for (int k = 1; k <= 16; ++k)
        form.drawIkonice(k, 8 + (k - 1) * 29, 10 + rowsDown + (k % 4) * 70);
    form.drawAvion(shipX, 320);
    form.refreshPlayfield();
}

struct Arrangement {
    const char* name;
    std::function<void(Form1&)> arrange;
    bool throughTheSurface; // whether the playfield then shows through its own surface
};

const Arrangement kArrangements[] = {
    {"AFrameOfPlay",
     [](Form1& form) {
         form.setVisible(game::Control::Command2, false);
         drawFrame(form, 0, 224);
     },
     true},
    // Every buffer but the one written last has to catch up on the frames it missed.
    {"FramesThatMovedEverything",
     [](Form1& form) {
         form.setVisible(game::Control::Command2, false);
         for (int frame = 0; frame < 5; ++frame) {
             drawFrame(form, frame * 3, 224 - frame * 32);
             QTest::qWait(20);
         }
     },
     true},
    {"ContinueOverThePlayfield", [](Form1& form) { drawFrame(form, 0, 224); }, false},
    {"ThePauseSign",
     [](Form1& form) {
         form.setVisible(game::Control::Command2, false);
         drawFrame(form, 0, 224);
         form.showPauseSign(true);
     },
     false},
    {"TheHelp",
     [](Form1& form) {
         form.setVisible(game::Control::Command2, false);
         drawFrame(form, 0, 224);
         form.showHelp(true);
     },
     false},
    {"TheHighScorePanel",
     [](Form1& form) {
         form.setVisible(game::Control::Command2, false);
         drawFrame(form, 0, 224);
         form.setVisible(game::Control::Frame1, true);
     },
     false},
    // The pause sign gone again: the surface comes back with the whole picture.
    {"ThePauseSignPutAway",
     [](Form1& form) {
         form.setVisible(game::Control::Command2, false);
         drawFrame(form, 0, 224);
         form.showPauseSign(true);
         QTest::qWait(100);
         form.showPauseSign(false);
         drawFrame(form, 6, 192);
     },
     true},
    // Qt drops the window's Wayland surface as it hides the window and makes a new one as it
    // shows it: the playfield's surface goes and comes back with it.
    {"TheMainWindowBroughtBackAfterAClose",
     [](Form1& form) {
         form.setVisible(game::Control::Command2, false);
         drawFrame(form, 0, 224);
         form.hide();
         QTest::qWait(200);
         form.showOnGameMonitor();
         form.activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowExposed(&form)) << "the main window did not come back";
         drawFrame(form, 9, 160);
     },
     true},
};

class WaylandPlayfield : public ::testing::TestWithParam<Arrangement> {
  protected:
    void SetUp() override {
        if (!Weston::isRunning())
            GTEST_SKIP() << Weston::failure();
        ASSERT_EQ(QGuiApplication::platformName(), "wayland");
        display::usePlatform(QGuiApplication::platformName().toStdString());
    }

    // The game's windows shown with the playfield's own surface or with Qt painting it, arranged,
    // and the screen once it has settled (two screenshots in a row alike).
    QImage screen(bool ownSurface, bool* throughTheSurface) {
        if (!ownSurface)
            setenv("GLIM_PLAYFIELD", "qt", 1);
        game::SeededRandom random{5};
        Form2 launcher{&random};
        launcher.Form_Load(); // makes the main window and its playfield
        unsetenv("GLIM_PLAYFIELD");
        launcher.show();
        Form1* form = launcher.form1();
        if (!QTest::qWaitFor([&] { return form->isVisible(); }) || !QTest::qWaitForWindowExposed(form))
            return {};
        // The window takes the whole output before anything is arranged (to the window pixel: 2560
        // is no whole number of window pixels at 3x).
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return form->windowState().testFlag(Qt::WindowFullScreen) &&
                   std::abs(form->width() * form->sceneFactor() - Weston::outputWidth()) <
                       form->sceneFactor() &&
                   std::abs(form->height() * form->sceneFactor() - Weston::outputHeight()) <
                       form->sceneFactor();
        })) << "the main window is not full screen";
        GetParam().arrange(*form);
        QImage last, shot;
        test_support::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                form->controls().Picture1->waitUntilShown();
                last = shot;
                shot = screenshot();
                return !shot.isNull() && shot == last;
            },
            kSettleTimeout, "the screen to settle", 100ms);
        *throughTheSurface = form->controls().Picture1->presentsNatively();
        if (const QByteArray dir = qgetenv("GLIM_TEST_SHOTS"); !dir.isEmpty())
            shot.save(QDir(QString::fromLocal8Bit(dir))
                          .filePath(QStringLiteral("%1-%2x%3-%4.png")
                                        .arg(QLatin1String(GetParam().name))
                                        .arg(Weston::outputWidth())
                                        .arg(Weston::outputHeight())
                                        .arg(ownSurface ? QLatin1String("surface") : QLatin1String("qt"))));
        form->hide();
        launcher.hide();
        return shot;
    }
};

TEST_P(WaylandPlayfield, ShowsWhatQtsPaintingShowsPixelForPixel) {
    bool ownSurfaceUsed = false, qtSurfaceUsed = true;
    const QImage own = screen(true, &ownSurfaceUsed);
    const QImage painted = screen(false, &qtSurfaceUsed);
    EXPECT_EQ(ownSurfaceUsed, GetParam().throughTheSurface)
        << "the playfield's own surface was " << (ownSurfaceUsed ? "" : "not ") << "showing";
    EXPECT_FALSE(qtSurfaceUsed) << "GLIM_PLAYFIELD=qt leaves the playfield to Qt";
    EXPECT_EQ(difference(own, painted), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, WaylandPlayfield, ::testing::ValuesIn(kArrangements),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ui::test
