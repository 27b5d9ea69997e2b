// The playfield's Wayland surface on a headless weston of the program's own, on a plain magenta
// window of Qt's: what the compositor shows (weston-screenshooter) against the picture presented,
// pixel for pixel, at Qt scale factors 1 to 3, scaled by the compositor (wp_viewporter) and by the
// surface itself; which compositors it refuses; hiding it; the window shown again.
#include "desktop/WaylandSurface.h"
#include "desktop/qtprivate/ScreenFactor.h"
#include "tests/support/TestProgram.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/Weston.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace desktop::test {
namespace {

using namespace std::chrono_literals;
using test_support::Weston;

const bool westonStarted = test_support::addProgramStep({
    .beforeApplication =
        [] {
            // As the game starts on Wayland (desktop::settleApplication): no decorations, which
            // would load Mesa's EGL.
            setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 1);
            // Without weston the cases see it is missing and skip.
            if (!Weston::start())
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            return true;
        },
    .afterCases =
        [] {
#if defined(__SANITIZE_ADDRESS__)
            // Looked for now, while Qt's Wayland plugin is loaded and holds its connection: at exit
            // the plugin is unloaded and what libwayland still holds for it would show as lost.
            __lsan_do_leak_check();
#endif
        },
    // Qt ends the program when its compositor goes away under it.
    .atEnd = [] { Weston::stop(); },
});

inline constexpr auto kScreenTimeout = 20s;
inline constexpr QSize kField{60, 44};
inline constexpr QPoint kAt{13, 9}; // in window pixels
inline constexpr QRgb kMagenta = qRgb(255, 0, 255);

class MagentaWindow : public QRasterWindow {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), QColor(kMagenta));
    }
};

// A picture of 2 x 2 cells of colours that all differ from their neighbours' (a pixel out of place
// or out of scale shows), with a white 8 x 8 block at `block`.
QImage picture(QPoint block) {
    QImage image(kField, QImage::Format_RGB32);
    for (int y = 0; y < kField.height(); ++y)
        for (int x = 0; x < kField.width(); ++x) {
            const int cx = x / 2, cy = y / 2;
            image.setPixel(
                x, y, qRgb((cx * 37 + cy * 11) & 255, (cx * 5 + cy * 23 + 64) & 255, (cx * cy * 3) & 255));
        }
    QPainter(&image).fillRect(QRect(block, QSize(8, 8)), Qt::white);
    return image;
}

QImage screenshot() {
    QTemporaryDir into;
    const std::string file = into.isValid() ? Weston::screenshot(into.path().toStdString()) : std::string();
    return file.empty() ? QImage()
                        : QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

// What the screen should show at a pixel: the picture at `at` scaled `factor` times by nearest
// neighbour, magenta around it (everywhere where the surface is not shown).
QRgb wanted(const QImage& expected, int factor, bool shown, int x, int y) {
    const QRect area(kAt * factor, kField * factor);
    if (!shown || !area.contains(x, y))
        return kMagenta;
    return expected.pixel((x - area.left()) / factor, (y - area.top()) / factor);
}

// Whether two colours are within the rounding of a compositor's smoothing: a step a channel.
bool nearly(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
           std::abs(qBlue(a) - qBlue(b)) <= 1;
}

// The first screen pixel in and around the surface's place that differs from what it should
// show; "" where none does. smoothed: the compositor scales with smoothing (weston does), so
// pixels next to one of another colour are not looked at, only those amid their own colour, and
// those within the smoothing's rounding.
std::string difference(const QImage& shot, const QImage& expected, int factor, bool shown = true,
                       bool smoothed = false) {
    if (shot.isNull())
        return "no screenshot";
    const QRect area(kAt * factor, kField * factor);
    for (int y = area.top() - 1; y <= area.bottom() + 1; ++y)
        for (int x = area.left() - 1; x <= area.right() + 1; ++x) {
            const QRgb want = wanted(expected, factor, shown, x, y);
            bool amidItsOwn = true;
            for (int dy = -1; dy <= 1 && smoothed; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    amidItsOwn = amidItsOwn && wanted(expected, factor, shown, x + dx, y + dy) == want;
            const bool same = smoothed ? nearly(shot.pixel(x, y), want) : shot.pixel(x, y) == want;
            if (amidItsOwn && !same)
                return QStringLiteral("(%1, %2) is #%3, not #%4")
                    .arg(x)
                    .arg(y)
                    .arg(shot.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(want & 0xffffff, 6, 16, QLatin1Char('0'))
                    .toStdString();
        }
    return "";
}

// Polls the screen until it shows what `check` wants ("" meaning it does); the last answer.
std::string waitForScreen(const std::function<std::string(const QImage&)>& check) {
    std::string problem;
    test_support::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            problem = check(screenshot());
            return problem.empty();
        },
        kScreenTimeout, "the screen to show the surface", 50ms);
    return problem;
}

class WaylandSurfaceOnWeston : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Weston::isRunning())
            GTEST_SKIP() << Weston::failure();
        ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    }
    void TearDown() override {
        window_.reset();
        if (QGuiApplication::primaryScreen())
            setScreenFactor(QGuiApplication::primaryScreen(), 1);
    }

    // A full-screen magenta window, exposed, with Qt's factor on its screen.
    void showWindow(int factor) {
        setScreenFactor(QGuiApplication::primaryScreen(), factor);
        window_ = std::make_unique<MagentaWindow>();
        window_->showFullScreen();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    std::unique_ptr<MagentaWindow> window_;
};

struct ScreenCase {
    const char* name;
    int factor;
    WaylandSurface::Scaling scaling;
    std::vector<std::string> ignored;
    bool compositorScales;
};

class WaylandSurfaceScreen : public WaylandSurfaceOnWeston,
                             public ::testing::WithParamInterface<ScreenCase> {};

// The block falls three rows a frame, each frame presenting only the rectangle it left and took,
// so every buffer but the one written last has to catch up on the frames it missed, and the
// compositor is told only of the changed rectangles.
TEST_P(WaylandSurfaceScreen, ShowsEachFrameSharpAtItsPlaceAndLeavesNothingOfTheFramesBefore) {
    const ScreenCase& c = GetParam();
    showWindow(c.factor);
    auto surface = WaylandSurface::open(c.scaling, c.ignored);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->compositorScales(), c.compositorScales);
    ASSERT_TRUE(surface->attach(window_.get(), kAt, kField, c.factor));

    QPoint block(20, 4);
    QImage frame = picture(block);
    surface->present(frame, {frame.rect()});
    surface->waitUntilShown();
    const bool smoothed = c.compositorScales && c.factor > 1;
    EXPECT_EQ(
        waitForScreen([&](const QImage& shot) { return difference(shot, frame, c.factor, true, smoothed); }),
        "");

    for (int step = 0; step < 6; ++step) {
        const QRect left(block, QSize(8, 8));
        block += QPoint(0, 3);
        frame = picture(block);
        surface->present(frame, {left.united(QRect(block, QSize(8, 8)))});
    }
    surface->waitUntilShown();
    EXPECT_EQ(
        waitForScreen([&](const QImage& shot) { return difference(shot, frame, c.factor, true, smoothed); }),
        "");
    EXPECT_LE(surface->bufferCount(), 3);
}

using Scaling = WaylandSurface::Scaling;
INSTANTIATE_TEST_SUITE_P(
    Scales, WaylandSurfaceScreen,
    ::testing::Values(
        ScreenCase{"Once", 1, Scaling::BySurface, {}, false},
        ScreenCase{"Twice", 2, Scaling::BySurface, {}, false},
        ScreenCase{"ThreeTimes", 3, Scaling::BySurface, {}, false},
        ScreenCase{"OnceThroughTheCompositor", 1, Scaling::ByCompositor, {}, true},
        ScreenCase{"TwiceByTheCompositor", 2, Scaling::ByCompositor, {}, true},
        ScreenCase{"TwiceWhereTheCompositorCannotScale", 2, Scaling::ByCompositor, {"wp_viewporter"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaylandSurfaceOnWeston, HiddenItLetsTheWindowShowAndShownAgainItShowsTheWholeLatestPicture) {
    showWindow(2);
    auto surface = WaylandSurface::open();
    ASSERT_TRUE(surface);
    ASSERT_TRUE(surface->attach(window_.get(), kAt, kField, 2));
    const QImage first = picture({4, 4});
    surface->present(first, {first.rect()});
    EXPECT_EQ(waitForScreen([&](const QImage& shot) { return difference(shot, first, 2); }), "");

    surface->setHidden(true, first);
    EXPECT_TRUE(surface->isHidden());
    // Hidden with the window's next frame, as the playfield's is when Qt paints it instead.
    window_->update();
    EXPECT_EQ(waitForScreen([&](const QImage& shot) { return difference(shot, first, 2, false); }), "");
    // What is presented meanwhile is dropped...
    const QImage later = picture({30, 20});
    surface->present(later, {later.rect()});
    // ...and what shows again is the picture handed over then, whole.
    surface->setHidden(false, later);
    EXPECT_EQ(waitForScreen([&](const QImage& shot) { return difference(shot, later, 2); }), "");
}

// Qt drops a window's Wayland surface as it hides the window and makes a new one as it shows it.
TEST_F(WaylandSurfaceOnWeston, StandsOnTheWindowsNewSurfaceOnceTheWindowIsShownAgain) {
    showWindow(1);
    auto surface = WaylandSurface::open();
    ASSERT_TRUE(surface);
    ASSERT_TRUE(surface->attach(window_.get(), kAt, kField, 1));
    const QImage first = picture({4, 4});
    surface->present(first, {first.rect()});
    EXPECT_EQ(waitForScreen([&](const QImage& shot) { return difference(shot, first, 1); }), "");

    window_->hide();
    window_->showFullScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    const QImage second = picture({4, 12});
    surface->present(second, {QRect(4, 4, 8, 16)}); // only the block's move: the rest comes too
    EXPECT_TRUE(surface->isOnScreen());
    EXPECT_EQ(waitForScreen([&](const QImage& shot) { return difference(shot, second, 1); }), "");
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> ignored;
    const char* playfield; // GLIM_PLAYFIELD
};

class WaylandSurfaceRefusal : public WaylandSurfaceOnWeston,
                              public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(WaylandSurfaceRefusal, GivesNoSurfaceSoThatQtPaintsThePlayfield) {
    const RefusalCase& c = GetParam();
    if (c.playfield)
        setenv("GLIM_PLAYFIELD", c.playfield, 1);
    auto surface = WaylandSurface::open(WaylandSurface::scalingAsked(), c.ignored);
    unsetenv("GLIM_PLAYFIELD");
    EXPECT_FALSE(surface);
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandSurfaceRefusal,
                         ::testing::Values(RefusalCase{"NoSubsurfaces", {"wl_subcompositor"}, nullptr},
                                           RefusalCase{"NoSharedMemory", {"wl_shm"}, nullptr},
                                           RefusalCase{"NoSurfaces", {"wl_compositor"}, nullptr},
                                           RefusalCase{"QtAskedFor", {}, "qt"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaylandSurfaceOnWeston, OneSurfaceAtATime) {
    auto first = WaylandSurface::open();
    ASSERT_TRUE(first);
    EXPECT_FALSE(WaylandSurface::open());
    first.reset();
    EXPECT_TRUE(WaylandSurface::open());
}

} // namespace
} // namespace desktop::test
